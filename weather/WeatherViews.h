#pragma once

#include "pages/MyAlertView.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

// The named views the weather, warning and air-quality pages build from: white system-font
// labels, buttons and picture views over the weather backgrounds.
namespace WeatherViews {

inline std::shared_ptr<qk::Label> label(const char* name, qk::Rect frame, double size,
    qk::TextAlignment alignment = qk::TextAlignment::Left, std::string text = {})
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setName(name);
    label->setFont(qk::Font::systemFont(size));
    label->setTextColor(qk::Color::white());
    label->setTextAlignment(alignment);
    label->setText(std::move(text));
    return label;
}

inline std::shared_ptr<qk::Button> button(const char* name, qk::Rect frame)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(name);
    return button;
}

inline std::shared_ptr<qk::ImageView> image(const char* name, qk::Rect frame, const char* picture = nullptr)
{
    auto image = std::make_shared<qk::ImageView>(frame);
    image->setName(name);
    if (picture)
        image->setImage(qk::Image::named(picture));
    return image;
}

// The city pages' short notice on the key window ("城市已存在" and the like), gone after a second.
inline void showCityNotice(const char* name, const qk::Text& message)
{
    auto notice = MyAlertView::initBackGroundImage(qk::Image::named("bg.png"), nullptr, "提示", message, 250,
        std::vector<qk::Text> {}, qk::Image::named("button.png"));
    notice->setName(name);
    if (auto* window = qk::Application::shared().keyWindow())
        window->addSubview(notice);
}

// A place the weather service has no id for cannot be added.
inline void showCityWithoutWeather()
{
    showCityNotice("cityWithoutWeather", "该地区暂无天气信息");
}

} // namespace WeatherViews
