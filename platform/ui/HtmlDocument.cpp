#include "platform/ui/HtmlDocument.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <pango/pangocairo.h>

namespace qk {

namespace {

struct Style {
    TextAlignment alignment = TextAlignment::Left;
    bool pre = false;
};

std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

std::string escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A colour Pango understands ("#c73c16", "red"); anything else is dropped.
std::string safeColour(std::string colour)
{
    colour.erase(std::remove_if(
                     colour.begin(), colour.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
        colour.end());
    if (colour.empty() || colour.size() > 20)
        return {};
    for (std::size_t i = 0; i < colour.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(colour[i])) && !(i == 0 && colour[i] == '#'))
            return {};
    PangoColor probe;
    return pango_color_parse(&probe, colour.c_str()) ? colour : std::string {};
}

// The value of one property of a style attribute ("color: red; font-weight: bold").
std::string styleValue(const std::string& style, const std::string& property)
{
    std::string text = lower(style);
    std::size_t at = 0;
    while ((at = text.find(property, at)) != std::string::npos) {
        bool starts = at == 0 || text[at - 1] == ';' || std::isspace(static_cast<unsigned char>(text[at - 1]));
        std::size_t colon = text.find_first_not_of(" \t", at + property.size());
        if (starts && colon != std::string::npos && text[colon] == ':') {
            std::size_t end = text.find(';', colon);
            std::string value = style.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t") + 1);
            return value;
        }
        at += property.size();
    }
    return {};
}

constexpr std::size_t kDeepestStyle = 16;
// Pango lays out one paragraph, and one layout of many lines, in time that grows with the square
// of its size: a long run of text goes into blocks of about this many bytes, or lines, each laid
// out alone, cut at a line break where there is one and else at a blank.
constexpr std::size_t kBlockBytes = 4096;
constexpr std::size_t kBlockLines = 64;
constexpr std::size_t kLongestBlockBytes = 2 * kBlockBytes;

const double kHeadingSizes[] = { 32, 24, 19, 16, 13, 11 };
const double kFontSizes[] = { 10, 13, 16, 18, 24, 32, 48 };

class Builder {
public:
    explicit Builder(std::vector<HtmlDocument::Block>& blocks, std::string& title)
        : m_blocks(blocks)
        , m_title(title)
    {
    }

    void walk(xmlNode* node, Style style)
    {
        for (xmlNode* child = node; child; child = child->next)
            visit(child, style);
    }

    // Ends the block here when it has grown long, the next one following it without a gap: at
    // a line break (`atBreak`, which the cut takes the place of), else only once it is very long.
    // Never inside a link, whose bytes the block counts from its start.
    bool cutIfLong(const Style& style, bool atBreak)
    {
        if (m_inLink > 0 || style.pre)
            return false;
        bool longEnough = atBreak ? (m_plain.size() >= kBlockBytes || m_lines >= kBlockLines)
                                  : m_plain.size() >= kLongestBlockBytes;
        if (!longEnough)
            return false;
        flush(style, Gap::None);
        return true;
    }

    enum class Gap { Paragraph, None };

    void flush(const Style& style, Gap gap = Gap::Paragraph)
    {
        // Trailing blanks and line breaks make no line of their own.
        while (!m_plain.empty() && !m_markup.empty() && (m_plain.back() == ' ' || m_plain.back() == '\n')
            && m_markup.back() == m_plain.back()) {
            m_plain.pop_back();
            m_markup.pop_back();
        }
        bool blank = m_plain.find_first_not_of(" \n") == std::string::npos;
        if (blank)
            m_plain.clear();
        if (!m_plain.empty()) {
            HtmlDocument::Block block;
            block.markup = m_markup + closings();
            block.plain = m_plain;
            block.alignment = style.alignment;
            block.links = m_links;
            if (gap == Gap::None)
                block.spaceAfter = 0;
            m_blocks.push_back(std::move(block));
        }
        m_markup = reopenings();
        m_plain.clear();
        m_links.clear();
        m_lines = 0;
    }

private:
    void visit(xmlNode* node, Style style)
    {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            appendText(
                reinterpret_cast<const char*>(node->content ? node->content : reinterpret_cast<const xmlChar*>("")),
                style);
            return;
        }
        if (node->type != XML_ELEMENT_NODE)
            return;
        std::string name = lower(reinterpret_cast<const char*>(node->name));
        if (name == "script" || name == "style" || name == "noscript" || name == "iframe")
            return;
        if (name == "title") {
            for (xmlNode* child = node->children; child; child = child->next)
                if (child->content)
                    m_title += reinterpret_cast<const char*>(child->content);
            return;
        }
        if (name == "br") {
            if (!cutIfLong(style, true))
                appendRaw("\n", "\n");
            return;
        }
        if (name == "img") {
            flush(style);
            HtmlDocument::Block block;
            block.kind = HtmlDocument::Block::Kind::Image;
            block.imageSource = attribute(node, "src");
            block.alignment = style.alignment;
            block.imageSize
                = { std::atof(attribute(node, "width").c_str()), std::atof(attribute(node, "height").c_str()) };
            m_blocks.push_back(std::move(block));
            return;
        }
        if (name == "hr") {
            flush(style);
            HtmlDocument::Block block;
            block.kind = HtmlDocument::Block::Kind::Rule;
            m_blocks.push_back(std::move(block));
            return;
        }
        std::string align = lower(attribute(node, "align"));
        std::string textAlign = lower(styleValue(attribute(node, "style"), "text-align"));
        if (name == "center" || align == "center" || textAlign == "center")
            style.alignment = TextAlignment::Center;
        else if (align == "right" || textAlign == "right")
            style.alignment = TextAlignment::Right;
        if (name == "pre")
            style.pre = true;

