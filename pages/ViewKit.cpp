#include "pages/ViewKit.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ViewKit {

std::shared_ptr<qk::Label> label(
    qk::View& parent, const std::string& name, const qk::Rect& frame, const qk::Font& font, const qk::Color& colour)
{
    auto made = parent.add<qk::Label>(frame);
    made->setName(name);
    made->setFont(font);
    made->setTextColor(colour);
    return made;
}

std::shared_ptr<qk::Label> label(
    qk::View& parent, const std::string& name, const qk::Rect& frame, const TextStyle& style)
{
    auto made = label(parent, name, frame, style.font, style.colour);
    made->setTextAlignment(style.alignment);
    return made;
}

std::shared_ptr<qk::ImageView> picture(
    qk::View& parent, const std::string& name, const qk::Rect& frame, const char* image)
{
    auto made = parent.add<qk::ImageView>(frame);
    made->setName(name);
    if (image)
        made->setImage(qk::Image::named(image));
    return made;
}

std::shared_ptr<qk::ImageView> picture(qk::View& parent, const qk::Rect& frame, const qk::Image& image)
{
    auto made = parent.add<qk::ImageView>(frame);
    made->setImage(image);
    return made;
}

std::shared_ptr<qk::Button> button(
    qk::View& parent, const std::string& action, const qk::Rect& frame, qk::Owner owner, std::function<void()> pressed)
{
    auto made = button(parent, action, frame);
    onTap(*made, std::move(owner), std::move(pressed));
    return made;
}

std::shared_ptr<qk::Button> button(qk::View& parent, const std::string& name, const qk::Rect& frame)
{
    auto made = parent.add<qk::Button>(frame);
    made->setName(name);
    return made;
}

std::shared_ptr<qk::Button> button(qk::View& parent, const std::string& action, const qk::Rect& frame,
    const std::string& title, const TextStyle& style, qk::Owner owner, std::function<void()> pressed)
{
    auto made = button(parent, action, frame, std::move(owner), std::move(pressed));
    made->setTitle(title);
    made->setTitleColor(style.colour);
    made->setTitleFont(style.font);
    return made;
}

void onTap(qk::Button& button, qk::Owner owner, std::function<void()> action)
{
    // A button made before its page knows what it does (an empty action) does nothing when tapped.
    button.addTarget(qk::ControlEvent::TouchUpInside, std::move(owner), [action = std::move(action)](qk::Control&) {
        if (action)
            action();
    });
}

} // namespace ViewKit
