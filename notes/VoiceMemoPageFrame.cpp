#include "notes/VoiceMemoPageFrame.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kBarHeight = 58;
} // namespace

qk::Rect VoiceMemoPageFrame::pageBounds()
{
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        return qk::Screen::main().bounds();
    return { 0, 0, 320, QKGlobal::isIPhone5() ? 568.0 : 480.0 };
}

double VoiceMemoPageFrame::panelHeight()
{
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        return qk::Screen::main().bounds().height() - 28;
    return QKGlobal::isIPhone5() ? 540 : 442;
}

VoiceMemoPageFrame VoiceMemoPageFrame::build(
    const std::string& viewName, const std::string& title, std::function<void()> back)
{
    VoiceMemoPageFrame frame;
    qk::Rect bounds = pageBounds();
    frame.view = std::make_shared<qk::View>(bounds);
    frame.view->setName(viewName);
    frame.view->setClipsToBounds(true);
    frame.view->setBackgroundColor(qk::Color::white());

    frame.imageView = std::make_shared<qk::ImageView>(bounds);
    frame.imageView->setName("imageView");
    frame.imageView->setContentMode(qk::ContentMode::AspectFill);
    frame.imageView->setImage(QKGlobal::setBackGroundImageView());
    frame.view->addSubview(frame.imageView);

    frame.imagesxMiddle = std::make_shared<qk::ImageView>(qk::Rect { 0, kBarHeight, bounds.width(), panelHeight() });
    frame.imagesxMiddle->setName("imagesxMiddle");
    frame.imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.85 });
    frame.view->addSubview(frame.imagesxMiddle);

    frame.imagesxTop = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, bounds.width(), kBarHeight });
    frame.imagesxTop->setName("imagesxTop");
    frame.imagesxTop->setImage(qk::Image::named("sx_top.png"));
    frame.view->addSubview(frame.imagesxTop);

    frame.titleLabel = std::make_shared<qk::Label>(qk::Rect { 60, 22, bounds.width() - 120, 30 });
    frame.titleLabel->setName("titleLabel");
    frame.titleLabel->setTextColor(qk::Color::white());
    frame.titleLabel->setFont(qk::Font::boldSystemFont(18));
    frame.titleLabel->setTextAlignment(qk::TextAlignment::Center);
    frame.titleLabel->setText(title);
    frame.view->addSubview(frame.titleLabel);

    auto backButton = frame.addButton("back", "返回", { 5, 22, 50, 30 }, std::move(back));
    backButton->setTitleColor(qk::Color::white(), qk::Normal);
    return frame;
}

std::shared_ptr<qk::Button> VoiceMemoPageFrame::addButton(
    const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(action);
    button->setTitle(title, qk::Normal);
    button->setTitleColor(qk::Color::rgb255(40, 120, 200), qk::Normal);
    button->addTarget(qk::ControlEvent::TouchUpInside, {}, [pressed = std::move(pressed)](qk::Control&) { pressed(); });
    view->addSubview(button);
    return button;
}
