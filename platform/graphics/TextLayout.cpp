/*
 * Turns a text, a font and options into one Pango layout that answers for its size, its carets,
 * the character under a point and its drawing. Both constructors set text, font and attributes
 * first and call configure() last, because cutting lines past the limit needs everything that
 * decides where lines break. Callers speak in points and character indices, Pango in PANGO_SCALE
 * units and byte offsets, so the geometry methods convert both ways. Layouts made on one thread
 * share that thread's context. The static methods measure a text or bound how much of a long one
 * is worth laying out.
 */
#include "platform/graphics/TextLayout.h"

#include "platform/foundation/Strings.h"
#include "platform/graphics/AttributedString.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <pango/pangocairo.h>
#include <vector>

namespace qk {

namespace {

// Pango's objects are for one thread at a time: each thread that lays out text has its own.
thread_local PangoContext* threadContext = nullptr;
// Atomic because threads make and drop their contexts independently.
std::atomic<std::size_t> contextsAlive = 0;

} // namespace

PangoContext* TextLayout::sharedContext()
{
    if (threadContext)
        return threadContext;
    // A font map of its own for each context, so that threads do not share one through their
    // contexts. The context keeps a reference to the map, which is why ours can be dropped at
    // once.
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    threadContext = pango_font_map_create_context(fontMap);
    g_object_unref(fontMap);
    ++contextsAlive;
    // The count falls when the context itself goes, not when releaseSharedContext() lets go of it:
    // a layout still alive holds its own reference and keeps the context counted.
    g_object_weak_ref(
        G_OBJECT(threadContext), [](gpointer, GObject*) { --contextsAlive; }, nullptr);
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics and outlines, with the unrounded glyph positions set below, keep advances
    // fractional, so a line's width is not changed by snapping each glyph to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(threadContext, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(threadContext, FALSE);
    return threadContext;
}

std::size_t TextLayout::contextsInUse()
{
    return contextsAlive;
}

void TextLayout::releaseSharedContext()
{
    if (threadContext)
        g_object_unref(threadContext);
    // Cleared so that the next layout on this thread makes a new context instead of using a
    // released one.
    threadContext = nullptr;
}

namespace {

PangoFontDescription* descriptionFor(const Font& font)
{
    return pango_font_description_from_string(font.pangoDescription().c_str());
}

std::atomic<std::size_t> charactersLaidOutSoFar = 0;

} // namespace

std::size_t TextLayout::charactersLaidOut()
{
    return charactersLaidOutSoFar;
}

TextLayout::TextLayout(const Text& written, const Font& font, const Options& options)
    : m_layout(pango_layout_new(sharedContext()))
{
    std::string text = written.shown();
    pango_layout_set_text(m_layout, text.data(), int(text.size()));
    PangoFontDescription* description = descriptionFor(font);
    pango_layout_set_font_description(m_layout, description);
    pango_font_description_free(description);
    configure(text, options);
}

TextLayout::TextLayout(const AttributedString& text, const Font& font, const Options& options)
    : m_layout(pango_layout_new(sharedContext()))
{
    // The runs count characters, so a conversion that changes the length keeps the text as written.
    std::string plain = text.text().shown();
    if (utf8::length(plain) != text.length())
        plain = text.string();
    pango_layout_set_text(m_layout, plain.data(), int(plain.size()));
    PangoFontDescription* description = descriptionFor(font);
    pango_layout_set_font_description(m_layout, description);
    pango_font_description_free(description);

    // Pango counts bytes; the runs count characters.
    std::vector<std::size_t> byteAt;
    std::size_t offset = 0;
    for (const auto& character : utf8::characters(plain)) {
        byteAt.push_back(offset);
        offset += character.size();
    }
    // One entry more, for the text's end, so that a run ending there has a byte and a location
    // past it is held to it. "a妈b" gives 0, 1, 4, 5.
    byteAt.push_back(offset);
    auto bytes = [&](std::size_t character) { return guint(byteAt[std::min(character, byteAt.size() - 1)]); };
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        guint start = bytes(run.location), end = bytes(run.location + run.length);
        if (const auto& color = run.attributes.color) {
            // Pango's channels are 16 bits wide: 0.5 becomes 32768, and values outside 0 to 1 are
            // clamped first so that they cannot wrap around.
            auto channel = [](double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
            PangoAttribute* fg = pango_attr_foreground_new(channel(color->r), channel(color->g), channel(color->b));
            fg->start_index = start;
            fg->end_index = end;
            // Changing the list, unlike inserting into it, replaces an attribute of the same type
            // over these bytes, so where runs overlap the later one wins.
            pango_attr_list_change(list, fg);
            // Pango's foreground colour carries no opacity, so alpha goes in as an attribute of
            // its own over the same bytes.
            PangoAttribute* alpha = pango_attr_foreground_alpha_new(channel(color->a));
            alpha->start_index = start;
            alpha->end_index = end;
            pango_attr_list_change(list, alpha);
        }
        if (const auto& runFont = run.attributes.font) {
            PangoFontDescription* runDescription = descriptionFor(*runFont);
            PangoAttribute* attribute = pango_attr_font_desc_new(runDescription);
            pango_font_description_free(runDescription);
            attribute->start_index = start;
            attribute->end_index = end;
            pango_attr_list_change(list, attribute);
        }
    }
    const ParagraphStyle& paragraph = text.paragraphStyle();
    if (paragraph.lineHeightMultiple > 0) {
        PangoAttribute* height = pango_attr_line_height_new(paragraph.lineHeightMultiple);
        height->start_index = 0;
        height->end_index = guint(plain.size());
        pango_attr_list_insert(list, height);
    }
    pango_layout_set_attributes(m_layout, list);
    pango_attr_list_unref(list);
    if (paragraph.lineSpacing > 0)
        pango_layout_set_spacing(m_layout, int(paragraph.lineSpacing * PANGO_SCALE));
    // After the attributes are set: configure() may add cuts to a copy of the layout's list, and
    // setting attributes later would drop them.
    configure(plain, options);
}

// Width, wrapping, ellipsis and alignment are set before the line count is asked for, since that
// question makes Pango lay the text out. `text` must be the very string given to the layout,
// because the cut below takes Pango's byte offsets into it.
void TextLayout::configure(std::string_view text, const Options& options)
{
    charactersLaidOutSoFar.fetch_add(utf8::length(text), std::memory_order_relaxed);
    if (options.width) {
        boundUnbrokenRuns(m_layout);
        // Held at zero or more, as Pango reads a width of -1 as no wrapping at all.
        pango_layout_set_width(m_layout, int(std::max(0.0, *options.width) * PANGO_SCALE));
        switch (options.lineBreak) {
        case LineBreak::WordWrap:
            pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
            break;
        case LineBreak::CharWrap:
            pango_layout_set_wrap(m_layout, PANGO_WRAP_CHAR);
            break;
        // Clipped text wraps by characters too; with a line limit, what does not fit is dropped by
        // the cut at the end.
        case LineBreak::Clip:
            pango_layout_set_wrap(m_layout, PANGO_WRAP_CHAR);
            break;
        case LineBreak::TruncateHead:
            pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_START);
            break;
        case LineBreak::TruncateTail:
            pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
            break;
        case LineBreak::TruncateMiddle:
            pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_MIDDLE);
            break;
        }
        bool truncates = options.lineBreak == LineBreak::TruncateHead || options.lineBreak == LineBreak::TruncateTail
            || options.lineBreak == LineBreak::TruncateMiddle;
        if (truncates) {
            // Pango's line limit holds for each paragraph: three lines are asked for as -3, and
            // without a limit -1 leaves each paragraph one line.
            pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
            // A negative height counts lines: the last allowed line carries the ellipsis.
            pango_layout_set_height(m_layout, options.maxLines > 0 ? -options.maxLines : -1);
        }
    }
    switch (options.alignment) {
    case TextAlignment::Left:
        pango_layout_set_alignment(m_layout, PANGO_ALIGN_LEFT);
        break;
    case TextAlignment::Center:
        pango_layout_set_alignment(m_layout, PANGO_ALIGN_CENTER);
        break;
    case TextAlignment::Right:
        pango_layout_set_alignment(m_layout, PANGO_ALIGN_RIGHT);
        break;
    }
    // Applies to truncated texts as well: two paragraphs with a limit of two lines each can make
    // four lines, more than the limit for the whole text.
    if (options.maxLines > 0 && pango_layout_get_line_count(m_layout) > options.maxLines) {
        // Without ellipsis, lines past the limit are dropped: cut the text after the last line kept.
        PangoLayoutLine* last = pango_layout_get_line_readonly(m_layout, options.maxLines - 1);
        // Read before the text is replaced, which discards the lines. A line's length leaves out
        // the paragraph end after it, so the kept text does not finish with a break that would add
        // an empty line.
        int end = last->start_index + last->length;
        std::string kept(text.substr(0, std::size_t(end)));
        pango_layout_set_text(m_layout, kept.data(), int(kept.size()));
    }
}

