#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;

namespace qk {

// A web page reduced to what a reader needs: blocks of styled text (bold, italic, underline,
// colour, size, line breaks, headings, links), pictures and rules, one under the other. Text is
// laid out by Pango from its markup; everything else of HTML is left out.
class HtmlDocument {
public:
    struct Link {
        std::size_t start = 0, end = 0; // bytes of the block's plain text
        std::string href;
    };
    struct Block {
        enum class Kind { Text, Image, Rule };
        Kind kind = Kind::Text;
        std::string markup; // Pango markup of a text block
        std::string plain; // its text without markup
        TextAlignment alignment = TextAlignment::Left;
        double spaceAfter = 8;
        std::vector<Link> links;
        std::string imageSource; // as written in the page
        Size imageSize; // from the tag's attributes; 0: the picture's own
        Image image;
        Rect frame; // after layout, in page coordinates
    };

    // Never fails: broken markup is read as well as it can be.
    static HtmlDocument parse(std::string_view html);

    const std::string& title() const { return m_title; }
    std::vector<Block>& blocks() { return m_blocks; }
    const std::vector<Block>& blocks() const { return m_blocks; }
    // The text of all blocks, a line each: what a reader sees, for tests and logs.
    std::string plainText() const;

    // Places the blocks within `width` and returns the page's height.
    double layout(double width);
    // Draws what lies in `visible`, down to the lines of a text: a long page costs what shows.
    void draw(cairo_t* cr, const Rect& visible) const;
    // The link under a point of the page, if any.
    std::string linkAt(Point point) const;

    static constexpr double margin = 8;
    static constexpr double baseFontSize = 16;

private:
    struct LaidText;
    // The text block's layout at its frame's width: one of the last few drawn, or a new one.
    const LaidText& laidOut(std::size_t block) const;

    std::string m_title;
    std::vector<Block> m_blocks;
    double m_width = 0;
    // The layouts of the blocks drawn last, newest first: a scroll of a few lines draws them again.
    mutable std::vector<std::pair<std::size_t, std::shared_ptr<const LaidText>>> m_laid;
};

// `reference` resolved against `base` ("http://host:port/dir/page.html").
std::string resolveURL(const std::string& base, const std::string& reference);

} // namespace qk
