#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace qk {

// The laid-out text, as tall as it needs to be, inside the scrolling bounds.
class TextView::Content : public View {
public:
    explicit Content(TextView& owner)
        : m_owner(owner)
    {
        setUserInteractionEnabled(false);
    }
    std::string className() const override { return "TextViewContent"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        bool empty = m_owner.m_text.empty();
        const std::string& shown = empty ? m_owner.m_placeholder : m_owner.m_text;
        Rect box = rect.insetBy(textInset, textInset);
        if (auto attributed = m_owner.attributedText(); attributed && !empty) {
            TextLayout::Options options;
            options.width = box.width();
            options.alignment = m_owner.m_alignment;
            const Color& color = m_owner.m_textColor;
            cairo_set_source_rgba(context.cairo(), color.r, color.g, color.b, color.a);
            TextLayout(*attributed, m_owner.m_font, options).draw(context.cairo(), box.origin);
        } else if (!shown.empty()) {
            context.setFillColor(empty ? Color::rgb255(199, 199, 205) : m_owner.m_textColor);
            context.drawText(shown, box, m_owner.m_font, LineBreak::WordWrap, m_owner.m_alignment);
        }
        if (m_owner.isFirstResponder()) {
            Size size = m_owner.m_text.empty()
                ? Size { 0, m_owner.m_font.lineHeight() }
                : TextLayout::measure(m_owner.m_text, m_owner.m_font, box.width(), LineBreak::WordWrap);
            double lineHeight = m_owner.m_font.lineHeight();
            context.setFillColor(Color::rgb255(0, 122, 255));
            context.fillRect({ box.x(), box.y() + std::max(0.0, size.height - lineHeight), 2, lineHeight });
        }
    }

private:
    TextView& m_owner;
};

TextView::TextView(const Rect& frame)
    : ScrollView(frame)
{
    setBackgroundColor(Color::white());
    setShowsHorizontalScrollIndicator(false);
    m_content = std::make_shared<Content>(*this);
    addSubview(m_content);
    relayout();
}

TextView::~TextView() = default;

void TextView::setDelegate(TextViewDelegate* delegate)
{
    m_textDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TextView::setText(std::string text)
{
    if (text == m_text && !m_attributed)
        return;
    m_text = std::move(text);
    m_attributed.reset();
    relayout();
}

std::optional<AttributedString> TextView::attributedText() const
{
    if (m_attributed && m_attributed->string() == m_text)
        return m_attributed;
    return std::nullopt;
}

void TextView::setAttributedText(AttributedString text)
{
    m_text = text.string();
    m_attributed = std::move(text);
    relayout();
}

void TextView::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    m_content->setNeedsDisplay();
}

void TextView::setFont(const Font& font)
{
    if (font == m_font)
        return;
    m_font = font;
    relayout();
}

void TextView::setTextColor(const Color& color)
{
    m_textColor = color;
    m_content->setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    m_content->setNeedsDisplay();
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    if (!editable)
        resignFirstResponder();
}

void TextView::relayout()
{
    double width = bounds().width();
    double textWidth = std::max(1.0, width - 2 * textInset);
    auto attributed = attributedText();
    Size size = m_text.empty() ? Size { 0, m_font.lineHeight() }
        : attributed           ? TextLayout::measure(*attributed, m_font, textWidth)
                               : TextLayout::measure(m_text, m_font, textWidth, LineBreak::WordWrap);
    double height = std::ceil(size.height) + 2 * textInset;
    setContentSize({ width, height });
    m_content->setFrame({ 0, 0, width, std::max(height, bounds().height()) });
    m_content->setNeedsDisplay();
}

void TextView::boundsSizeDidChange()
{
    ScrollView::boundsSizeDidChange();
    relayout();
}

bool TextView::canBecomeFirstResponder() const
{
    if (!m_editable)
        return false;
    if (isFirstResponder())
        return true;
    return !m_textDelegate || m_textDelegate->textViewShouldBeginEditing(const_cast<TextView&>(*this));
}

void TextView::didBecomeFirstResponder()
{
    Keyboard::shared().show(m_keyboardType, m_returnKeyType);
    m_content->setNeedsDisplay();
    if (m_textDelegate)
        m_textDelegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    Keyboard::shared().inputDidEnd();
    m_content->setNeedsDisplay();
    if (m_textDelegate)
        m_textDelegate->textViewDidEndEditing(*this);
}

void TextView::replace(TextRange range, const std::string& replacement)
{
    if (m_textDelegate && !m_textDelegate->shouldChangeTextInRange(*this, range, replacement))
        return;
    m_text = utf8::substring(m_text, 0, range.location) + replacement
        + utf8::substring(m_text, range.location + range.length);
    relayout();
    // The caret stays in sight at the end of the text.
    if (isScrollEnabled() && contentSize().height > bounds().height())
        setContentOffset({ 0, maximumContentOffset().y });
    NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
    if (m_textDelegate)
        m_textDelegate->textViewDidChange(*this);
}

void TextView::insertText(const std::string& text)
{
    if (!isFirstResponder() || text.empty() || !keyboardAccepts(m_keyboardType, text))
        return;
    replace({ utf8::length(m_text), 0 }, text);
}

void TextView::deleteBackward()
{
    std::size_t length = utf8::length(m_text);
    if (!isFirstResponder() || length == 0)
        return;
    replace({ length - 1, 1 }, "");
}

void TextView::touchesEnded(const Touches&)
{
    if (!isFirstResponder())
        becomeFirstResponder();
}

std::string TextView::dumpDetails() const
{
    std::string out = "text=\"" + m_text + "\"";
    if (isFirstResponder())
        out += " editing";
    return out;
}

} // namespace qk
