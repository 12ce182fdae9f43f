#include "platform/ui/TextEditor.h"

namespace qk {

template <class Change> void TextEditor::reselect(Change change)
{
    std::size_t caret = m_document.caret(), anchor = m_document.anchor();
    change(m_document);
    if (m_document.caret() != caret || m_document.anchor() != anchor)
        selectionDidChange();
}

bool TextEditor::editKey(Key key, Selecting selecting)
{
    if (!isEditingText())
        return false;
    if (key == Key::Backspace || key == Key::Delete) {
        // At the end it would delete from, the key still belongs to the input: nothing happens.
        if (auto removed = m_document.removedBy(key))
            changeText(*removed, "");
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

void TextEditor::typeOverSelection(const std::string& text)
{
    if (isEditingText() && !text.empty())
        changeText(m_document.selection(), text);
}

std::string TextEditor::cutSelection()
{
    if (!isEditingText() || !m_document.hasSelection())
        return {};
    std::string selected = m_document.selectedText();
    return changeText(m_document.selection(), "") ? selected : std::string();
}

void TextEditor::selectAllText()
{
    if (isEditingText())
        reselect([](TextDocument& document) { document.selectAll(); });
}

void TextEditor::moveCaret(std::size_t position, Selecting selecting)
{
    reselect([&](TextDocument& document) { document.moveCaret(position, selecting); });
}

void TextEditor::pressAt(Point point, int tapCount)
{
    if (tapCount == 2)
        reselect([&](TextDocument& document) { document.selectWord(characterIndexAt(point)); });
    else
        moveCaret(caretIndexAt(point));
}

void TextEditor::dragTo(Point point)
{
    moveCaret(caretIndexAt(point), Selecting::Yes);
}

std::string TextEditor::editingDetails() const
{
    if (TextRange selected = m_document.selection(); selected.length > 0)
        return " selection=" + std::to_string(selected.location) + "+" + std::to_string(selected.length);
    // Only where it is not the end, so the usual dump stays short.
    if (m_document.caret() != m_document.length())
        return " caret=" + std::to_string(m_document.caret());
    return {};
}

} // namespace qk