        bool block = name == "p" || name == "div" || name == "li" || name == "tr" || name == "blockquote"
            || name == "center" || name == "pre" || name == "ul" || name == "ol" || name == "table" || name == "dt"
            || name == "dd" || name == "section" || name == "article" || name == "header" || name == "footer"
            || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
        if (block)
            flush(style);
        // Styles nested deeper than a reader can tell apart are left out: every block reopens the
        // styles around it, and hundreds of them around each of many blocks made the page's
        // markup grow with the square of its size.
        std::string open = m_open.size() < kDeepestStyle ? opening(name, node) : std::string {};
        bool opened = !open.empty();
        if (opened) {
            m_markup += open;
            m_open.push_back(open);
        }
        std::size_t linkStart = m_plain.size();
        if (name == "li")
            appendRaw("• ", "• ");
        bool link = name == "a";
        m_inLink += link;
        walk(node->children, style);
        m_inLink -= link;
        if (link && !attribute(node, "href").empty() && m_plain.size() > linkStart)
            m_links.push_back({ linkStart, m_plain.size(), attribute(node, "href") });
        if (opened) {
            m_markup += "</span>";
            m_open.pop_back();
        }
        if (block)
            flush(style);
    }

    std::string opening(const std::string& name, xmlNode* node)
    {
        std::string attributes;
        if (name == "b" || name == "strong")
            attributes = " weight=\"bold\"";
        else if (name == "i" || name == "em")
            attributes = " style=\"italic\"";
        else if (name == "u" || name == "ins")
            attributes = " underline=\"single\"";
        else if (name == "s" || name == "strike" || name == "del")
            attributes = " strikethrough=\"true\"";
        else if (name == "a" && !attribute(node, "href").empty())
            attributes = " foreground=\"#0000ee\" underline=\"single\"";
        else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
            attributes
                = " weight=\"bold\" size=\"" + std::to_string(int(kHeadingSizes[name[1] - '1'] * PANGO_SCALE)) + "\"";
        if (name == "font") {
            if (std::string colour = safeColour(attribute(node, "color")); !colour.empty())
                attributes += " foreground=\"" + colour + "\"";
            std::string size = attribute(node, "size");
            if (!size.empty()) {
                int level = std::atoi(size.c_str());
                if (size[0] == '+' || size[0] == '-')
                    level += 3;
                level = std::clamp(level, 1, 7);
                attributes += " size=\"" + std::to_string(int(kFontSizes[level - 1] * PANGO_SCALE)) + "\"";
            }
        }
        std::string style = attribute(node, "style");
        if (!style.empty()) {
            if (std::string colour = safeColour(styleValue(style, "color")); !colour.empty())
                attributes += " foreground=\"" + colour + "\"";
            if (lower(styleValue(style, "font-weight")) == "bold")
                attributes += " weight=\"bold\"";
            std::string size = styleValue(style, "font-size");
            if (double points = std::atof(size.c_str()); points > 0 && points < 200)
                attributes += " size=\"" + std::to_string(int(points * PANGO_SCALE)) + "\"";
        }
        return attributes.empty() ? std::string {} : "<span" + attributes + ">";
    }

