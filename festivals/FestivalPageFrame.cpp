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

namespace {
constexpr double kBarHeight = 58;
constexpr double kBottomMargin = 28;
} // namespace

FestivalPageFrame FestivalPageFrame::build(const std::string& viewName, qk::Owner owner)
{
    FestivalPageFrame frame;
    frame.owner = std::move(owner);
    qk::Rect bounds = qk::Screen::main().bounds();
    frame.view = std::make_shared<qk::View>(bounds);
    frame.view->setName(viewName);
    frame.view->setClipsToBounds(true);
    frame.view->setBackgroundColor(qk::Color::white());

    frame.imageView = std::make_shared<qk::ImageView>(bounds);
    frame.imageView->setName("imageView");
    frame.imageView->setContentMode(qk::ContentMode::AspectFill);
    frame.imageView->setImage(QKGlobal::setBackGroundImageView());
    frame.view->addSubview(frame.imageView);

    frame.imagesxMiddle = std::make_shared<qk::ImageView>(
        qk::Rect { 0, kBarHeight, bounds.width(), bounds.height() - kBarHeight - kBottomMargin });
    frame.imagesxMiddle->setName("imagesxMiddle");
    frame.imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.85 });
    frame.view->addSubview(frame.imagesxMiddle);

    frame.imagesxTop = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, bounds.width(), kBarHeight });
    frame.imagesxTop->setName("imagesxTop");
    frame.imagesxTop->setImage(qk::Image::named("sx_top.png"));
    frame.view->addSubview(frame.imagesxTop);

    frame.titleLabel = std::make_shared<qk::Label>(qk::Rect { 60, 22, bounds.width() - 120, 30 });
    frame.titleLabel->setName("titleNameLabel");
    frame.titleLabel->setTextColor(qk::Color::white());
    frame.titleLabel->setFont(qk::Font::boldSystemFont(18));
    frame.titleLabel->setTextAlignment(qk::TextAlignment::Center);
    frame.view->addSubview(frame.titleLabel);
    return frame;
}

qk::Rect FestivalPageFrame::content() const
{
    qk::Rect bounds = view->bounds();
    return { 0, kBarHeight + 6, bounds.width(), bounds.height() - kBarHeight - 6 - kBottomMargin };
}

std::shared_ptr<qk::Button> FestivalPageFrame::addBarButton(
    const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(action);
    button->setTitle(title, qk::Normal);
    button->setTitleColor(qk::Color::white(), qk::Normal);
    button->addTarget(
        qk::ControlEvent::TouchUpInside, owner, [pressed = std::move(pressed)](qk::Control&) { pressed(); });
    view->addSubview(button);
    return button;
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
