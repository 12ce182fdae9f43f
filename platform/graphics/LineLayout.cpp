#include "platform/graphics/LineLayout.h"

#include "platform/graphics/TextPieces.h"

#include <algorithm>
#include <cairo.h>
#include <iterator>
#include <optional>
#include <pango/pango.h>

namespace qk {

LineLayout::LineLayout(const Font& font)
    : m_font(font)
{
    setText({});
}

LineLayout::~LineLayout() = default;

std::size_t LineLayout::cutAfter(std::string_view text, std::size_t start)
{
    std::string_view rest = text.substr(start);
    if (textpieces::bytesOf(rest, kPieceCharacters + kPieceCharacters / 2) >= rest.size())
        return text.size();
    const char* target = rest.data() + textpieces::bytesOf(rest, kPieceCharacters);
    // A line could break before a character where Pango says so; it is asked over the characters
    // just before the cut, and a few after it, which decide the last of them.
    constexpr int kLookBack = 64, kLookAhead = 4;
    const char* from = target;
    for (int i = 0; i < kLookBack; ++i)
        from = g_utf8_prev_char(from);
    const char* to = target;
    for (int i = 0; i < kLookAhead && to < text.data() + text.size(); ++i)
        to = g_utf8_next_char(to);
    const auto characters = int(g_utf8_strlen(from, to - from));
    std::vector<PangoLogAttr> attrs(std::size_t(characters) + 1);
    pango_get_log_attrs(from, int(to - from), -1, nullptr, attrs.data(), characters + 1);
    std::optional<std::size_t> lineBreak, character;
    // The window's first place has no text before it to judge by.
    const char* at = g_utf8_next_char(from);
    for (int i = 1; at <= target; ++i, at = g_utf8_next_char(at)) {
        if (attrs[std::size_t(i)].is_line_break)
            lineBreak = std::size_t(at - text.data());
        if (attrs[std::size_t(i)].is_cursor_position)
            character = std::size_t(at - text.data());
    }
    return lineBreak ? *lineBreak : character ? *character : std::size_t(target - text.data());
}

LineLayout::Piece LineLayout::layOut(std::string_view text) const
{
    Piece piece;
    piece.layout = std::make_unique<TextLayout>(shownAsIs(std::string(text)), m_font);
    piece.bytes = text.size();
    piece.length = std::size_t(g_utf8_strlen(text.data(), gssize(text.size())));
    piece.size = piece.layout->unroundedSize();
    piece.baseline = piece.layout->baseline();
    return piece;
}

void LineLayout::setText(std::string_view shown)
{
    if (!m_pieces.empty() && shown == m_text)
        return;
    const std::size_t oldSize = m_text.size(), newSize = shown.size();
    // The change: the bytes before it and after it are the text laid out before.
    const auto [prefix, suffix] = textpieces::changeBetween(m_text, shown);
    const std::size_t changedUntil = newSize - suffix;

    // The first piece the change reaches: the one it starts in, and the one before when it starts
    // at a piece's first byte (what comes there may join that piece's last character).
    std::size_t first = 0;
    if (!m_pieces.empty() && newSize > 0 && oldSize > 0) {
        first = std::size_t(std::upper_bound(m_byteStarts.begin(), m_byteStarts.end(), prefix) - m_byteStarts.begin())
            - 1;
        if (first > 0 && m_byteStarts[first] == prefix)
            --first;
    }
    const bool keepsAny = !m_pieces.empty() && newSize > 0 && oldSize > 0;
    // The old piece that starts at a byte of the new text past the change, if one does.
    auto oldPieceAt = [&](std::size_t newByte) -> std::optional<std::size_t> {
        if (!keepsAny || newByte < changedUntil || newByte >= newSize)
            return std::nullopt;
        auto found = std::lower_bound(m_byteStarts.begin(), m_byteStarts.end(), newByte - newSize + oldSize);
        if (found == m_byteStarts.end() || *found != newByte - newSize + oldSize)
            return std::nullopt;
        return std::size_t(found - m_byteStarts.begin());
    };

    std::vector<Piece> fresh;
    std::optional<std::size_t> goesOn;
    for (std::size_t at = keepsAny ? m_byteStarts[first] : 0;;) {
        if (!fresh.empty() && (goesOn = oldPieceAt(at)))
            break;
        std::size_t end = cutAfter(shown, at);
        // Where an old piece starts in reach past the change (with the character before it as it
        // was), the new pieces end there and the old ones go on.
        if (keepsAny && end < newSize) {
            std::size_t from = std::max(changedUntil, at) + 1;
            auto old = from + oldSize >= newSize
                ? std::lower_bound(m_byteStarts.begin(), m_byteStarts.end(), from + oldSize - newSize)
                : m_byteStarts.begin();
            if (old != m_byteStarts.end()) {
                std::size_t start = *old + newSize - oldSize;
                if (start <= at + textpieces::bytesOf(shown.substr(at), 2 * kPieceCharacters))
                    end = start;
            }
        }
        fresh.push_back(layOut(shown.substr(at, end - at)));
        at = end;
        if (at >= newSize)
            break;
    }

    std::vector<Piece> pieces;
    pieces.reserve(first + fresh.size() + (goesOn ? m_pieces.size() - *goesOn : 0));
    if (keepsAny)
        std::move(m_pieces.begin(), m_pieces.begin() + std::ptrdiff_t(first), std::back_inserter(pieces));
    std::move(fresh.begin(), fresh.end(), std::back_inserter(pieces));
    if (goesOn)
        std::move(m_pieces.begin() + std::ptrdiff_t(*goesOn), m_pieces.end(), std::back_inserter(pieces));
    m_pieces = std::move(pieces);
    m_text = shown;

    m_lefts.assign(1, 0);
    m_starts.clear();
    m_byteStarts.clear();
    m_baseline = 0;
    std::size_t start = 0, byteStart = 0;
    for (const Piece& piece : m_pieces) {
        m_starts.push_back(start);
        m_byteStarts.push_back(byteStart);
        start += piece.length;
        byteStart += piece.bytes;
        // Pango's units are 1/1024 of a point, so these sums are exact.
        m_lefts.push_back(m_lefts.back() + piece.size.width);
        m_baseline = std::max(m_baseline, piece.baseline);
    }
    m_height = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i)
        m_height = std::max(m_height, topOf(i) + m_pieces[i].size.height);
}

