#pragma once

#include "platform/ui/Forward.h"

#include <functional>
#include <memory>
#include <vector>

namespace qk {

class Window;

// What stands in front of the pages while it shows.
enum class FrontKind {
    Alert,
    Choices, // a sheet of choices
    PopUp, // a box, chooser or menu laid over a page
    SystemSheet, // a picker or composer of the system
    Lock,
    Question, // the question an end raised or took up again: in front of everything, the lock included
    Notice,
};

// What a tap behind it (beside it, over the page) does.
enum class TapBehind { Ignored, Leaves };

struct InFront {
    FrontKind kind = FrontKind::PopUp;
    // What Escape does (leaves things as they are) and what Return does (its default); true when
    // it acted. Left empty, the view's own keyDown answers them (an alert, a sheet of choices).
    std::function<bool()> leave;
    std::function<bool()> confirm;
    // Views beside it that belong to it, such as a chooser's wheels under its bar.
    std::vector<std::weak_ptr<View>> parts;
    TapBehind tapBehind = TapBehind::Ignored;
};

// Makes `view` stand in front of the pages while it shows (in a window, not hidden). Given again,
// the new role replaces the old one and, when the view shows, puts it on top again. The view is
// held weakly.
void standInFront(View& view, InFront role);

// Each window's one stack of what stands in front of its pages: a front goes on top as it shows
// (moves into the window or is unhidden) and comes off as it goes (is hidden or leaves the window);
// one shown under a front already up (a page's sheet under the lock) waits behind that one. The
// top is the last shown that is still in sight, and the window asks it every input: keys, typing,
// taps, swipes, the wheel and an end's question.
namespace FrontStack {

const InFront* roleOf(const View& view);

// What a view tells the stacks: it showed, it was hidden, it left `window` (with all inside it).
void shown(View& view);
void hidden(View& view);
void left(const Window& window, View& view);
void forget(const Window& window);

// The top of the window's stack; null when nothing stands in front of its pages.
View* top(const Window& window);
// The front on the stack (the top or one under it) that `view` lies in, itself or in a part.
View* holding(const Window& window, const View& view);
// Whether `view` lies in the top (or in one of its parts).
bool liesInFront(const Window& window, const View& view);
// Whether a touch or the wheel may reach `hit`: nothing stands in front, or it lies in the top,
// or it is drawn over the top (the keyboard of an input in it).
bool admits(const Window& window, const View& hit);
// The topmost lock in sight on the window's stack; null when none is up.
View* lock(const Window& window);

} // namespace FrontStack

} // namespace qk
