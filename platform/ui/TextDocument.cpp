/*
 * Keeps an input's text as UTF-8 bytes and its caret and selection as code point positions, so an
 * edit first turns positions into byte offsets. Apart from setText, the text changes only in
 * replace, which clamps the range, swaps the bytes, and either records a step or moves one between
 * the undo and redo lists. Whether an edit may join the last step hangs on one flag, which
 * setCaret clears and replace sets again after an ordinary edit. The queries for keys, undo and
 * redo change nothing: the caller passes their answer to replace or moveCaret.
 */
#include "platform/ui/TextDocument.h"

#include "platform/device/WordBreaks.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/CharacterBreaks.h"

#include <algorithm>
#include <glib.h>

namespace qk {

namespace {

// A letter or a digit of any script, or a mark that belongs to the one before it: what a word is
// made of. A space or a punctuation mark typed after one ends the word.
bool isWordCharacter(std::string_view character)
{
    // GLib reports invalid or cut-off UTF-8 as (gunichar)-1 or -2, the two highest values; the
    // bound below keeps both away from the character lookups.
    gunichar c = g_utf8_get_char_validated(character.data(), gssize(character.size()));
    return c < 0xFFFFFFFE && (g_unichar_isalnum(c) || g_unichar_ismark(c));
}

bool endsWithWordCharacter(std::string_view text)
{
    // Null when nothing stands before the end, so an empty text does not end with a word
    // character.
    const char* last = g_utf8_find_prev_char(text.data(), text.data() + text.size());
    return last && isWordCharacter(text.substr(std::size_t(last - text.data())));
}

} // namespace

void TextDocument::setText(std::string text)
{
    m_text = std::move(text);
    // Counted before setCaret, which clamps to m_length.
    m_length = utf8::length(m_text);
    setCaret(m_length, m_length);
    forgetHistory();
}

void TextDocument::setCaret(std::size_t caret, std::size_t anchor)
{
    m_caret = std::min(caret, m_length);
    m_anchor = std::min(anchor, m_length);
    // Even a move to the same place ends the run, so the next key starts a new undo step.
    m_runGoesOn = false;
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
    setCaret(position, selecting == Selecting::No ? position : m_anchor);
}

void TextDocument::select(TextRange range)
{
    // The caret takes the end and the anchor the start, so a later Shift move shifts the end of
    // the range.
    setCaret(range.end(), range.location);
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

void TextDocument::replace(TextRange range, std::string_view replacement, Edit edit)
{
    // The location is clamped first, so the subtraction for the length cannot wrap below zero: in
    // a text of 5, the range 7+3 becomes 5+0.
    range.location = std::min(range.location, m_length);
    range.length = std::min(range.length, m_length - range.location);
    // An undo or a redo takes its step from one list of the history to the other.
    std::vector<Step>* from = edit == Edit::Undo ? &m_undo : edit == Edit::Redo ? &m_redo : nullptr;
    if (from) {
        auto expected = edit == Edit::Undo ? undoChange() : redoChange();
        if (!expected || expected->range != range || expected->replacement != replacement) {
            forgetHistory();
            from = nullptr;
        }
    }
    // Characters become bytes by measuring the prefix: in "né!", location 2 is byte 3, since é
    // takes two.
    std::size_t start = utf8::substring(m_text, 0, range.location).size();
    std::size_t removedBytes = utf8::substring(std::string_view(m_text).substr(start), 0, range.length).size();
    std::string removed = m_text.substr(start, removedBytes);
    m_text.replace(start, removedBytes, replacement);
    m_length = utf8::length(m_text);
    std::size_t after = range.location + utf8::length(replacement);
    if (from) {
        // Moved out before pop_back destroys it. The caret calls below also leave the run flag
        // off, so typing after an undo or a redo starts its own step.
        Step step = std::move(from->back());
        from->pop_back();
        if (edit == Edit::Undo)
            setCaret(step.caret, step.anchor);
        else
            setCaret(after, after);
        (edit == Edit::Undo ? m_redo : m_undo).push_back(std::move(step));
        return;
    }
    // An undo or a redo that matched no step gets here with the history cleared and is not
    // recorded. Recording comes before setCaret, because it saves the old caret and anchor and
    // reads the run flag that setCaret clears.
    if (edit != Edit::Undo && edit != Edit::Redo)
        record(edit, range, std::move(removed), replacement);
    setCaret(after, after);
    m_runGoesOn = true;
}

bool TextDocument::continuesRun(Edit edit, TextRange range, std::string_view replacement) const
{
    if (!m_runGoesOn || m_undo.empty() || m_undo.back().edit != edit)
        return false;
    const Step& last = m_undo.back();
    // Typing goes on only right behind what the step inserted: after "abc" typed at 4, at 7 with
    // nothing selected.
    if (edit == Edit::Typing)
        return range.length == 0 && range.location == last.location + utf8::length(last.inserted);
    // Backspace removes before the last removal, Delete after it.
    if (edit == Edit::Deleting)
        return replacement.empty() && (range.end() == last.location || range.location == last.location);
    return false;
}

void TextDocument::record(Edit edit, TextRange range, std::string removed, std::string_view replacement)
{
    if (removed.empty() && replacement.empty())
        return;
    // The redo steps hold positions in a text that this change has just replaced. An empty change
    // has returned above and keeps them.
    m_redo.clear();
    if (edit == Edit::Typing) {
        recordTyping(range, std::move(removed), replacement);
        return;
    }
    if (continuesRun(edit, range, replacement)) {
        Step& last = m_undo.back();
        // Backspace grows the step to the front: in "abc", taking "c" at 2 and then "b" at 1
        // leaves one step that removed "bc" at 1. Delete keeps the location and appends.
        if (range.end() == last.location) {
            last.removed = removed + last.removed;
            last.location = range.location;
        } else {
            last.removed += removed;
        }
        return;
    }
    m_undo.push_back({ edit, range.location, std::move(removed), std::string(replacement), m_caret, m_anchor });
}

void TextDocument::recordTyping(TextRange range, std::string removed, std::string_view typed)
{
    // Keys typed together are split as they would have been typed one at a time.
    bool joins = continuesRun(Edit::Typing, range, typed);
    // The last step's end counts too, so a space typed in a later call still splits after a word.
    // "hi yo" typed at 0 gives the steps "hi" at 0 and " yo" at 2.
    bool afterWord = joins && endsWithWordCharacter(m_undo.back().inserted);
    std::size_t at = range.location;
    for (const std::string& character : utf8::characters(typed)) {
        bool inWord = isWordCharacter(character);
        if (!joins || (afterWord && !inWord)) {
            // The first step takes what the typing replaced; one that a word's end starts has the
            // caret where the word ended.
            bool first = at == range.location;
            m_undo.push_back({ Edit::Typing, at, first ? std::move(removed) : std::string(), character,
                first ? m_caret : at, first ? m_anchor : at });
            joins = true;
        } else {
            m_undo.back().inserted += character;
        }
        afterWord = inWord;
        ++at;
    }
}

std::optional<TextChange> TextDocument::undoChange() const
{
    if (m_undo.empty())
        return std::nullopt;
    const Step& step = m_undo.back();
    // The step turned round: where "xyz" replaced "ab" at 3, the undo puts "ab" over 3+3, and the
    // redo puts "xyz" over 3+2.
    return TextChange { { step.location, utf8::length(step.inserted) }, step.removed };
}

std::optional<TextChange> TextDocument::redoChange() const
{
    if (m_redo.empty())
        return std::nullopt;
    const Step& step = m_redo.back();
    return TextChange { { step.location, utf8::length(step.removed) }, step.inserted };
}

void TextDocument::resumeHistory(History history)
{
    if (history.text != m_text)
        return;
    m_undo = std::move(history.undo);
    m_redo = std::move(history.redo);
    m_runGoesOn = false;
}

void TextDocument::forgetHistory()
{
    m_undo.clear();
    m_redo.clear();
    m_runGoesOn = false;
}

std::optional<TextRange> TextDocument::removedBy(Key key, int times) const
{
    if ((key != Key::Backspace && key != Key::Delete) || times < 1)
        return std::nullopt;
    std::size_t start = m_caret, end = m_caret;
    // The selection uses up the first press: three presses take it and two characters beside it.
    if (hasSelection()) {
        start = selection().location;
        end = selection().end();
        --times;
    }
    // Only the range grows, over the unchanged text, and the loop stops early at the text's end.
    for (; times > 0; --times) {
        if (key == Key::Backspace && start > 0)
            start = backspaceStart(m_text, start);
        else if (key == Key::Delete && end < m_length)
            end = characterEnd(m_text, end);
        else
            break;
    }
    if (start == end)
        return std::nullopt;
    return TextRange { start, end - start };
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
    // A line ends at a line feed, a carriage return or both: the caret stops before them.
    case Key::Home: {
        // The search yields a byte index, so the part up to and including the break is counted
        // back into characters: in "ab\ncd", a caret at 4 goes to 3.
        std::size_t newline = utf8::substring(m_text, 0, m_caret).find_last_of("\r\n");
        return newline == std::string::npos ? 0 : utf8::length(std::string_view(m_text).substr(0, newline + 1));
    }
    case Key::End: {
        std::size_t from = utf8::substring(m_text, 0, m_caret).size();
        std::size_t newline = m_text.find_first_of("\r\n", from);
        return newline == std::string::npos ? m_length : m_caret + utf8::length(m_text.substr(from, newline - from));
    }
    case Key::TextStart:
        return 0;
    case Key::TextEnd:
        return m_length;
    // Up and Down end here too, as their target depends on the layout; TextEditor asks the view
    // for it.
    default:
        return std::nullopt;
    }
}

} // namespace qk
