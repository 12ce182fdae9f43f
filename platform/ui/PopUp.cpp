#include "platform/ui/PopUp.h"

#include "platform/ui/Control.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qk {

namespace {

struct Declared {
    std::weak_ptr<const View> view;
    std::weak_ptr<View> leave;
    std::weak_ptr<View> confirm;
};

// Few pop-ups live at once; those whose view has gone are dropped at the next declaration.
std::vector<Declared> s_declared;

const Declared* declaredFor(const View& view)
{
    for (const auto& declared : s_declared)
        if (declared.view.lock().get() == &view)
            return &declared;
    return nullptr;
}

} // namespace

void PopUp::declare(View& view, Control* leave, Control* confirm)
{
    std::erase_if(s_declared, [&](const Declared& declared) {
        auto held = declared.view.lock();
        return !held || held.get() == &view;
    });
    auto held = [](Control* button) { return button ? button->weak_from_this() : std::weak_ptr<View> {}; };
    s_declared.push_back({ view.weak_from_this(), held(leave), held(confirm) });
}

bool PopUp::isPopUp(const View& view)
{
    return declaredFor(view) != nullptr;
}

bool PopUp::answerKey(View& view, Key key)
{
    const Declared* declared = declaredFor(view);
    if (!declared || (key != Key::Escape && key != Key::Return))
        return false;
    auto button = (key == Key::Escape ? declared->leave : declared->confirm).lock();
    auto* control = dynamic_cast<Control*>(button.get());
    if (!control || !control->isEnabled() || control->isHidden())
        return false;
    control->sendActions(ControlEvent::TouchUpInside);
    return true;
}

} // namespace qk
