#pragma once

#include "platform/ui/Responder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What a change of the text is to the undo history. Typing and deleting at the caret join the
// change before them while the caret stays where that change left it, so Ctrl+Z takes back a
// run of them at once; typing ends its run where a word ends, as desktop fields do: a space or a
// punctuation mark typed after a word's last character starts the next step. Any other change (a
// paste, a cut, an input method's word) is a step of its own. An undo or a redo applies the
// change that undoChange or redoChange names.
enum class Edit { Typing, Deleting, Other, Undo, Redo };

// A replacement of characters: what an undo or a redo does to the text.
struct TextChange {
    TextRange range;
    std::string replacement;
};

// The text of an input with its caret and selection, in characters (code points). The selection
// runs from its anchor, where it began, to the caret, which is its moving end; with nothing
// selected both stand together. A text field and a text view each hold one and differ only in how
// they lay it out. Caret keys, Backspace and Delete step over the characters a reader sees
// (CharacterBreaks.h), not code points. The document keeps the history of its changes for undo;
// text set by code starts a new one.
class TextDocument {
public:
    const std::string& text() const { return m_text; }
    std::size_t length() const { return m_length; }
    // The caret goes to the end, with nothing selected; the history is forgotten.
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
    // The caret goes after the replacement, with nothing selected, and the change goes into the
    // history as `edit` says. An undo brings back the caret and the selection from before the
    // step it takes back. An undo or a redo that is not the one the history holds (the text was
    // set while the change was asked about) is applied as it is and forgets the history.
    void replace(TextRange range, std::string_view replacement, Edit edit = Edit::Other);

    // What Ctrl+Z and Ctrl+Y would change; none when there is nothing to undo or redo.
    std::optional<TextChange> undoChange() const;
    std::optional<TextChange> redoChange() const;
    // When the text's editing ends.
    void forgetHistory();

    // One step of the history: at `location`, `inserted` took the place of `removed`.
    struct Step {
        Edit edit;
        std::size_t location;
        std::string removed;
        std::string inserted;
        // The caret and the anchor before the step, which its undo brings back.
        std::size_t caret;
        std::size_t anchor;
    };
    // The history with the text it belongs to: kept aside while the editing pauses (a question in
    // front has the keys) and given back when it goes on.
    struct History {
        std::string text;
        std::vector<Step> undo;
        std::vector<Step> redo;
    };
    History history() const { return { m_text, m_undo, m_redo }; }
    // Takes a kept history back, unless the text has changed since it was kept (its steps would
    // no longer fit it). A run of typing starts anew after it.
    void resumeHistory(History history);

    // What Backspace or Delete removes: the selection, else the character before or after the
    // caret (Backspace takes only the last mark of one where its script types them one at a
    // time); none at that end of the text, or for any other key. Pressed `times` over: what they
    // remove together, one after the other.
    std::optional<TextRange> removedBy(Key key, int times = 1) const;
    // Where Left, Right, Home, End, TextStart or TextEnd takes the caret (Home and End: the ends
    // of its line); none for any other key. Without Shift, Left and Right over a selection go to its edge, as
    // desktop fields do, instead of a character beyond it.
    std::optional<std::size_t> caretAfter(Key key, Selecting selecting) const;

private:
    // Whether a typing or deleting change of `range` continues the last step.
    bool continuesRun(Edit edit, TextRange range, std::string_view replacement) const;
    void record(Edit edit, TextRange range, std::string removed, std::string_view replacement);
    void recordTyping(TextRange range, std::string removed, std::string_view typed);
    void setCaret(std::size_t caret, std::size_t anchor);

    std::string m_text;
    std::size_t m_length = 0;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    // The caret has stayed where the last step left it: typing or deleting there joins that step.
    bool m_runGoesOn = false;
};

} // namespace qk
