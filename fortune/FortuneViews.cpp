#include "fortune/FortuneViews.h"

#include "engine/QKGlobalTheme.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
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

} // namespace FortuneViews
