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

} // namespace FortuneViews