    void appendText(std::string_view raw, const Style& style)
    {
        std::string text;
        for (char c : raw) {
            bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
            if (style.pre) {
                text += c == '\r' ? '\n' : c;
                continue;
            }
            if (!blank) {
                text += c;
                continue;
            }
            // Runs of blanks collapse into one, and none starts a line.
            bool atLineStart = (text.empty() && (m_plain.empty() || m_plain.back() == '\n' || m_plain.back() == ' '))
                || (!text.empty() && text.back() == ' ');
            if (atLineStart)
                continue;
            // A very long run of text is cut at a blank, which the cut takes the place of.
            if (m_plain.size() + text.size() >= kLongestBlockBytes && m_inLink == 0) {
                appendRaw(text, escape(text));
                text.clear();
                if (cutIfLong(style, false))
                    continue;
            }
            text += ' ';
        }
        appendRaw(text, escape(text));
    }

    void appendRaw(const std::string& plain, const std::string& markup)
    {
        m_plain += plain;
        m_markup += markup;
        m_lines += std::size_t(std::count(plain.begin(), plain.end(), '\n'));
    }

    std::string closings() const
    {
        std::string out;
        for (std::size_t i = 0; i < m_open.size(); ++i)
            out += "</span>";
        return out;
    }
    std::string reopenings() const
    {
        std::string out;
        for (auto& open : m_open)
            out += open;
        return out;
    }

    std::vector<HtmlDocument::Block>& m_blocks;
    std::string& m_title;
    std::string m_markup;
    std::string m_plain;
    std::vector<HtmlDocument::Link> m_links;
    std::vector<std::string> m_open;
    std::size_t m_lines = 0; // line breaks in the block so far
    int m_inLink = 0;
};

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

LayoutPtr layoutFor(const HtmlDocument::Block& block, double width)
{
    LayoutPtr layout(pango_layout_new(TextLayout::sharedContext()));
    PangoFontDescription* description
        = pango_font_description_from_string(Font::systemFont(HtmlDocument::baseFontSize).pangoDescription().c_str());
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    pango_layout_set_width(layout.get(), int(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(),
        block.alignment == TextAlignment::Center      ? PANGO_ALIGN_CENTER
            : block.alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                      : PANGO_ALIGN_LEFT);
    // The page's words are shown as the program shows its texts; the markup's tags and entities
    // are letters the filter leaves alone. Markup that Pango refuses (it should not happen) still
    // shows as plain text.
    std::string markup = shownText(block.markup);
    PangoAttrList* attributes = nullptr;
    char* text = nullptr;
    // Parsed once, as pango_layout_set_markup() would parse it again.
    if (!pango_parse_markup(markup.c_str(), -1, 0, &attributes, &text, nullptr, nullptr)) {
        pango_layout_set_text(layout.get(), shownText(block.plain).c_str(), -1);
    } else {
        pango_layout_set_text(layout.get(), text, -1);
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
        g_free(text);
    }
    TextLayout::boundUnbrokenRuns(layout.get());
    return layout;
}

// Browsers read a stray "</br>" as a line break, and pages written for them rely on it; the HTML
// parser drops an end tag it has no start for, so such breaks become "<br>" before parsing.
std::string withEndBreaksAsBreaks(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<' && i + 3 < html.size() && html[i + 1] == '/'
            && std::tolower(static_cast<unsigned char>(html[i + 2])) == 'b'
            && std::tolower(static_cast<unsigned char>(html[i + 3])) == 'r') {
            std::size_t j = i + 4;
            while (j < html.size() && std::isspace(static_cast<unsigned char>(html[j])))
                ++j;
            if (j < html.size() && html[j] == '>') {
                out += "<br>";
                i = j + 1;
                continue;
            }
        }
        out += html[i++];
    }
    return out;
}

// The HTML parser gives up on a page whose elements nest deeper than its limit (256), leaving it
// blank. Tags nested deeper than this are left out before parsing: their text stays, their
// styling goes.
constexpr int kDeepestTag = 200;