TextLayout::~TextLayout()
{
    g_object_unref(m_layout);
}

Size TextLayout::size() const
{
    return roundedUp(unroundedSize());
}

Size TextLayout::unroundedSize() const
{
    PangoRectangle logical;
    // Negative stands for no limit on the lines shown, so Pango's own extents serve.
    if (m_shownLines < 0) {
        pango_layout_get_extents(m_layout, nullptr, &logical);
        return { double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE };
    }
    // As Pango measures a whole layout: the union of its lines' boxes.
    int left = 0, right = 0, bottom = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    for (int line = 0; line < m_shownLines; ++line) {
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        // Lines from 10 to 60 and from 5 to 40 make a width of 55. The first line sets both edges,
        // as starting from zero would count the empty margin of centred or right-aligned lines.
        left = line == 0 ? logical.x : std::min(left, logical.x);
        right = line == 0 ? logical.x + logical.width : std::max(right, logical.x + logical.width);
        int top = 0;
        // The bottom of the last line visited is the height, spacing above it included; with no
        // lines shown the size stays zero.
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        if (!pango_layout_iter_next_line(iter))
            break;
    }
    pango_layout_iter_free(iter);
    return { double(right - left) / PANGO_SCALE, double(bottom) / PANGO_SCALE };
}

// `line` counts from 0 and must be below Pango's own line count, which showLines() leaves as it
// was, so the start of the first hidden line can be asked for.
std::size_t TextLayout::lineStartByte(int line) const
{
    return std::size_t(pango_layout_get_line_readonly(m_layout, line)->start_index);
}

