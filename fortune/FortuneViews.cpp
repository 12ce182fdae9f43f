#include "fortune/FortuneViews.h"

#include "engine/QKGlobalTheme.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace FortuneViews {

std::shared_ptr<qk::ImageView> background()
{
    auto view = std::make_shared<qk::ImageView>(QKGlobal::setBackGroundImageView());
    view->setName("imageView");
    view->setFrame(qk::Screen::main().bounds());
    return view;
}

TitleBar titleBar(const std::string& backName, qk::Owner owner, std::function<void()> back)
{
    TitleBar bar;
    bar.view = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 58 });
    bar.view->setName("headView");
    bar.view->setBackgroundColor(qk::Color { 0.72, 0.09, 0.09, 0.92 });
    bar.back = std::make_shared<qk::Button>(qk::Rect { 5, 24, 50, 30 });
    bar.back->setName(backName);
    bar.back->setTitle("返回");
    bar.back->setTitleColor(qk::Color::white());
    bar.back->setTitleFont(qk::Font::systemFont(16));
    bar.back->addTarget(
        qk::ControlEvent::TouchUpInside, std::move(owner), [back = std::move(back)](qk::Control&) { back(); });
    bar.view->addSubview(bar.back);
    return bar;
}

TitleButton titleButton(qk::View& bar, const std::string& name, qk::Owner owner, std::function<void()> pressed)
{
    double W = qk::Screen::main().bounds().width();
    TitleButton title;
    title.button = std::make_shared<qk::Button>(qk::Rect { (W - 160) / 2, 24, 160, 32 });
    title.button->setName(name);
    title.button->addTarget(
        qk::ControlEvent::TouchUpInside, std::move(owner), [pressed = std::move(pressed)](qk::Control&) { pressed(); });
    bar.addSubview(title.button);
    title.label = std::make_shared<qk::Label>(title.button->bounds());
    title.label->setName("titleLabel");
    title.label->setTextColor(qk::Color::white());
    title.label->setFont(qk::Font::boldSystemFont(18));
    title.label->setTextAlignment(qk::TextAlignment::Center);
    title.label->setUserInteractionEnabled(false);
    title.button->addSubview(title.label);
    return title;
}

Frame Frame::build(
    const std::string& className, const std::string& backName, qk::Owner owner, std::function<void()> back)
{
    double W = qk::Screen::main().bounds().width();
    Frame frame;
    frame.view = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    frame.view->setName(className);
    frame.view->setBackgroundColor(qk::Color::white());
    frame.view->addSubview(background());
    auto bar = titleBar(backName, std::move(owner), std::move(back));
    frame.headView = bar.view;
    frame.back = bar.back;
    frame.headView->setFrame({ 0, 0, W, 64 });
    frame.view->addSubview(frame.headView);
    frame.statusLabel = std::make_shared<qk::Label>(qk::Rect { 0, 0, 320, 20 });
    frame.statusLabel->setName("statusLabel");
    frame.view->addSubview(frame.statusLabel);
    return frame;
}

void Frame::setTitle(const std::string& title)
{
    double W = headView->bounds().width();
    titleLabel = std::make_shared<qk::Label>(qk::Rect { (W - 200) / 2, 24, 200, 32 });
    titleLabel->setName("titleLabel");
    titleLabel->setFont(qk::Font::boldSystemFont(18));
    titleLabel->setTextColor(qk::Color::white());
    titleLabel->setTextAlignment(qk::TextAlignment::Center);
    titleLabel->setText(title);
    headView->addSubview(titleLabel);
}

} // namespace FortuneViews