std::string withDeepTagsDropped(std::string_view html)
{
    static constexpr std::string_view kVoid[] = { "area", "base", "br", "col", "embed", "hr", "img", "input", "link",
        "meta", "param", "source", "track", "wbr" };
    // Elements whose end tag a page may leave out are not counted: unclosed, they would add up.
    static constexpr std::string_view kOptionalEnd[] = { "body", "caption", "colgroup", "dd", "dt", "head", "html",
        "li", "optgroup", "option", "p", "rp", "rt", "tbody", "td", "tfoot", "th", "thead", "tr" };
    std::string out;
    out.reserve(html.size());
    int depth = 0;
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            std::size_t next = html.find('<', i);
            next = next == std::string_view::npos ? html.size() : next;
            out.append(html.substr(i, next - i));
            i = next;
            continue;
        }
        // The tag's end, past quoted attribute values.
        std::size_t end = i + 1;
        char quote = 0;
        while (end < html.size() && (quote || html[end] != '>')) {
            if (quote && html[end] == quote)
                quote = 0;
            else if (!quote && (html[end] == '"' || html[end] == '\''))
                quote = html[end];
            ++end;
        }
        std::string_view tag = html.substr(i, std::min(end + 1, html.size()) - i);
        i = std::min(end + 1, html.size());
        bool closing = tag.size() > 1 && tag[1] == '/';
        std::size_t nameStart = closing ? 2 : 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd])))
            ++nameEnd;
        std::string name = lower(std::string(tag.substr(nameStart, nameEnd - nameStart)));
        bool element = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]));
        bool selfClosing = tag.size() > 2 && tag[tag.size() - 2] == '/';
        auto among
            = [&](const auto& names) { return std::find(std::begin(names), std::end(names), name) != std::end(names); };
        if (!element || selfClosing || among(kVoid) || among(kOptionalEnd)) {
            out.append(tag); // comments, doctypes, elements without content and uncounted ones
            continue;
        }
        if (!closing && (name == "script" || name == "style")) {
            // Their text is no markup: copied as it stands up to their end tag.
            std::size_t stop = i;
            while ((stop = html.find("</", stop)) != std::string_view::npos
                && lower(std::string(html.substr(stop + 2, name.size()))) != name)
                stop += 2;
            stop = stop == std::string_view::npos ? html.size() : stop;
            out.append(tag);
            out.append(html.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (closing) {
            if (depth <= kDeepestTag)
                out.append(tag);
            depth = std::max(0, depth - 1);
        } else {
            ++depth;
            if (depth <= kDeepestTag)
                out.append(tag);
        }
    }
    return out;
}

} // namespace

// A text block's layout and where each of its lines lies, so that a block draws only the lines
// that show. In points, relative to the block's frame.
struct HtmlDocument::LaidText {
    struct Line {
        PangoLayoutLine* line = nullptr; // of `layout`
        double top = 0, bottom = 0, baseline = 0, x = 0;
    };
    std::shared_ptr<PangoLayout> layout;
    double width = 0;
    std::uint64_t generation = 0; // of the shown-text filter
    std::vector<Line> lines;
};

// Enough for the blocks of a few screens of a long page.
constexpr std::size_t kLaidBlocksKept = 16;

const HtmlDocument::LaidText& HtmlDocument::laidOut(std::size_t index) const
{
    const Block& block = m_blocks[index];
    auto kept = std::find_if(m_laid.begin(), m_laid.end(), [&](const auto& each) {
        return each.first == index && each.second->width == block.frame.width()
            && each.second->generation == shownTextGeneration();
    });
    if (kept != m_laid.end()) {
        std::rotate(m_laid.begin(), kept, kept + 1);
        return *m_laid.front().second;
    }
    auto laid = std::make_shared<LaidText>();
    laid->layout = std::shared_ptr<PangoLayout>(layoutFor(block, block.frame.width()).release(), g_object_unref);
    laid->width = block.frame.width();
    laid->generation = shownTextGeneration();
    PangoLayoutIter* iter = pango_layout_get_iter(laid->layout.get());
    do {
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        laid->lines.push_back(
            { pango_layout_iter_get_line_readonly(iter), double(top) / PANGO_SCALE, double(bottom) / PANGO_SCALE,
                double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE, double(logical.x) / PANGO_SCALE });
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (m_laid.size() == kLaidBlocksKept)
        m_laid.pop_back();
    m_laid.insert(m_laid.begin(), { index, std::move(laid) });
    return *m_laid.front().second;
}

HtmlDocument HtmlDocument::parse(std::string_view source)
{
    HtmlDocument document;
    std::string html = withDeepTagsDropped(withEndBreaksAsBreaks(source));
    htmlDocPtr doc = htmlReadMemory(html.data(), int(html.size()), nullptr, "UTF-8",
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!doc)
        return document;
    Builder builder(document.m_blocks, document.m_title);
    Style style;
    builder.walk(xmlDocGetRootElement(doc), style);
    builder.flush(style);
    xmlFreeDoc(doc);
    document.m_title.erase(0, document.m_title.find_first_not_of(" \n\t\r"));
    document.m_title.erase(document.m_title.find_last_not_of(" \n\t\r") + 1);
    return document;
}

std::string HtmlDocument::plainText() const
{
    std::string out;
    for (auto& block : m_blocks) {
        if (block.kind == Block::Kind::Text)
            out += block.plain + "\n";
        else if (block.kind == Block::Kind::Image)
            out += "[" + block.imageSource + "]\n";
        else
            out += "----\n";
    }
    return out;
}

double HtmlDocument::layout(double width)
{
    m_width = width;
    double inner = std::max(1.0, width - 2 * margin);
    double y = margin;
    for (auto& block : m_blocks) {
        switch (block.kind) {
        case Block::Kind::Text: {
            auto layout = layoutFor(block, inner);
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout.get(), &w, &h);
            block.frame = { margin, y, inner, double(h) };
            break;
        }
        case Block::Kind::Image: {
            Size size = block.imageSize;
            Size natural = block.image ? block.image.size() : Size { 0, 0 };
            if (size.width <= 0 && size.height <= 0)
                size = natural;
            else if (size.width <= 0)
                size.width = natural.height > 0 ? natural.width * size.height / natural.height : size.height;
            else if (size.height <= 0)
                size.height = natural.width > 0 ? natural.height * size.width / natural.width : size.width;
            if (size.width > inner) {
                size.height *= inner / size.width;
                size.width = inner;
            }
            double x = block.alignment == TextAlignment::Center ? margin + (inner - size.width) / 2
                : block.alignment == TextAlignment::Right       ? margin + inner - size.width
                                                                : margin;
            block.frame = { x, y, size.width, size.height };
            break;
        }
        case Block::Kind::Rule:
            block.frame = { margin, y, inner, 1 };
            break;
        }
        y = block.frame.maxY() + block.spaceAfter;
    }
    return y + margin;
}

