#include "pages/PaneFrame.h"

#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

PaneFrame PaneFrame::build(const std::string& viewName, const qk::Image& background, qk::Owner owner)
{
    PaneFrame frame;
    frame.owner = std::move(owner);
    qk::Rect bounds = qk::Screen::main().bounds();
    frame.view = std::make_shared<qk::View>(bounds);
    frame.view->setName(viewName);
    frame.view->setClipsToBounds(true);
    frame.view->setBackgroundColor(qk::Color::white());

    frame.imageView = std::make_shared<qk::ImageView>(bounds);
    frame.imageView->setName("imageView");
    frame.imageView->setContentMode(qk::ContentMode::AspectFill);
    frame.imageView->setImage(background);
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

std::shared_ptr<qk::Button> PaneFrame::addBarButton(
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
