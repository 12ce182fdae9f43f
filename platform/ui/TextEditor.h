#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/TextDocument.h"

#include <string>

namespace qk {

// What a text field and a text view share over their TextDocument, as the responder `Base` (the
// view class) they are: typing over the selection, the editing keys, the mouse (a click places the
// caret, a drag stretches the selection from there, a double click takes a word), select all, cut,
// the middle button's paste, and undo and redo. Each view says where its characters stand, asks
// its delegate before a change (an undo or a redo too) and redraws.
template <class Base> class TextEditor : public Base {
public:
    using Base::Base;

    const TextDocument& document() const { return m_document; }

    void deleteBackward() override;
    bool keyDown(Key key) override;
    bool extendSelection(Key key) override;
    void selectAll() override;
    std::string selectedText() const override;
    std::string cut() override;
    bool pasteAt(Point point, const std::string& text) override;
    void undo() override;
    void redo() override;

protected:
    // Asks the delegate and, when it agrees, changes the document (`edit` says how the change
    // goes into its history) and tells the observers; true when the text changed.
    virtual bool changeText(TextRange range, const std::string& replacement, Edit edit) = 0;
    // The caret place, or the character, under a point of the view.
    virtual std::size_t caretIndexAt(Point point) const = 0;
    virtual std::size_t characterIndexAt(Point point) const = 0;
    // Where Up or Down takes the caret.
    virtual std::size_t caretOnNextLine(Key key) const = 0;
    // The caret or the selection moved without a change of the text.
    virtual void selectionDidChange() = 0;
    // Starts editing with the caret at a point of the view, as the text stood there before.
    virtual bool beginEditingAt(Point point) = 0;

    // A key that edits or moves the caret; false for any other.
    bool editKey(Key key, Selecting selecting);
    // Typed or pasted text takes the place of the selection.
    void typeOverSelection(const std::string& text);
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
