#include "fortune/FortuneViews.h"

#include "engine/QKGlobalTheme.h"
#include "pages/ViewKit.h"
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
    title.button = ViewKit::button(bar, name, { (W - 160) / 2, 24, 160, 32 }, std::move(owner), std::move(pressed));
    title.label = ViewKit::label(
        *title.button, "titleLabel", title.button->bounds(), qk::Font::boldSystemFont(18), qk::Color::white());
    title.label->setTextAlignment(qk::TextAlignment::Center);
    title.label->setUserInteractionEnabled(false);
    return title;
}

} // namespace FortuneViews
