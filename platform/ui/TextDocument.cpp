#include "platform/ui/TextDocument.h"

#include "platform/device/WordBreaks.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/CharacterBreaks.h"

#include <algorithm>

namespace qk {

void TextDocument::setText(std::string text)
{
    m_text = std::move(text);
    m_length = utf8::length(m_text);
    m_caret = m_anchor = m_length;
}

TextRange TextDocument::selection() const
{
    std::size_t start = std::min(m_caret, m_anchor);
    return { start, std::max(m_caret, m_anchor) - start };
}

std::string TextDocument::selectedText() const
{
    TextRange range = selection();
    return utf8::substring(m_text, range.location, range.length);
}

void TextDocument::moveCaret(std::size_t position, Selecting selecting)
{
    m_caret = std::min(position, m_length);
    if (selecting == Selecting::No)
        m_anchor = m_caret;
}

void TextDocument::select(TextRange range)
{
    m_anchor = std::min(range.location, m_length);
    m_caret = std::min(range.end(), m_length);
}

void TextDocument::selectAll()
{
    select({ 0, m_length });
}

void TextDocument::selectWord(std::size_t index)
{
    auto [start, end] = wordAround(m_text, index);
    select({ start, end - start });
}

void TextDocument::replace(TextRange range, std::string_view replacement)
{
    range.location = std::min(range.location, m_length);
    range.length = std::min(range.length, m_length - range.location);
    m_text
        = utf8::substring(m_text, 0, range.location) + std::string(replacement) + utf8::substring(m_text, range.end());
    m_length = utf8::length(m_text);
    moveCaret(range.location + utf8::length(replacement));
}

std::optional<TextRange> TextDocument::removedBy(Key key) const
{
    if (key != Key::Backspace && key != Key::Delete)
        return std::nullopt;
    if (hasSelection())
        return selection();
    if (key == Key::Backspace) {
        if (m_caret == 0)
            return std::nullopt;
        std::size_t start = backspaceStart(m_text, m_caret);
        return TextRange { start, m_caret - start };
    }
    if (m_caret == m_length)
        return std::nullopt;
    return TextRange { m_caret, characterEnd(m_text, m_caret) - m_caret };
}

std::optional<std::size_t> TextDocument::caretAfter(Key key, Selecting selecting) const
{
    bool collapses = selecting == Selecting::No && hasSelection();
    switch (key) {
    case Key::Left:
        if (collapses)
            return selection().location;
        return m_caret > 0 ? characterStart(m_text, m_caret) : 0;
    case Key::Right:
        if (collapses)
            return selection().end();
        return m_caret < m_length ? characterEnd(m_text, m_caret) : m_length;
    case Key::Home: {
        std::size_t newline = utf8::substring(m_text, 0, m_caret).rfind('\n');
        return newline == std::string::npos ? 0 : utf8::length(std::string_view(m_text).substr(0, newline + 1));
    }
    case Key::End: {
        std::size_t from = utf8::substring(m_text, 0, m_caret).size();
        std::size_t newline = m_text.find('\n', from);
        return newline == std::string::npos ? m_length : m_caret + utf8::length(m_text.substr(from, newline - from));
    }
    default:
        return std::nullopt;
    }
}

} // namespace qk
