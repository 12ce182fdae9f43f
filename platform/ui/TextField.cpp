#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <optional>

namespace qk {

namespace {

constexpr double kCaretWidth = 2;

} // namespace

bool keyboardAccepts(KeyboardType type, const std::string& text)
{
    switch (type) {
    case KeyboardType::NumberPad:
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    case KeyboardType::DecimalPad:
        return std::all_of(
            text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; });
    case KeyboardType::PhonePad:
        return std::all_of(text.begin(), text.end(),
            [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#'; });
    default:
        return true;
    }
}

std::optional<CaretEdit> caretEditFor(Key key, std::size_t caret, std::size_t length)
{
    switch (key) {
    case Key::Backspace:
        return caret > 0 ? CaretEdit { { caret - 1, 1 }, caret - 1 } : CaretEdit { {}, 0 };
    case Key::Delete:
        return caret < length ? CaretEdit { { caret, 1 }, caret } : CaretEdit { {}, caret };
    case Key::Left:
        return CaretEdit { {}, caret > 0 ? caret - 1 : 0 };
    case Key::Right:
        return CaretEdit { {}, std::min(caret + 1, length) };
    default:
        return std::nullopt;
    }
}

TextField::TextField()
    : TextField(Rect {})
{
}

TextField::TextField(const Rect& frame)
    : Control(frame)
{
}

TextField::~TextField() = default;

void TextField::setText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_caret = utf8::length(m_text);
    setNeedsDisplay();
}

void TextField::setCaretPosition(std::size_t position)
{
    position = std::min(position, utf8::length(m_text));
    if (position == m_caret)
        return;
    m_caret = position;
    setNeedsDisplay();
}

void TextField::setPlaceholder(Text placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    setNeedsDisplay();
}

bool TextField::canBecomeFirstResponder() const
{
    if (!isEnabled())
        return false;
    if (isFirstResponder())
        return true;
    return !m_delegate || m_delegate->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
}

void TextField::didBecomeFirstResponder()
{
    m_caret = utf8::length(m_text);
    Keyboard::shared().show(m_keyboardType, m_returnKeyType);
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(*this);
}

void TextField::didResignFirstResponder()
{
    Keyboard::shared().inputDidEnd();
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(*this);
}

bool TextField::replace(TextRange range, const std::string& replacement)
{
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    std::string before = utf8::substring(m_text, 0, range.location);
    std::string after = utf8::substring(m_text, range.location + range.length);
    m_text = before + replacement + after;
    // The delegate may have set the text itself while it was asked; the caret stays inside it.
    m_caret = std::min(range.location + utf8::length(replacement), utf8::length(m_text));
    setNeedsDisplay();
    NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
    return true;
}

void TextField::insertText(const std::string& text)
{
    if (!isFirstResponder())
        return;
    std::size_t newline = text.find('\n');
    std::string typed = text.substr(0, newline);
    if (!typed.empty() && keyboardAccepts(m_keyboardType, typed))
        replace({ m_caret, 0 }, typed);
    if (newline == std::string::npos)
        return;
    // A number pad has no return key: its done key ends editing instead.
    if (m_keyboardType == KeyboardType::NumberPad || m_keyboardType == KeyboardType::PhonePad
        || m_keyboardType == KeyboardType::DecimalPad) {
        Keyboard::shared().pressDone();
        return;
    }
    if (m_delegate)
        m_delegate->textFieldShouldReturn(*this);
}

void TextField::paste(const std::string& text)
{
    std::string line;
    for (char c : text)
        if (c != '\r')
            line += c == '\n' || c == '\t' ? ' ' : c;
    insertText(line);
}

void TextField::deleteBackward()
{
    if (!isFirstResponder() || m_caret == 0)
        return;
    replace({ m_caret - 1, 1 }, "");
}

bool TextField::keyDown(Key key)
{
    if (!isFirstResponder())
        return false;
    std::size_t length = utf8::length(m_text);
    if (auto edit = caretEditFor(key, m_caret, length)) {
        if (edit->removed.length > 0)
            replace(edit->removed, "");
        else
            setCaretPosition(edit->caret);
        return true;
    }
    switch (key) {
    case Key::Home:
    case Key::Up:
        setCaretPosition(0);
        return true;
    case Key::End:
    case Key::Down:
        setCaretPosition(length);
        return true;
    default:
        return false;
    }
}

void TextField::touchesEnded(const Touches& touches)
{
    bool enabled = isEnabled();
    bool wasEditing = isFirstResponder();
    Control::touchesEnded(touches);
    if (!enabled)
        return;
    if (!wasEditing) {
        becomeFirstResponder();
    } else if (!touches.empty()) {
        Rect box = textBox();
        Point at = touches.front().locationInView(this);
        setCaretPosition(TextLayout(userText(m_text), m_font).caretIndexAt({ at.x - textLeft(box), 0 }));
    }
}

Rect TextField::textBox() const
{
    double inset = m_borderStyle == TextBorderStyle::None ? 0 : 7;
    Text shown = m_text.empty() ? m_placeholder : userText(m_text);
    Size size = TextLayout::measure(shown.empty() ? Text("Ag") : shown, m_font);
    Rect rect = bounds();
    return { rect.x() + inset, rect.midY() - size.height / 2, rect.width() - 2 * inset, size.height };
}

double TextField::textLeft(const Rect& box) const
{
    double width = m_text.empty() ? 0 : TextLayout::measure(userText(m_text), m_font).width;
    if (isFirstResponder() && width > box.width() - kCaretWidth) {
        // A text longer than the field moves left while it is edited, far enough for the caret
        // to show at the field's right edge.
        double caret = TextLayout(userText(m_text), m_font).caretRect(m_caret).x();
        return box.x() - std::max(0.0, caret + kCaretWidth - box.width());
    }
    switch (m_alignment) {
    case TextAlignment::Center:
        return box.x() + (box.width() - width) / 2;
    case TextAlignment::Right:
        return box.maxX() - width;
    default:
        return box.x();
    }
}

void TextField::drawRect(GraphicsContext& context, const Rect& rect)
{
    switch (m_borderStyle) {
    case TextBorderStyle::None:
        break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
        context.setStrokeColor(Color::darkGray());
        context.strokeRect(rect.insetBy(0.5, 0.5));
        break;
    case TextBorderStyle::RoundedRect:
        context.setFillColor(Color::white());
        context.setStrokeColor(Color::rgb255(204, 204, 204));
        context.beginPath();
        context.addRoundedRect(rect.insetBy(0.5, 0.5), 5);
        context.fillAndStrokePath();
        break;
    }
    bool empty = m_text.empty();
    // What the user typed stays as typed; the placeholder is the program's.
    Text shown = empty ? m_placeholder : userText(m_text);
    Rect box = textBox();
    double left = textLeft(box);
    if (!shown.empty()) {
        context.setFillColor(empty ? Color::rgb255(199, 199, 205) : m_textColor);
        if (left < box.x()) {
            context.save();
            context.clipToRect(box);
            context.drawText(shown, { left, box.y(), box.maxX() - left, box.height() }, m_font, LineBreak::Clip,
                TextAlignment::Left);
            context.restore();
        } else {
            context.drawText(shown, box, m_font, LineBreak::Clip, m_alignment);
        }
    }
    if (isFirstResponder()) {
        double x = left + (empty ? 0 : TextLayout(userText(m_text), m_font).caretRect(m_caret).x());
        if (empty && m_alignment == TextAlignment::Right)
            x = box.maxX() - kCaretWidth;
        x = std::clamp(x, box.x(), std::max(box.x(), box.maxX() - kCaretWidth));
        context.setFillColor(Color::rgb255(0, 122, 255));
        context.fillRect({ x, box.y(), kCaretWidth, box.height() });
    }
}

std::string TextField::dumpDetails() const
{
    std::string out = "text=" + quoted(m_text);
    if (m_text.empty() && !m_placeholder.empty())
        out += " placeholder=" + quoted(m_placeholder.shown());
    if (isFirstResponder())
        out += " editing";
    // Only where it is not the end, so the usual dump stays short.
    if (isFirstResponder() && m_caret != utf8::length(m_text))
        out += " caret=" + std::to_string(m_caret);
    return out;
}

} // namespace qk
