#include "pages/MemoPageFrame.h"

#include "engine/QKGlobalTheme.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

MemoPageFrame MemoPageFrame::build(const std::string& viewName, qk::Owner owner, double barHeight)
{
    MemoPageFrame frame;
    frame.owner = std::move(owner);
    qk::Rect screen = qk::Screen::main().bounds();
    frame.view = std::make_shared<qk::View>(screen);
    frame.view->setName(viewName);
    frame.view->setClipsToBounds(true);
    frame.imageView = frame.addPicture("imageView", screen);
    frame.imageView->setContentMode(qk::ContentMode::AspectFill);
    frame.imageView->setImage(QKGlobal::setBackGroundImageView());
    frame.imagesxTop = frame.addPicture("imagesxTop", { 0, 0, screen.width(), barHeight }, "sx_top.png");
    frame.titleLabel = std::make_shared<qk::Label>(qk::Rect { 60, 20, screen.width() - 120, 34 });
    frame.titleLabel->setName("titleLabel");
    frame.titleLabel->setTextColor(qk::Color::white());
    frame.titleLabel->setTextAlignment(qk::TextAlignment::Center);
    frame.titleLabel->setFont(qk::Font::boldSystemFont(18));
    frame.view->addSubview(frame.titleLabel);
    return frame;
}

std::shared_ptr<qk::ImageView> MemoPageFrame::addPicture(
    const std::string& name, const qk::Rect& frame, const char* image)
{
    auto picture = std::make_shared<qk::ImageView>(frame);
    picture->setName(name);
    if (image)
        picture->setImage(qk::Image::named(image));
    view->addSubview(picture);
    return picture;
}

std::shared_ptr<qk::Button> MemoPageFrame::addButton(
    qk::View& parent, const std::string& action, const qk::Rect& frame, std::function<void()> pressed)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(action);
    button->setTitleColor(qk::Color::white());
    button->addTarget(
        qk::ControlEvent::TouchUpInside, owner, [pressed = std::move(pressed)](qk::Control&) { pressed(); });
    parent.addSubview(button);
    return button;
}

std::shared_ptr<qk::Button> MemoPageFrame::addBackButton(const std::string& action, std::function<void()> pressed)
{
    backButton = addButton(*view, action, { 4, 20, 44, 34 }, std::move(pressed));
    backButton->setImage(qk::Image::named("taitou_left.png"));
    return backButton;
}

std::int64_t wholeSecondsNow(const std::shared_ptr<const qk::Clock>& clock)
{
    auto time = clock ? clock->now() : qk::now();
    return static_cast<std::int64_t>(std::floor(time.time_since_epoch().count()));
}
