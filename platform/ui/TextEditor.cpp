#include "platform/ui/TextEditor.h"

#include "platform/foundation/Strings.h"
#include "platform/graphics/CharacterBreaks.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <utility>

namespace qk {

template <class Base> template <class Change> void TextEditor<Base>::reselect(Change change)
{
    std::size_t caret = m_document.caret(), anchor = m_document.anchor();
    change(m_document);
    if (m_document.caret() != caret || m_document.anchor() != anchor)
        selectionDidChange();
}

template <class Base> void TextEditor<Base>::deleteBackward()
{
    editKey(Key::Backspace, Selecting::No);
}

template <class Base> void TextEditor<Base>::typeKeys(const std::vector<std::string>& keys)
{
    if (!this->isFirstResponder())
        return;
    std::string typed;
    for (const std::string& key : keys)
        typed += key;
    // Keys the input takes as they stand (no line break, none its keyboard lacks) go in at once;
    // the delegate may still refuse them together (a length limit) where it takes some one by one.
    if (keys.size() < 2 || pastable(typed) != typed || !changeText(m_document.selection(), typed, Edit::Typing))
        Base::typeKeys(keys);
}

template <class Base> void TextEditor<Base>::repeatBackspace(int times)
{
    if (!this->isFirstResponder())
        return;
    // As with typed keys, a delegate that refuses them together is asked one at a time.
    auto removed = m_document.removedBy(Key::Backspace, times);
    if (removed && (times < 2 || !changeText(*removed, "", Edit::Deleting)))
        Base::repeatBackspace(times);
}

template <class Base> bool TextEditor<Base>::keyDown(Key key)
{
    return editKey(key, Selecting::No);
}

template <class Base> bool TextEditor<Base>::extendSelection(Key key)
{
    return editKey(key, Selecting::Yes);
}

template <class Base> void TextEditor<Base>::selectAll()
{
    if (this->isFirstResponder())
        reselect([](TextDocument& document) { document.selectAll(); });
}

template <class Base> std::string TextEditor<Base>::selectedText() const
{
    return this->isFirstResponder() && !m_secure ? m_document.selectedText() : std::string();
}

template <class Base> std::string TextEditor<Base>::cut()
{
    std::string selected = selectedText();
    if (selected.empty() || !changeText(m_document.selection(), "", Edit::Other))
        return {};
    return selected;
}

template <class Base> void TextEditor<Base>::paste(const std::string& bytes)
{
    if (!this->isFirstResponder())
        return;
    std::string text = utf8::asText(bytes);
    if (text.empty())
        return; // nothing but NULs: there was no text to take
    text = pastable(std::move(text));
    std::size_t length = m_document.length(), caret = m_document.caret(), anchor = m_document.anchor();
    if (!text.empty())
        typeOverSelection(text);
    // A paste taken changes the text or, over an equal selection, the selection.
    if (m_document.length() == length && m_document.caret() == caret && m_document.anchor() == anchor)
        std::make_shared<AlertView>("", pasteRefusedMessage, nullptr, "确定")->show();
}

template <class Base> bool TextEditor<Base>::pasteAt(Point point, const std::string& bytes)
{
    if (this->isFirstResponder())
        moveCaret(caretIndexAt(point));
    else if (!beginEditingAt(point))
        return false;
    this->paste(bytes);
    return true;
}

template <class Base> void TextEditor<Base>::undo()
{
    if (!this->isFirstResponder())
        return;
    if (auto change = m_document.undoChange())
        changeText(change->range, change->replacement, Edit::Undo);
}

template <class Base> void TextEditor<Base>::redo()
{
    if (!this->isFirstResponder())
        return;
    if (auto change = m_document.redoChange())
        changeText(change->range, change->replacement, Edit::Redo);
}

template <class Base> bool TextEditor<Base>::editKey(Key key, Selecting selecting)
{
    if (!this->isFirstResponder())
        return false;
    if (key == Key::Backspace || key == Key::Delete) {
        // At the end it would delete from, the key still belongs to the input: nothing happens.
        if (auto removed = m_document.removedBy(key))
            changeText(*removed, "", Edit::Deleting);
        return true;
    }
    if (auto caret = m_document.caretAfter(key, selecting)) {
        moveCaret(*caret, selecting);
        return true;
    }
    if (key == Key::Up || key == Key::Down) {
        moveCaret(caretOnNextLine(key), selecting);
        return true;
    }
    return false;
}

template <class Base> void TextEditor<Base>::typeOverSelection(const std::string& text)
{
    if (!this->isFirstResponder() || text.empty())
        return;
    // A character at a time is typing, which runs on in one undo step; more at once (a paste, an
    // input method's word) is a step of its own.
    bool oneCharacter = characterEnd(text, 0) == utf8::length(text);
    changeText(m_document.selection(), text, oneCharacter ? Edit::Typing : Edit::Other);
}

template <class Base> void TextEditor<Base>::moveCaret(std::size_t position, Selecting selecting)
{
    reselect([&](TextDocument& document) { document.moveCaret(position, selecting); });
}

template <class Base> void TextEditor<Base>::pressAt(Point point, int tapCount)
{
    if (tapCount == 2)
        reselect([&](TextDocument& document) { document.selectWord(characterIndexAt(point)); });
    else
        moveCaret(caretIndexAt(point));
}

template <class Base> void TextEditor<Base>::dragTo(Point point)
{
    moveCaret(caretIndexAt(point), Selecting::Yes);
}

template <class Base> void TextEditor<Base>::pointerBegan(const Touch& touch)
{
    m_pressed = true;
    m_selecting = false;
    m_pressedAt = touch.locationInView(this);
    m_pressedInWindow = touch.windowLocation;
    if (touch.source == TouchSource::Mouse && this->isFirstResponder()) {
        startSelecting();
        pressAt(m_pressedAt, touch.tapCount);
    }
}

template <class Base> void TextEditor<Base>::startSelecting()
{
    m_selecting = true;
    if (Window* window = this->window())
        window->keepDragInTouchView();
}

template <class Base> void TextEditor<Base>::pointerMoved(const Touch& touch)
{
    if (m_selecting && this->isFirstResponder())
        dragTo(touch.locationInView(this));
}

template <class Base> void TextEditor<Base>::pointerEnded(const Touch& touch)
{
    bool pressed = std::exchange(m_pressed, false);
    if (std::exchange(m_selecting, false) || !pressed)
        return;
    // Only a tap places the caret: a drag that nothing took (a text too short to scroll) leaves it.
    Point moved = touch.windowLocation - m_pressedInWindow;
    if (std::hypot(moved.x, moved.y) > TapGestureRecognizer::allowedMovement)
        return;
    Point at = touch.locationInView(this);
    if (this->isFirstResponder())
        pressAt(at, touch.tapCount);
    else
        beginEditingAt(at);
}

template <class Base> void TextEditor<Base>::pointerCancelled()
{
    m_pressed = m_selecting = false;
}

template <class Base> std::string TextEditor<Base>::editingDetails() const
{
    if (TextRange selected = m_document.selection(); selected.length > 0)
        return " selection=" + std::to_string(selected.location) + "+" + std::to_string(selected.length);
    // Only where it is not the end, so the usual dump stays short.
    if (m_document.caret() != m_document.length())
        return " caret=" + std::to_string(m_document.caret());
    return {};
}

// The two inputs there are.
template class TextEditor<Control>;
template class TextEditor<ScrollView>;

} // namespace qk
