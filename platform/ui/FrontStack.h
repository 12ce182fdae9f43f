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

// Where a front lies among the window's own views. A page's front (a pop-up, a sheet of choices, a
// system sheet) lies with the pages, where they put it: a page shown after it covers it. Messages
// (alerts, notices) and the lock lie over every page, the one shown last on top: the lock that
// comes up covers the alerts already up, and an alert raised while it is up shows over it. A
// close's question lies over them all.
enum class FrontLayer { Pages, Messages, Question };
FrontLayer layerOf(FrontKind kind);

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
// the new role replaces the old one and, when the view shows, puts it on top of its layer again.
void standInFront(View& view, InFront role);

// A window's one list of what stands in front of its pages, in the order it is drawn: a front goes
// on it as it shows (moves into the window or is unhidden) and comes off as it goes (is hidden or
// leaves the window), and the list follows every move of the views. What is drawn on top takes the
// input: the topmost front in sight that no page covers is asked every input (keys, typing, taps,
// swipes, the wheel, an end's question); one a page was shown over (a memo opened by a reminder
// over an open menu) takes nothing until the page goes.
class FrontStack {
public:
    explicit FrontStack(Window& window)
        : m_window(window)
    {
    }

    // What the window's views tell it: a view showed, was hidden, left the window (with all inside
    // it; true when a lock went with it), or views moved among their siblings.
    void shown(View& view);
    void hidden(View& view);
    bool left(View& view);
    void reorder();

    // The fronts in sight, as drawn: the topmost first.
    std::vector<View*> drawn() const;
    // Those that take the input, in the order they are asked: the drawn ones no page covers.
    std::vector<View*> inputOrder() const;
    // The front that takes the input; null when nothing stands in front of the pages.
    View* top() const;
    // The front in sight (the top or one under it) that `view` lies in, itself or in a part.
    View* holding(const View& view) const;
    // Whether `view` lies in the top (or in one of its parts).
    bool liesInFront(const View& view) const;
    // Whether a touch or the wheel may reach `hit`: nothing stands in front, or it lies in the top,
    // or it is drawn over the top (the keyboard of an input in it).
    bool admits(const View& hit) const;
    // The topmost lock in sight; null when none is up.
    View* lock() const;

private:
    Window& m_window;
    std::vector<std::weak_ptr<View>> m_fronts; // as drawn, the lowest first
};

} // namespace qk
