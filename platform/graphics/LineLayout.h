#pragma once

#include "platform/graphics/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// One line of text laid out in pieces side by side, each a TextLayout of its own, their baselines
// on one line. Pango measures a line in 1/1024 points in an int, so a line past some two million
// points (about 140,000 characters of Chinese at 17 points, a long paste into a title) drew its
// glyphs over one another; a piece stays far inside that. A text is cut where a line could break
// (between two Chinese characters, at a space), so no word is shaped across a cut, and only a text
// longer than a piece and a half is cut at all. A change lays out again only the pieces it
// touches. Indices count the characters of the whole text. Main thread only.
class LineLayout {
public:
    explicit LineLayout(const Font& font);
    ~LineLayout();
    LineLayout(const LineLayout&) = delete;
    LineLayout& operator=(const LineLayout&) = delete;

    // Lays out `shown`, the text as the screen shows it, on one line: a line break in it is drawn
    // as Pango draws it in a single-paragraph layout.
    void setText(std::string_view shown);

    // As TextLayout's, over the whole line.
    Size size() const;
    Rect caretRect(std::size_t index) const;
    std::size_t caretIndexAt(Point point) const;
    std::size_t characterIndexAt(Point point) const;
    std::vector<Rect> rangeRects(std::size_t start, std::size_t end) const;
    // Draws the pieces that reach into the cairo clip, the top-left corner of the line at
    // `origin`, in the current cairo source.
    void draw(cairo_t* cr, Point origin) const;

    // A text longer than half as much again is cut into pieces of about this many characters.
    static constexpr std::size_t kPieceCharacters = 1024;

private:
    struct Piece {
        std::unique_ptr<TextLayout> layout;
        std::size_t bytes = 0;
        std::size_t length = 0; // in characters
        Size size; // unrounded
        double baseline = 0;
    };
    // Where the piece that starts at byte `start` of `text` ends: a place near a piece's length
    // where a line could break, or the end of the text.
    static std::size_t cutAfter(std::string_view text, std::size_t start);
    Piece layOut(std::string_view text) const;
    // A piece's top, so that its baseline lies on the line's.
    double topOf(std::size_t i) const { return m_baseline - m_pieces[i].baseline; }

    Font m_font;
    std::string m_text;
    std::vector<Piece> m_pieces;
    std::vector<double> m_lefts; // a piece's left edge; one more: the line's width
    std::vector<std::size_t> m_starts; // a piece's first character
    std::vector<std::size_t> m_byteStarts; // its first byte
    double m_baseline = 0; // the lowest of the pieces' baselines
    double m_height = 0;
};

} // namespace qk