// Limits what the size, the line count, the range boxes and drawing take in, without laying
// anything out again. The hidden lines stay in the Pango layout, so the caret and hit methods
// still reach them.
void TextLayout::showLines(int count)
{
    m_shownLines = std::clamp(count, 0, pango_layout_get_line_count(m_layout));
}

// Of the first line, measured down from the layout's top.
double TextLayout::baseline() const
{
    return double(pango_layout_get_baseline(m_layout)) / PANGO_SCALE;
}

// 12.0004 rounds to 12 and stays 12, while 12.001 becomes 13.
Size TextLayout::roundedUp(Size size)
{
    // Rounded to 1/1000 first so that float noise never adds a whole point.
    return { std::ceil(std::round(size.width * 1000) / 1000), std::ceil(std::round(size.height * 1000) / 1000) };
}

int TextLayout::lineCount() const
{
    return m_shownLines < 0 ? pango_layout_get_line_count(m_layout) : m_shownLines;
}

// An index past the end stops at the terminating zero and gives the text's length in bytes. In
// "a妈b", index 2 gives byte 4.
int TextLayout::byteAt(std::size_t index) const
{
    const char* text = pango_layout_get_text(m_layout);
    const char* at = text;
    for (std::size_t i = 0; i < index && *at; ++i)
        at = g_utf8_next_char(at);
    return int(at - text);
}

