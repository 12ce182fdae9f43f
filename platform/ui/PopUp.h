#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/FrontStack.h"

#include <functional>

namespace qk {

// A pop-up: a box or a chooser laid over a page, or a system sheet presented over the pages. Like
// an alert, while it shows it stands in front (Window::messageInFront): it takes the keys and the
// typing, and only what lies in it hears them: Escape presses its button that leaves things as
// they are, Return its default button, and nothing reaches the page behind it.
namespace PopUp {

// Makes `view` a pop-up of that kind, once where it is built; either button may be null (a key
// without a button then presses nothing). The buttons are held weakly.
void declare(View& view, Control* leave, Control* confirm = nullptr, FrontKind kind = FrontKind::PopUp);
// Presses `button` for a key, when it is shown and enabled; false when it is not (or gone).
std::function<bool()> pressing(Control* button);

} // namespace PopUp

} // namespace qk
