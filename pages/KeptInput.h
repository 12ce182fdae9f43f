#pragma once

#include <cstddef>
#include <memory>

namespace qk {
class View;
} // namespace qk

// The text input being edited, with its caret, taken while something in front has the keyboard
// for a while (the passcode pad, a question over a page) and given back after it, so that the
// user types on where they stopped.
class KeptInput {
public:
    // The field or text view being edited now; an empty one when nothing is.
    static KeptInput ofFirstResponder();

    // Gives the keyboard back to the input, the caret where it was: only while it is still on
    // the screen and nothing else is being edited. True when it is edited again.
    bool resume() const;

    bool empty() const { return m_input.expired(); }

private:
    std::weak_ptr<qk::View> m_input;
    std::size_t m_caret = 0;
};
