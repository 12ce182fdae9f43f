#pragma once

#include "platform/ui/TextDocument.h"

#include <cstddef>
#include <memory>

namespace qk {
class View;
} // namespace qk

// The text input being edited, with its caret and its undo history, taken while something in
// front has the keyboard for a while (the passcode pad, a question over a page) and given back
// after it, so that the user types on where they stopped and Ctrl+Z still takes back what they
// typed before.
class KeptInput {
public:
    // The field or text view being edited now; an empty one when nothing is.
    static KeptInput ofFirstResponder();

    // Gives the keyboard back to the input, the caret and the history where they were: only while
    // it is still on the screen and nothing else is being edited. True when it is edited again.
    bool resume() const;

    bool empty() const { return m_input.expired(); }

private:
    std::weak_ptr<qk::View> m_input;
    std::size_t m_caret = 0;
    qk::TextDocument::History m_history;
};
