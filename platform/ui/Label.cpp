/*
 * Shows plain or attributed text in a view and measures it. The setters store a value and ask for
 * a redraw; drawRect and sizeThatFits turn the stored values into layout options, estimate how
 * many characters can show, and have makeLayout build a layout from no more text than needed.
 * m_text holds the plain characters even for an attributed text, so the checks for emptiness and
 * length look there. Layouts are not kept: each measuring or drawing builds its own.
 */
#include "platform/ui/Label.h"

#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ShownText.h"

#include <algorithm>
#include <cairo.h>

namespace qk {

namespace {

// Starts from the label's font, which also stands for runs without one. Too small a font merely
// makes the estimate of showable characters generous, while too large a one could cut text that
// would have fitted.
Font smallestFont(const Label& label)
{
    Font smallest = label.font();
    if (const auto& attributed = label.attributedText())
        for (const auto& run : attributed->runs())
            if (run.attributes.font && run.attributes.font->pointSize() < smallest.pointSize())
                smallest = *run.attributes.font;
    return smallest;
}

bool truncates(LineBreak mode)
{
    return mode == LineBreak::TruncateHead || mode == LineBreak::TruncateTail || mode == LineBreak::TruncateMiddle;
}

} // namespace

Label::Label()
    : Label(Rect {})
{
}

Label::Label(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::setText(Text text)
{
    // The same characters still count as a change when attributes are set, since setting plain
    // text has to drop them.
    if (text == m_text && !m_attributed)
        return;
    m_text = std::move(text);
    m_attributed.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(AttributedString text)
{
    if (m_attributed == text)
        return;
    // Copied out before `text` is moved from on the next line.
    m_text = text.text();
    m_attributed = std::move(text);
    setNeedsDisplay();
}

std::unique_ptr<TextLayout> Label::makeLayout(
    const TextLayout::Options& options, std::optional<std::size_t> showable) const
{
    // A text far longer than the label can show is cut before it is laid out, so that a title of
    // megabytes costs what one of a line does.
    std::size_t length = showable ? utf8::length(m_text.string()) : 0;
    bool cut = showable && length > *showable;
    if (m_attributed) {
        // The runs are placed by their distance from the start of the text. Cutting the head or
        // middle would shift what follows, so an attributed text in those modes is laid out in
        // full.
        bool keepsStart
            = options.lineBreak != LineBreak::TruncateHead && options.lineBreak != LineBreak::TruncateMiddle;
        if (!cut || !keepsStart)
            return std::make_unique<TextLayout>(*m_attributed, m_font, options);
        std::string shown = m_text.shown();
        AttributedString kept(
            shownAsIs(TextLayout::shownPart(shown, utf8::length(shown), *showable, options.lineBreak)));
        // Puts the attributes back on the shortened text: with 100 showable characters a run
        // starting at 0 is added again, and one starting at 120 is left out.
        for (const auto& run : m_attributed->runs())
            if (run.location < *showable)
                kept.addAttributes(run.location, run.length, run.attributes);
        // The paragraph style is no part of the runs and would otherwise be lost with the old
        // string.
        kept.setParagraphStyle(m_attributed->paragraphStyle());
        return std::make_unique<TextLayout>(kept, m_font, options);
    }
    if (!cut)
        return std::make_unique<TextLayout>(m_text, m_font, options);
    std::string shown = m_text.shown();
    return std::make_unique<TextLayout>(
        shownAsIs(TextLayout::shownPart(shown, utf8::length(shown), *showable, options.lineBreak)), m_font, options);
}

std::optional<std::size_t> Label::showableCharacters(const TextLayout::Options& options) const
{
    // Characters in a smaller font of an attributed text fit more to a line.
    return TextLayout::showableCharacters(m_text.string(), smallestFont(*this), options);
}

// Like the setters below, asks for a redraw only when the value really changes, so setting it
// again on each update costs no drawing.
void Label::setFont(const Font& font)
{
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    if (lines == m_lines)
        return;
    m_lines = lines;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreak mode)
{
    if (mode == m_lineBreak)
        return;
    m_lineBreak = mode;
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<Color> color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset)
{
    if (offset == m_shadowOffset)
        return;
    m_shadowOffset = offset;
    setNeedsDisplay();
}

TextLayout::Options Label::layoutOptions(double width) const
{
    TextLayout::Options options;
    options.width = width;
    options.alignment = m_alignment;
    options.maxLines = m_lines;
    options.lineBreak = m_lineBreak;
    // A single line has nowhere to wrap to, so the wrapping modes become a plain cut, which
    // drawRect handles apart.
    if (m_lines == 1 && (m_lineBreak == LineBreak::WordWrap || m_lineBreak == LineBreak::CharWrap))
        options.lineBreak = LineBreak::Clip;
    return options;
}

Size Label::sizeThatFits(Size size) const
{
    if (m_text.empty())
        return { 0, 0 };
    // One line is measured with default options, so the size offered plays no part.
    if (m_lines == 1)
        return makeLayout({}, std::nullopt)->size();
    // A width of zero or less means no limit, and a million points stands in for it.
    TextLayout::Options options = layoutOptions(size.width > 0 ? size.width : 1e6);
    // Truncating modes are measured as wrapped text, so the result has room for the lines; the
    // line count still limits it.
    options.lineBreak = m_lineBreak == LineBreak::CharWrap ? LineBreak::CharWrap : LineBreak::WordWrap;
    return makeLayout(options, showableCharacters(options))->size();
}

void Label::drawRect(GraphicsContext& context, const Rect& rect)
{
    if (m_text.empty())
        return;
    TextLayout::Options options = layoutOptions(rect.width());
    // Counted before the width is dropped below, because the estimate needs the width.
    auto showable = showableCharacters(options);
    if (m_lines == 1 && options.lineBreak == LineBreak::Clip) {
        // One line, cut at the edge rather than wrapped.
        options.width.reset();
    }
    if (m_lines == 0 && truncates(options.lineBreak)) {
        // Unbounded lines with a cut mark would be a single line; like a phone's label, a label
        // of any number of lines wraps and cuts only the last line its height holds. No line is
        // lower than the font's size, which bounds the text worth laying out.
        TextLayout::Options wrapped = options;
        wrapped.lineBreak = LineBreak::WordWrap;
        // One line more than could fit, so that overflow shows: height 50 and size 17 give 2 + 1 =
        // 3. The lower bound of 1 avoids dividing by zero, and the clamp keeps the value within an
        // int.
        wrapped.maxLines
            = int(std::clamp(rect.height() / std::max(smallestFont(*this).pointSize(), 1.0), 0.0, 1e4)) + 1;
        auto whole = makeLayout(wrapped, showableCharacters(wrapped));
        int lines = whole->lineCount();
        double height = whole->size().height;
        bool fits = height <= rect.height() + 0.5 || lines <= 1;
        // If those 3 lines measure 60 in a height of 50, 3 * 50 / 60 = 2.5 leaves 2 lines. The
        // added 0.01 keeps a quotient that should be whole from rounding down to one line less,
        // and at least one line is drawn however low the label is.
        options.maxLines = fits ? std::max(lines, 1) : std::max(1, int(lines * rect.height() / height + 0.01));
        // The line limit has changed, so the earlier estimate no longer applies.
        showable = showableCharacters(options);
    }
    auto made = makeLayout(options, showable);
    const TextLayout& layout = *made;
    Size size = layout.size();
    double x = rect.x();
    // A layout without a width has no edges to align to, so the line is placed here. Text wider
    // than the label gives a negative shift: 140 centred in 100 starts 20 points left of the
    // label.
    if (!options.width) {
        if (m_alignment == TextAlignment::Center)
            x += (rect.width() - size.width) / 2;
        else if (m_alignment == TextAlignment::Right)
            x += rect.width() - size.width;
    }
    Point origin { x, rect.y() + (rect.height() - size.height) / 2 };
    // The shadow is drawn first, from the same layout, so that the text covers it.
    if (m_shadowColor) {
        context.setFillColor(*m_shadowColor);
        cairo_set_source_rgba(context.cairo(), m_shadowColor->r, m_shadowColor->g, m_shadowColor->b, m_shadowColor->a);
        layout.draw(context.cairo(), { origin.x + m_shadowOffset.width, origin.y + m_shadowOffset.height });
    }
    // Needed after a shadow too, whose colour would otherwise still be the cairo source.
    cairo_set_source_rgba(context.cairo(), m_textColor.r, m_textColor.g, m_textColor.b, m_textColor.a);
    layout.draw(context.cairo(), origin);
}

std::string Label::dumpDetails() const
{
    return "text=" + quoted(m_text.shown());
}

} // namespace qk
