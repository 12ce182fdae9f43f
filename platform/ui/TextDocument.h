#pragma once

#include "platform/ui/Responder.h"

#include <optional>
#include <string>
#include <string_view>

namespace qk {

// A range of characters (Unicode code points) in an input's text.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// Shift held with a key or a click that moves the caret: the selection stretches to it.
enum class Selecting { No, Yes };

// The text of an input with its caret and selection, in characters (code points). The selection
// runs from its anchor, where it began, to the caret, which is its moving end; with nothing
// selected both stand together. A text field and a text view each hold one and differ only in how
// they lay it out. Caret keys, Backspace and Delete step over the characters a reader sees
// (CharacterBreaks.h), not code points.
class TextDocument {
public:
    const std::string& text() const { return m_text; }
    std::size_t length() const { return m_length; }
    // The caret goes to the end, with nothing selected.
    void setText(std::string text);

    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    TextRange selection() const;
    bool hasSelection() const { return m_caret != m_anchor; }
    std::string selectedText() const;

    // Clamped to the text. Selecting::Yes keeps the anchor, so the selection runs to `position`.
    void moveCaret(std::size_t position, Selecting selecting = Selecting::No);
    void select(TextRange range);
    void selectAll();
    // The word (or run of spaces or punctuation) that holds the character at `index`.
    void selectWord(std::size_t index);
    // The caret goes after the replacement, with nothing selected.
    void replace(TextRange range, std::string_view replacement);

    // What Backspace or Delete removes: the selection, else the character before or after the
    // caret (Backspace takes only the last mark of one where its script types them one at a
    // time); none at that end of the text, or for any other key.
    std::optional<TextRange> removedBy(Key key) const;
    // Where Left, Right, Home or End takes the caret (Home and End: the ends of its line); none
    // for any other key. Without Shift, Left and Right over a selection go to its edge, as
    // desktop fields do, instead of a character beyond it.
    std::optional<std::size_t> caretAfter(Key key, Selecting selecting) const;

private:
    std::string m_text;
    std::size_t m_length = 0;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
};

} // namespace qk
