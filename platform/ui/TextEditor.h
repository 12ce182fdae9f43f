#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/TextDocument.h"

#include <string>

namespace qk {

// What a text field and a text view share over their TextDocument: typing over the selection,
// the editing keys, the mouse (a click places the caret, a drag stretches the selection from
// there, a double click takes a word) and cutting. Each view says where its characters stand,
// asks its delegate before a change and redraws.
class TextEditor {
public:
    const TextDocument& document() const { return m_document; }

protected:
    ~TextEditor() = default;

    virtual bool isEditingText() const = 0;
    // Asks the delegate and, when it agrees, changes the document and tells the observers; true
    // when the text changed.
    virtual bool changeText(TextRange range, const std::string& replacement) = 0;
    // The caret place, or the character, under a point of the view.
    virtual std::size_t caretIndexAt(Point point) const = 0;
    virtual std::size_t characterIndexAt(Point point) const = 0;
    // Where Up or Down takes the caret.
    virtual std::size_t caretOnNextLine(Key key) const = 0;
    // The caret or the selection moved without a change of the text.
    virtual void selectionDidChange() = 0;

    // A key that edits or moves the caret; false for any other.
    bool editKey(Key key, Selecting selecting);
    // Typed or pasted text takes the place of the selection.
    void typeOverSelection(const std::string& text);
    // The selected text, taken out of the document; empty when nothing was (or the delegate kept it).
    std::string cutSelection();
    void selectAllText();
    void moveCaret(std::size_t position, Selecting selecting = Selecting::No);
    // A press of the mouse at a point of the view, and its drag.
    void pressAt(Point point, int tapCount);
    void dragTo(Point point);
    // For the view tree's dump: the caret where it is not at the end, and the selection.
    std::string editingDetails() const;

    TextDocument m_document;

private:
    // Runs `change` on the document and tells the view when the caret or the anchor moved.
    template <class Change> void reselect(Change change);
};

} // namespace qk
