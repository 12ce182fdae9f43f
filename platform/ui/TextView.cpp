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
        Text shown = empty ? m_owner.m_placeholder : m_owner.shownRuns();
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
            Rect caret = m_owner.caretRect();
            context.setFillColor(Color::rgb255(0, 122, 255));
            context.fillRect({ std::min(caret.x(), box.maxX() - 2), caret.y(), 2, caret.height() });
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

void TextView::setText(Text text)
{
    if (text == m_runs && text.string() == m_text && !m_attributed)
        return;
    m_text = text.string();
    m_runs = std::move(text);
    m_caret = utf8::length(m_text);
    m_attributed.reset();
    relayout();
}

void TextView::setCaretPosition(std::size_t position)
{
    position = std::min(position, utf8::length(m_text));
    if (position == m_caret)
        return;
    m_caret = position;
    m_content->setNeedsDisplay();
    showCaret();
}

std::unique_ptr<TextLayout> TextView::editingLayout() const
{
    TextLayout::Options options;
    options.width = std::max(1.0, bounds().width() - 2 * textInset);
    options.alignment = m_alignment;
    return std::make_unique<TextLayout>(shownRuns(), m_font, options);
}

Text TextView::shownRuns() const
{
    // What is being edited, or was typed, is its user's whatever the text it started from.
    if (m_editable || m_runs.string() != m_text)
        return userText(m_text);
    return m_runs;
}

Rect TextView::caretRect() const
{
    double lineHeight = m_font.lineHeight();
    if (m_text.empty()) {
        double x = m_alignment == TextAlignment::Left ? textInset
            : m_alignment == TextAlignment::Right     ? bounds().width() - textInset
                                                      : bounds().width() / 2;
        return { x, textInset, 0, lineHeight };
    }
    Rect caret = editingLayout()->caretRect(m_caret);
    return { caret.x() + textInset, caret.y() + textInset, 0, caret.height() > 0 ? caret.height() : lineHeight };
}

void TextView::showCaret()
{
    if (!isScrollEnabled() || contentSize().height <= bounds().height())
        return;
    // At the end of the text the whole bottom margin shows, as the content was measured.
    if (m_caret == utf8::length(m_text)) {
        setContentOffset({ contentOffset().x, maximumContentOffset().y });
        return;
    }
    Rect caret = caretRect();
    scrollRectToVisible({ 0, caret.y() - textInset, 1, caret.height() + 2 * textInset }, Animated::No);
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
    m_runs = text.text();
    m_caret = utf8::length(m_text);
    m_attributed = std::move(text);
    relayout();
}

void TextView::setPlaceholder(Text placeholder)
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
                               : TextLayout::measure(shownRuns(), m_font, textWidth, LineBreak::WordWrap);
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
    m_caret = utf8::length(m_text);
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
    m_caret = std::min(range.location + utf8::length(replacement), utf8::length(m_text));
    relayout();
    // The caret stays in sight.
    showCaret();
    NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
    if (m_textDelegate)
        m_textDelegate->textViewDidChange(*this);
}

void TextView::insertText(const std::string& text)
{
    if (!isFirstResponder() || text.empty() || !keyboardAccepts(m_keyboardType, text))
        return;
    replace({ m_caret, 0 }, text);
}

void TextView::deleteBackward()
{
    if (!isFirstResponder() || m_caret == 0)
        return;
    replace({ m_caret - 1, 1 }, "");
}

bool TextView::keyDown(Key key)
{
    if (!isFirstResponder())
        return false;
    std::u32string characters = utf8::decode(m_text);
    std::size_t length = characters.size();
    if (auto edit = caretEditFor(key, m_caret, length)) {
        if (edit->removed.length > 0)
            replace(edit->removed, "");
        else
            setCaretPosition(edit->caret);
        return true;
    }
    switch (key) {
    case Key::Home: {
        std::size_t start = m_caret;
        while (start > 0 && characters[start - 1] != U'\n')
            --start;
        setCaretPosition(start);
        return true;
    }
    case Key::End: {
        std::size_t end = m_caret;
        while (end < length && characters[end] != U'\n')
            ++end;
        setCaretPosition(end);
        return true;
    }
    case Key::Up:
    case Key::Down: {
        // To the shown line above or below, as near the caret's x as that line allows.
        if (m_text.empty())
            return true;
        auto layout = editingLayout();
        Rect caret = layout->caretRect(m_caret);
        double y = key == Key::Up ? caret.y() - caret.height() / 2 : caret.maxY() + caret.height() / 2;
        if (y < 0)
            setCaretPosition(0);
        else if (y > layout->size().height)
            setCaretPosition(length);
        else
            setCaretPosition(layout->caretIndexAt({ caret.x(), y }));
        return true;
    }
    default:
        return false;
    }
}

void TextView::touchesEnded(const Touches& touches)
{
    if (!isFirstResponder()) {
        becomeFirstResponder();
        return;
    }
    if (touches.empty() || m_text.empty())
        return;
    Point at = touches.front().locationInView(m_content.get());
    setCaretPosition(editingLayout()->caretIndexAt({ at.x - textInset, at.y - textInset }));
}

std::string TextView::dumpDetails() const
{
    std::string out = "text=" + quoted(shownRuns().shown());
    if (isFirstResponder())
        out += " editing";
    if (isFirstResponder() && m_caret != utf8::length(m_text))
        out += " caret=" + std::to_string(m_caret);
    return out;
}

} // namespace qk
