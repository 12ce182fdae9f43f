#include "festivals/FestivalPageFrame.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

FestivalPageFrame FestivalPageFrame::build(const std::string& viewName, qk::Owner owner)
{
    FestivalPageFrame frame;
    static_cast<PaneFrame&>(frame) = PaneFrame::build(viewName, QKGlobal::setBackGroundImageView(), std::move(owner));
    return frame;
}

qk::Rect FestivalPageFrame::content() const
{
    qk::Rect bounds = view->bounds();
    return { 0, kBarHeight + 6, bounds.width(), bounds.height() - kBarHeight - 6 - kBottomMargin };
}

void FestivalPageFrame::revealOut(qk::View& pageView, std::function<void()> ended)
{
    Presentations::revealOut(pageView, pageView.superview(), QKGlobal::GetAnimationTime(), std::move(ended));
}

qk::NavigationController* FestivalPageFrame::navigationOf(qk::ViewController& page)
{
    if (auto* navigation = page.navigationController())
        return navigation;
    if (!page.isViewLoaded())
        return nullptr;
    for (auto* view = page.view()->superview(); view; view = view->superview()) {
        if (auto* owner = view->viewController()) {
            if (auto* navigation = dynamic_cast<qk::NavigationController*>(owner))
                return navigation;
            if (auto* navigation = owner->navigationController())
                return navigation;
        }
    }
    return nullptr;
}
