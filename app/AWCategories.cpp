#include "app/AWCategories.h"

#include "app/AWUtil.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cctype>

namespace AWCategories {

namespace {

std::string trimmedUpper(std::string_view text)
{
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

int hexPair(std::string_view pair)
{
    int value = 0;
    for (char c : pair) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::optional<qk::Color> colorWithHexString(std::string_view text, double alpha)
{
    std::string digits = trimmedUpper(text);
    if (digits.size() < 6)
        return std::nullopt;
    if (digits.starts_with("0X"))
        digits.erase(0, 2);
    if (digits.starts_with("#"))
        digits.erase(0, 1);
    if (digits.size() != 6)
        return std::nullopt;
    std::string_view view(digits);
    return qk::Color::rgb255(hexPair(view.substr(0, 2)), hexPair(view.substr(2, 2)), hexPair(view.substr(4, 2)), alpha);
}

qk::Color hexColor(std::string_view text, double alpha)
{
    return colorWithHexString(text, alpha).value_or(qk::Color::clear());
}

std::shared_ptr<qk::Button> buttonWithTitle(const std::string& title, const std::string& backgroundImage,
    const std::string& highlightImage, qk::Owner owner, std::function<void()> action)
{
    auto button = std::make_shared<qk::Button>();
    button->setTitle(title);
    button->setTitleFont(qk::Font::systemFont(14));
    button->setBackgroundImage(qk::Image::named(backgroundImage));
    button->setBackgroundImage(qk::Image::named(highlightImage), qk::Highlighted);
    if (action)
        button->addTarget(qk::ControlEvent::TouchUpInside, std::move(owner),
            [action = std::move(action)](qk::Control&) { action(); });
    return button;
}

std::shared_ptr<qk::Button> dmDefaultBackButton(qk::Owner owner, std::function<void()> action)
{
    bool modern = AWUtil::supportiOSVerson(7.0);
    auto button = std::make_shared<qk::Button>(qk::Rect { 0, 0, modern ? 15.0 : 30.0, 15 });
    qk::Image close = AWUtil::getUIImageFromAWBundleWithImageName("dm_NavBtn_close");
    button->setImage(close);
    button->setImage(close, qk::Highlighted);
    if (action)
        button->addTarget(qk::ControlEvent::TouchUpInside, std::move(owner),
            [action = std::move(action)](qk::Control&) { action(); });
    return button;
}

std::shared_ptr<qk::Label> labelWithRect(const qk::Rect& frame, double fontSize, const qk::Color& textColor)
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setBackgroundColor(qk::Color::clear());
    label->setFont(qk::Font::systemFont(fontSize));
    label->setTextColor(textColor);
    return label;
}

std::shared_ptr<qk::ImageView> imageView(const qk::Rect& frame, const std::string& imageName)
{
    auto view = std::make_shared<qk::ImageView>(frame);
    view->setImage(qk::Image::named(imageName));
    return view;
}

} // namespace AWCategories