Rect TextLayout::caretRect(std::size_t index) const
{
    PangoRectangle strong;
    // The strong cursor is where text of the paragraph's base direction would be inserted; the
    // weak one, which differs only where directions meet, is not asked for.
    pango_layout_get_cursor_pos(m_layout, byteAt(index), &strong, nullptr);
    return { double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE, 0, double(strong.height) / PANGO_SCALE };
}

std::size_t TextLayout::caretIndexAt(Point point) const
{
    std::size_t length = utf8::length(pango_layout_get_text(m_layout));
    int trailing = 0;
    std::size_t index = characterIndexAt(point, &trailing);
    // `trailing` is zero when the point falls on the leading half of what it hits, and otherwise
    // the number of characters to step over, so the caret lands at the nearer edge. A hit on the
    // trailing half of character 4 gives 5.
    return std::min(length, index + std::size_t(std::max(0, trailing)));
}

std::size_t TextLayout::characterIndexAt(Point point) const
{
    return characterIndexAt(point, nullptr);
}

std::size_t TextLayout::characterIndexAt(Point point, int* trailing) const
{
    std::string_view text = pango_layout_get_text(m_layout);
    int byte = 0, after = 0;
    // A point outside the text is taken to the nearest line and position, so there is always an
    // index to return.
    pango_layout_xy_to_index(
        m_layout, int(std::lround(point.x * PANGO_SCALE)), int(std::lround(point.y * PANGO_SCALE)), &byte, &after);
    if (trailing)
        *trailing = after;
    // Counting the characters before the byte turns Pango's offset into an index: byte 4 of "a妈b"
    // gives 2.
    return utf8::length(text.substr(0, std::min(text.size(), std::size_t(std::max(0, byte)))));
}

