#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/TextDocument.h"
#include "platform/ui/Touch.h"

#include <string>
#include <vector>

namespace qk {

// What a text field and a text view share over their TextDocument, as the responder `Base` (the
// view class) they are: typing over the selection, the editing keys, the pointer, select all, cut,
// the middle button's paste, and undo and redo. The mouse over an input being edited selects: a
// click places the caret, a drag stretches the selection from there (and nothing around it
// scrolls), a double click takes a word. A finger's drag belongs to what scrolls and leaves the
// caret and the selection where they were; its tap places the caret (a double tap takes a word).
// Each view says where its characters stand, asks its delegate before a change (an undo or a redo
// too) and redraws.
template <class Base> class TextEditor : public Base {
public:
    using Base::Base;

    const TextDocument& document() const { return m_document; }
    // A secret (a passcode): what it holds is never copied or cut, nor made the desktop's primary
    // selection.
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }
    // Gives back the undo history document().history() kept when the editing paused (something in
    // front had the keys): Ctrl+Z goes on taking back what was typed before it.
    void resumeHistory(TextDocument::History history) { m_document.resumeHistory(std::move(history)); }

    void deleteBackward() override;
    // Keys that came in one pass of the loop: one change of the text, one run of typing or of
    // deleting in the undo history, as they would be one at a time.
    void typeKeys(const std::vector<std::string>& keys) override;
    void repeatBackspace(int times) override;
    bool keyDown(Key key) override;
    bool extendSelection(Key key) override;
    void selectAll() override;
    std::string selectedText() const override;
    std::string cut() override;
    // Pasted bytes go in as text (utf8::asText) over the selection, as the input takes a paste
    // (pastable()); what the input or its delegate does not take is refused with a word.
    void paste(const std::string& bytes) override;
    bool pasteAt(Point point, const std::string& bytes) override;
    void undo() override;
    void redo() override;

    // What the user is told when an input refuses a paste.
    static constexpr const char* pasteRefusedMessage = "这里不能粘贴这段文字";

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
    // A pasted text as this input takes it (a field: on one line); empty when it takes none of it.
    virtual std::string pastable(std::string text) const { return text; }

    // A key that edits or moves the caret; false for any other.
    bool editKey(Key key, Selecting selecting);
    // Typed or pasted text takes the place of the selection.
    void typeOverSelection(const std::string& text);
    void moveCaret(std::size_t position, Selecting selecting = Selecting::No);
    // A press of the mouse at a point of the view, and its drag.
    void pressAt(Point point, int tapCount);
    void dragTo(Point point);
    // A touch over the view, from its beginning to its end, as the class comment says: the view
    // hands its touches here.
    void pointerBegan(const Touch& touch);
    void pointerMoved(const Touch& touch);
    void pointerEnded(const Touch& touch);
    void pointerCancelled();
    // The touch now down over the view, and where it began (view points).
    bool isPressed() const { return m_pressed; }
    Point pressedAt() const { return m_pressedAt; }
    // Whether the mouse's drag selects; startSelecting() makes it so from here on, and keeps the
    // drag from what lies around the view.
    bool isSelecting() const { return m_selecting; }
    void startSelecting();
    // For the view tree's dump: the caret where it is not at the end, and the selection.
    std::string editingDetails() const;

    TextDocument m_document;

private:
    // Runs `change` on the document and tells the view when the caret or the anchor moved.
    template <class Change> void reselect(Change change);

    bool m_secure = false;
    bool m_pressed = false;
    bool m_selecting = false;
    Point m_pressedAt;
    Point m_pressedInWindow;
};

} // namespace qk
