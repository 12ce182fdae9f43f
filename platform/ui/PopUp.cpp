#include "platform/ui/PopUp.h"

#include "platform/ui/Control.h"

#include <memory>

namespace qk {

std::function<bool()> PopUp::pressing(Control* button)
{
    if (!button)
        return [] { return false; };
    return [held = button->weak_from_this()] {
        auto view = held.lock();
        auto* control = dynamic_cast<Control*>(view.get());
        if (!control || !control->isEnabled() || control->isHidden())
            return false;
        control->sendActions(ControlEvent::TouchUpInside);
        return true;
    };
}

void PopUp::declare(View& view, Control* leave, Control* confirm, FrontKind kind)
{
    standInFront(view, { .kind = kind, .leave = pressing(leave), .confirm = pressing(confirm) });
}

} // namespace qk