std::vector<Rect> TextLayout::rangeRects(std::size_t start, std::size_t end) const
{
    std::vector<Rect> rects;
    if (start >= end)
        return rects;
    int from = byteAt(start), to = byteAt(end);
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    int lines = lineCount();
    do {
        // Counted for skipped lines too, and tested before the line is used, so the walk ends at
        // the last line shown.
        if (lines-- == 0)
            break;
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        // Goes to the loop's condition, which moves the iterator on. A line that only touches the
        // range at an end passes this test and is left out below, where its box has no width.
        if (line->start_index > to || line->start_index + line->length < from)
            continue;
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        int* ranges = nullptr;
        int count = 0;
        // The ends are held to the line because Pango stretches a range that goes beyond it to the
        // edge of the layout, which would make boxes wider than the text. One line can give
        // several ranges where text directions mix.
        pango_layout_line_get_x_ranges(
            line, std::max(from, line->start_index), std::min(to, line->start_index + line->length), &ranges, &count);
        for (int i = 0; i < count; ++i) {
            // Pango gives them in the layout's coordinates, the line's alignment included.
            double left = double(ranges[2 * i]) / PANGO_SCALE, right = double(ranges[2 * i + 1]) / PANGO_SCALE;
            if (right > left)
                rects.push_back({ left, double(top) / PANGO_SCALE, right - left, double(bottom - top) / PANGO_SCALE });
        }
        // Pango allocates the array anew for each line and leaves freeing it to the caller.
        g_free(ranges);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return rects;
}

void TextLayout::draw(cairo_t* cr, Point origin) const
{
    // Line by line, as Pango draws a layout, but only the lines that reach into the clip (a line's
    // height of room either side, for glyphs that reach past their line's box): a long text in a
    // tall view costs what shows of it, not all of its glyphs.
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    cairo_save(cr);
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    int lines = lineCount();
    do {
        if (lines-- == 0)
            break;
        int lineTop = 0, lineBottom = 0;
        pango_layout_iter_get_line_yrange(iter, &lineTop, &lineBottom);
        double height = double(lineBottom - lineTop) / PANGO_SCALE;
        if (origin.y + double(lineBottom) / PANGO_SCALE + height < top)
            continue;
        // Lines come from top to bottom, so once one is too far below the clip the rest are too. A
        // line from 100 to 120 is drawn when the clip's top is at most 140 and its bottom at least
        // 80.
        if (origin.y + double(lineTop) / PANGO_SCALE - height > bottom)
            break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double baseline = double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        // Pango draws a single line from its left end on the baseline, so the alignment's offset
        // has to be added here.
        cairo_move_to(cr, origin.x + double(logical.x) / PANGO_SCALE, origin.y + baseline);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_restore(cr);
}

Size TextLayout::measure(const Text& text, const Font& font)
{
    return TextLayout(text, font).size();
}

Size TextLayout::measure(const Text& text, const Font& font, double width, LineBreak lineBreak)
{
    Options options;
    options.width = width;
    // Truncating and clipping modes are measured as word wrap, so the answer is the height of the
    // whole text at this width, not of a shortened one.
    options.lineBreak = lineBreak == LineBreak::CharWrap ? LineBreak::CharWrap : LineBreak::WordWrap;
    return TextLayout(text, font, options).size();
}

Size TextLayout::measure(const AttributedString& text, const Font& font, double width)
{
    Options options;
    options.width = width;
    return TextLayout(text, font, options).size();
}

std::optional<std::size_t> TextLayout::showableCharacters(const Font& font, const Options& options)
{
    if (!options.width || options.maxLines <= 0)
        return std::nullopt;
    // Taking a tenth of the font size as the least advance makes this an upper estimate: size 10,
    // width 200 and 3 lines give 201 a line, 603 in all. The floor of 1 keeps the division from
    // zero, and the cap on the width keeps the result within an integer.
    double narrowest = std::max(font.pointSize(), 1.0) / 10;
    auto perLine = std::size_t(std::clamp(*options.width, 0.0, 1e6) / narrowest) + 1;
    return perLine * std::size_t(options.maxLines);
}

namespace {

// Ideographs and the full-width forms (the Chinese punctuation among them): a whole em in the CJK
// fonts, whatever the script of the text around them.
bool wholeEm(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011)
        || (c >= 0xFF01 && c <= 0xFF5E);
}

} // namespace

std::optional<std::size_t> TextLayout::showableCharacters(
    std::string_view text, const Font& font, const Options& options)
{
    auto uniform = showableCharacters(font, options);
    // The sharper count below reads from the front of the text, which says nothing about the
    // characters kept at the end when the head or the middle is truncated.
    if (!uniform || options.lineBreak == LineBreak::TruncateHead || options.lineBreak == LineBreak::TruncateMiddle)
        return uniform;
    const double size = std::max(font.pointSize(), 1.0);
    // Lines break early, never late: characters that would fill the lines packed edge to edge,
    // with a character more for each line, are more than can show.
    const double room = std::clamp(*options.width, 0.0, 1e6) * options.maxLines;
    double least = 0;
    std::size_t count = 0;
    // No more than the uniform count is ever kept, so no more is read of a text of megabytes.
    for (char32_t c : utf8::decode(utf8::substring(text, 0, *uniform))) {
        if (least > room)
            break;
        // Slightly under a full em, so the estimate errs towards too many characters. With size
        // 10, width 90 and one line, a long run of ideographs passes 90 at the eleventh, and the
        // extra one for the line makes 12, against a uniform count of 91.
        least += wholeEm(c) ? size * 0.9 : size / 10;
        ++count;
    }
    return std::min(*uniform, count + std::size_t(options.maxLines));
}

// `length` is the text's count in characters and `limit` must not exceed it, or the unsigned
// subtraction wraps around. In the middle mode each end gets half, rounded down: a limit of 7
// keeps 3 and 3.
std::string TextLayout::shownPart(std::string_view text, std::size_t length, std::size_t limit, LineBreak mode)
{
    switch (mode) {
    case LineBreak::TruncateHead:
        return utf8::substring(text, length - limit);
    case LineBreak::TruncateMiddle:
        return utf8::substring(text, 0, limit / 2) + utf8::substring(text, length - limit / 2);
    default:
        return utf8::substring(text, 0, limit);
    }
}

void TextLayout::boundUnbrokenRuns(PangoLayout* layout)
{
    const char* text = pango_layout_get_text(layout);
    auto bytes = std::strlen(text);
    auto characters = std::size_t(g_utf8_strlen(text, gssize(bytes)));
    // A text no longer than the limit cannot hold a longer run, so short texts skip the break
    // analysis.
    if (characters <= kLongestUnbrokenRun)
        return;
    // There is one position before each character and one after the last.
    std::vector<PangoLogAttr> breaks(characters + 1);
    pango_get_log_attrs(text, int(bytes), -1, pango_context_get_language(pango_layout_get_context(layout)),
        breaks.data(), int(breaks.size()));
    // Pieces start at a character (never inside a cluster) past the longest run without a break.
    std::vector<guint> cuts;
    std::size_t run = 0;
    const char* at = text;
    for (std::size_t i = 0; i < characters; ++i, at = g_utf8_next_char(at)) {
        // Entry i describes the position before character i, so a reset comes before that
        // character is counted. If the limit were 4, an unbroken text would be cut at characters
        // 4, 8 and 12; a cut due inside a cluster waits for the next caret position.
        if (breaks[i].is_line_break || breaks[i].is_mandatory_break) {
            run = 0;
        } else if (run >= kLongestUnbrokenRun && breaks[i].is_cursor_position) {
            cuts.push_back(guint(at - text));
            run = 0;
        }
        ++run;
    }
    if (cuts.empty())
        return;
    PangoAttrList* given = pango_layout_get_attributes(layout);
    // Copied because the layout owns the list it returns; the caller's colours and fonts stay in
    // the copy beside the cuts.
    PangoAttrList* list = given ? pango_attr_list_copy(given) : pango_attr_list_new();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        // An attribute that changes nothing but, like any change of attributes, starts a new item
        // of Pango's where it starts.
        PangoAttribute* piece = pango_attr_fallback_new(TRUE);
        piece->start_index = cuts[i];
        piece->end_index = i + 1 < cuts.size() ? cuts[i + 1] : PANGO_ATTR_INDEX_TO_TEXT_END;
        pango_attr_list_insert(list, piece);
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
}

// Fills each line with as many words as fit and joins the lines with line feeds. Runs of blanks
// count as one, since the empty words between them are skipped.
std::string TextLayout::wrapAtBlanks(std::string_view words, const Font& font, double width)
{
    std::string text, line;
    for (const auto& word : split(words, " ")) {
        if (word.empty())
            continue;
        std::string longer = line.empty() ? word : line + " " + word;
        // The first word of a line is taken unmeasured, so a word wider than `width` gets a line
        // to itself instead of leaving an empty line before it. Measuring passes the words through
        // the shown-text filter, so lines fit as displayed, while the returned text stays as
        // written.
        if (line.empty() || measure(longer, font).width <= width) {
            line = std::move(longer);
            continue;
        }
        text += (text.empty() ? "" : "\n") + line;
        line = word;
    }
    // The last line is still held when the words run out; blank or empty input leaves none, and
    // the result is empty.
    if (!line.empty())
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace qk