Size LineLayout::size() const
{
    return TextLayout::roundedUp({ m_lefts.back(), m_height });
}

Rect LineLayout::caretRect(std::size_t index) const
{
    std::size_t i = textpieces::pieceHolding(m_starts, index);
    Rect caret = m_pieces[i].layout->caretRect(std::min(index - m_starts[i], m_pieces[i].length));
    caret.origin.x += m_lefts[i];
    caret.origin.y += topOf(i);
    return caret;
}

std::size_t LineLayout::caretIndexAt(Point point) const
{
    std::size_t i = textpieces::pieceAcross(m_lefts, point.x);
    return m_starts[i]
        + std::min(m_pieces[i].layout->caretIndexAt({ point.x - m_lefts[i], point.y - topOf(i) }), m_pieces[i].length);
}

std::size_t LineLayout::characterIndexAt(Point point) const
{
    std::size_t i = textpieces::pieceAcross(m_lefts, point.x);
    return m_starts[i]
        + std::min(
            m_pieces[i].layout->characterIndexAt({ point.x - m_lefts[i], point.y - topOf(i) }), m_pieces[i].length);
}

std::vector<Rect> LineLayout::rangeRects(std::size_t start, std::size_t end) const
{
    return textpieces::rangeRects(m_starts, start, end, [&](std::size_t i, std::size_t from, std::size_t to) {
        std::vector<Rect> rects = m_pieces[i].layout->rangeRects(from, std::min(to, m_pieces[i].length));
        for (Rect& rect : rects) {
            rect.origin.x += m_lefts[i];
            rect.origin.y += topOf(i);
        }
        return rects;
    });
}

void LineLayout::draw(cairo_t* cr, Point origin) const
{
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    // A glyph may reach past its box: a font size of room on either side.
    double reach = std::max(m_font.pointSize(), 1.0);
    left -= origin.x + reach;
    right -= origin.x - reach;
    for (std::size_t i = textpieces::pieceAcross(m_lefts, left); i < m_pieces.size() && m_lefts[i] < right; ++i)
        m_pieces[i].layout->draw(cr, { origin.x + m_lefts[i], origin.y + topOf(i) });
}

} // namespace qk
