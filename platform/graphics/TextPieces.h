#pragma once

#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

// What the layouts that lay a text out in pieces (ParagraphsLayout, LineLayout) share.
namespace qk::textpieces {

// The bytes of the first `count` characters of `text`, or all of it.
std::size_t bytesOf(std::string_view text, std::size_t count);

// Where `now` differs from `before`: as many bytes at its start (`prefix`) and at its end
// (`suffix`) as the two have in common, each ending on a character's boundary.
struct Change {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
};
Change changeBetween(std::string_view before, std::string_view now);

// Caret positions (in characters) of two texts that differ in one stretch, taken from one to the
// other: a position before or after the stretch stands before or after the same characters in
// both; one inside it goes to the stretch's end. How a text still laid out as it was before a
// change answers for the text after it.
class Positions {
public:
    Positions(std::string_view before, std::string_view now);
    std::size_t toNow(std::size_t before) const { return across(before, m_before, m_now); }
    std::size_t toBefore(std::size_t now) const { return across(now, m_now, m_before); }

private:
    std::size_t across(std::size_t index, std::size_t fromLength, std::size_t toLength) const;
    std::size_t m_prefix = 0, m_suffix = 0, m_before = 0, m_now = 0;
};

// Of pieces whose first characters are `starts` (ascending, the first 0), the one that holds the
// caret position `index`: a position at a piece's start is that piece's.
std::size_t pieceHolding(const std::vector<std::size_t>& starts, std::size_t index);
// Of pieces laid one after another, whose edges are `edges` (one more than the pieces: the far
// edge of the last), the one at `at`; the first before them all, the last past them.
std::size_t pieceAcross(const std::vector<double>& edges, double at);

// The boxes of the characters `start` .. `end` of a text laid out in pieces whose first characters
// are `starts`: `boxesOf(i, from, to)` gives piece i's boxes of its own characters `from` .. `to`
// (`to` may lie past its end), where the piece stands.
template <typename BoxesOf>
std::vector<Rect> rangeRects(
    const std::vector<std::size_t>& starts, std::size_t start, std::size_t end, BoxesOf&& boxesOf)
{
    std::vector<Rect> rects;
    if (start >= end)
        return rects;
    for (std::size_t i = pieceHolding(starts, start); i < starts.size() && starts[i] < end; ++i) {
        std::vector<Rect> piece = boxesOf(i, std::max(start, starts[i]) - starts[i], end - starts[i]);
        rects.insert(rects.end(), piece.begin(), piece.end());
    }
    return rects;
}

} // namespace qk::textpieces
