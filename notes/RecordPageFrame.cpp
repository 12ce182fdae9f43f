#include "notes/RecordPageFrame.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

RecordPageFrame RecordPageFrame::build(const std::string& viewName, const std::string& title, qk::Owner owner)
{
    RecordPageFrame frame;
    static_cast<PaneFrame&>(frame) = PaneFrame::build(viewName, QKGlobal::setBackGroundImageView(), std::move(owner));
    frame.titleLabel->setText(title);
    return frame;
}

void RecordPageFrame::close(qk::View& pageView)
{
    auto* carrier = pageView.superview();
    qk::View* page = &pageView;
    Presentations::revealOut(pageView, carrier, QKGlobal::GetAnimationTime(), [page] {
        // The opener keeps the page while its view is shown; it goes once the view is out.
        if (page->isHidden())
            page->removeFromSuperview();
    });
}

void onTap(qk::Button& button, qk::Owner owner, std::function<void()> action)
{
    button.addTarget(
        qk::ControlEvent::TouchUpInside, std::move(owner), [action = std::move(action)](qk::Control&) { action(); });
}