void HtmlDocument::draw(cairo_t* cr, const Rect& visible) const
{
    GraphicsContext context(cr);
    const Rect reach = visible.insetBy(0, -1);
    for (std::size_t index = 0; index < m_blocks.size(); ++index) {
        const Block& block = m_blocks[index];
        if (!block.frame.intersects(reach) && block.kind != Block::Kind::Rule)
            continue;
        switch (block.kind) {
        case Block::Kind::Text: {
            const LaidText& laid = laidOut(index);
            double top = reach.minY() - block.frame.y(), bottom = reach.maxY() - block.frame.y();
            auto line = std::partition_point(
                laid.lines.begin(), laid.lines.end(), [&](const LaidText::Line& each) { return each.bottom <= top; });
            cairo_save(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            // Each line where the whole layout would put it.
            for (; line != laid.lines.end() && line->top < bottom; ++line) {
                cairo_move_to(cr, block.frame.x() + line->x, block.frame.y() + line->baseline);
                pango_cairo_show_layout_line(cr, line->line);
            }
            cairo_restore(cr);
            break;
        }
        case Block::Kind::Image:
            if (block.image)
                context.drawImage(block.image, block.frame);
            else {
                context.setStrokeColor(Color::lightGray());
                context.strokeRect(block.frame.insetBy(0.5, 0.5));
            }
            break;
        case Block::Kind::Rule:
            context.setFillColor(Color::lightGray());
            context.fillRect(block.frame);
            break;
        }
    }
}

std::string HtmlDocument::linkAt(Point point) const
{
    for (std::size_t at = 0; at < m_blocks.size(); ++at) {
        const Block& block = m_blocks[at];
        if (block.kind != Block::Kind::Text || block.links.empty() || !block.frame.contains(point))
            continue;
        PangoLayout* layout = laidOut(at).layout.get();
        int index = 0, trailing = 0;
        if (!pango_layout_xy_to_index(layout, int((point.x - block.frame.x()) * PANGO_SCALE),
                int((point.y - block.frame.y()) * PANGO_SCALE), &index, &trailing))
            return {};
        for (auto& link : block.links)
            if (std::size_t(index) >= link.start && std::size_t(index) < link.end)
                return link.href;
    }
    return {};
}

std::string resolveURL(const std::string& base, const std::string& reference)
{
    if (reference.empty())
        return base;
    if (reference.find("://") != std::string::npos || reference.rfind("data:", 0) == 0)
        return reference;
    std::size_t scheme = base.find("://");
    if (scheme == std::string::npos)
        return reference;
    std::size_t pathStart = base.find('/', scheme + 3);
    std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
    if (reference.rfind("//", 0) == 0)
        return base.substr(0, scheme + 1) + reference;
    if (reference[0] == '/')
        return origin + reference;
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    path = path.substr(0, path.rfind('/') + 1);
    std::string joined = path + reference;
    // Fold "./" and "../" steps.
    std::vector<std::string> parts;
    std::size_t at = 1;
    while (at <= joined.size()) {
        std::size_t next = joined.find('/', at);
        std::string part = joined.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != ".")
            parts.push_back(part);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    std::string out;
    for (auto& part : parts)
        out += "/" + part;
    return origin + (out.empty() ? "/" : out);
}

} // namespace qk
