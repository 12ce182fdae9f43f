#pragma once

#include "platform/graphics/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// A text laid out a paragraph (what a line feed ends) at a time, each one as a TextLayout of its
// own, stacked as one layout of the whole text stacks them. Pango lays out a whole layout again
// for any change to it, so a key typed into a memo of thousands of characters cost a layout of
// all of them; here a change lays out again only the paragraphs it touches. Indices count the
// characters of the whole text, a line feed one of them. Main thread only.
class ParagraphsLayout {
public:
    // `options` without a line limit.
    ParagraphsLayout(const Font& font, const TextLayout::Options& options);
    ~ParagraphsLayout();
    ParagraphsLayout(const ParagraphsLayout&) = delete;
    ParagraphsLayout& operator=(const ParagraphsLayout&) = delete;

    const Font& font() const { return m_font; }
    const TextLayout::Options& options() const { return m_options; }
    // Lays out `shown`, the text as the screen shows it. The paragraphs it begins and ends with
    // that the text laid out before began and ended with keep their layouts.
    void setText(std::string_view shown);

    // As TextLayout's, over the whole text.
    Size size() const;
    int lineCount() const;
    Rect caretRect(std::size_t index) const;
    std::size_t caretIndexAt(Point point) const;
    std::size_t characterIndexAt(Point point) const;
    std::vector<Rect> rangeRects(std::size_t start, std::size_t end) const;
    // Draws the paragraphs that reach into the cairo clip, the top-left corner of the first line
    // at `origin`, in the current cairo source.
    void draw(cairo_t* cr, Point origin) const;

private:
    struct Paragraph {
        std::string text;
        std::unique_ptr<TextLayout> layout;
        std::size_t length = 0; // in characters, without its line feed
        Size size; // unrounded
    };

    // The paragraph that holds the caret position `index`: a line feed's position ends its own.
    std::size_t paragraphOf(std::size_t index) const;
    // The paragraph whose lines are at `y`; the first above the text, the last below it.
    std::size_t paragraphAt(double y) const;

    Font m_font;
    TextLayout::Options m_options;
    std::vector<Paragraph> m_paragraphs;
    std::vector<double> m_tops; // a paragraph's top; one more: the text's height
    std::vector<std::size_t> m_starts; // a paragraph's first character
    double m_width = 0; // unrounded, of the widest paragraph
};

} // namespace qk
