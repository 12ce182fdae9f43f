#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/Responder.h"

namespace qk {

// A pop-up: a box or a chooser laid over a page, or a system sheet presented over the pages. Like
// an alert, while it shows in front (Window::messageInFront) it takes the keys and the typing, and
// only what lies in it hears them: Escape presses its button that leaves things as they are,
// Return its default button, and nothing reaches the page behind it.
namespace PopUp {

// Makes `view` a pop-up, once where it is built; either button may be null (a key without a
// button then presses nothing). The view and its buttons are held weakly.
void declare(View& view, Control* leave, Control* confirm = nullptr);
bool isPopUp(const View& view);
// Presses the pop-up's button for Escape (its leave button) or Return (its confirm button), when
// it has one that is enabled; false when it has none.
bool answerKey(View& view, Key key);

} // namespace PopUp

} // namespace qk
