/*
 * Shows and edits a single line of text, with the document, key handling and selection logic taken
 * from TextEditor. Edits reach changeText, which asks the delegate, alters the document, marks the
 * cached layout stale, scrolls the caret into sight and then posts the change. Caret moves come
 * back through selectionDidChange. Drawing while editing, hit testing and scrolling share one
 * lazily built layout and the same textBox and textLeft, so a click lands on the character that is
 * seen there. Whatever changes the text or the font must invalidate that layout before anything
 * measures it.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qk {

namespace {

constexpr double kCaretWidth = 2;

Color selectionColor()
{
    return Color::rgb255(179, 215, 255);
}

} // namespace

// Checks bytes, not characters: every byte of a non-ASCII UTF-8 character lies outside these sets,
// so the pads refuse it. Empty text passes for each type.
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

TextField::TextField()
    : TextField(Rect {})
{
}

TextField::TextField(const Rect& frame)
    : TextEditor<Control>(frame)
{
}

TextField::~TextField() = default;

void TextField::setText(std::string text)
{
    // Setting the same text again keeps the caret, the selection and the undo history, all of
    // which the document's setText would reset.
    if (text == m_document.text())
        return;
    m_document.setText(std::move(text));
    // Must come before keepCaretInSight, which measures the layout and would otherwise see the old
    // text.
    m_layoutHasText = false;
    keepCaretInSight();
    setNeedsDisplay();
}

void TextField::setCaretPosition(std::size_t position)
{
    // Takes the editor's moveCaret rather than the document's, so that selectionDidChange runs
    // when the caret really moves.
    moveCaret(position);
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
    // The layout gets its font when it is constructed, so it is dropped whole; for a new text,
    // clearing m_layoutHasText is enough.
    m_layout.reset();
    keepCaretInSight();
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
    // A field already being edited stays so without asking the delegate again.
    if (isFirstResponder())
        return true;
    return !m_delegate || m_delegate->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
}

void TextField::didBecomeFirstResponder()
{
    // Editing starts with the caret at the end; beginEditingAt then moves it to the pressed place.
    m_document.moveCaret(m_document.length());
    keepCaretInSight();
    Keyboard::shared().show(m_keyboardType, m_returnKeyType);
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(*this);
}

void TextField::didResignFirstResponder()
{
    // Undo reaches back only within one stretch of editing. To carry it over a pause, a copy from
    // history() has to be taken before this runs.
    m_document.forgetHistory();
    Keyboard::shared().inputDidEnd();
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(*this);
}

bool TextField::changeText(TextRange range, const std::string& replacement, Edit edit)
{
    // Asked before anything is touched: a refusal leaves text, caret and history as they were, and
    // the false return lets typeKeys and repeatBackspace fall back to one key at a time.
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    // The delegate may have set the text itself while it was asked; the edit applies to that.
    m_document.replace(range, replacement, edit);
    m_layoutHasText = false;
    keepCaretInSight();
    if (!isPressed())
        showInPage();
    setNeedsDisplay();
    // Posted last, so an observer finds the text, caret and scroll already up to date.
    NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
    return true;
}

void TextField::insertText(const std::string& text)
{
    if (!isFirstResponder())
        return;
    // Only the part before the first line feed is typed, and what follows it is dropped: "12\n34"
    // types "12" and then acts as return. A lone line feed types nothing and so leaves a selection
    // in place.
    std::size_t newline = text.find('\n');
    std::string typed = text.substr(0, newline);
    if (keyboardAccepts(m_keyboardType, typed))
        typeOverSelection(typed);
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

std::string TextField::pastable(std::string text) const
{
    // One line: each pasted line break (a carriage return, a line feed or the two together)
    // becomes a space instead of pressing return, as a tab does.
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The carriage return of a pair is skipped and its line feed gives the one space, so
        // "a\r\nb\tc" becomes "a b c".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    // Taken whole or not at all: on a number pad "12\n" turns into "12 " and is refused for its
    // space.
    return keyboardAccepts(m_keyboardType, line) ? line : std::string();
}

bool TextField::beginEditingAt(Point point)
{
    // Read before the field becomes first responder, since didBecomeFirstResponder moves the caret
    // to the end and may scroll the text away from under the point.
    std::size_t index = caretIndexAt(point);
    if (!becomeFirstResponder())
        return false;
    // The caret goes where the text stood under the pointer, which is not yet moved for editing.
    m_scroll = 0;
    // Does nothing further when the caret already stands at that index, so the scroll just set to
    // 0 is worked out again below in either case.
    moveCaret(index);
    keepCaretInSight();
    return true;
}

void TextField::touchesBegan(const Touches& touches)
{
    Control::touchesBegan(touches);
    if (isEnabled() && !touches.empty())
        pointerBegan(touches.front());
}

void TextField::touchesMoved(const Touches& touches)
{
    Control::touchesMoved(touches);
    // Once pointerCancelled has cleared the press, the rest of that drag ends here.
    if (touches.empty() || !isPressed())
        return;
    const Touch& touch = touches.front();
    if (touch.source == TouchSource::Mouse && !isSelecting() && !isFirstResponder()) {
        // The mouse's drag along the text starts editing where it was pressed and selects from
        // there; one across it is left to what scrolls the page.
        Point moved = touch.locationInView(this) - pressedAt();
        // A drag 5 across and 3 down starts selecting; 3 across and 5 down does not, nor does an
        // even one. The next move is measured from the press again, so the drag may still qualify
        // later.
        if (std::abs(moved.x) <= std::abs(moved.y))
            return;
        if (!beginEditingAt(pressedAt())) {
            pointerCancelled(); // refused: this drag asks no more
            return;
        }
        startSelecting();
    }
    pointerMoved(touch);
}

void TextField::touchesEnded(const Touches& touches)
{
    // Read before Control handles the touch, so a change of the enabled state made in there does
    // not alter how this touch ends.
    bool enabled = isEnabled();
    Control::touchesEnded(touches);
    if (!touches.empty() && enabled)
        pointerEnded(touches.front());
    else
        pointerCancelled();
}

void TextField::touchesCancelled(const Touches& touches)
{
    pointerCancelled();
    Control::touchesCancelled(touches);
}

std::size_t TextField::caretIndexAt(Point point) const
{
    // Takes the point from view to layout coordinates. With a single line its height does not
    // matter, so a press above or below the text still finds a place.
    return layout().caretIndexAt({ point.x - textLeft(textBox()), 0 });
}

std::size_t TextField::characterIndexAt(Point point) const
{
    return layout().characterIndexAt({ point.x - textLeft(textBox()), 0 });
}

std::size_t TextField::caretOnNextLine(Key key) const
{
    // One line: up and down go to its ends.
    return key == Key::Up ? 0 : m_document.length();
}

void TextField::selectionDidChange()
{
    keepCaretInSight();
    // A key that moves the caret shows the field where the page around it was scrolled away; what
    // the pointer does lies under it already.
    if (!isPressed())
        showInPage();
    setNeedsDisplay();
}

void TextField::showInPage()
{
    // Only the nearest enclosing scroll view that may scroll is moved; those further out stay
    // where they are.
    for (View* view = superview(); view; view = view->superview()) {
        if (auto* page = dynamic_cast<ScrollView*>(view); page && page->isScrollEnabled()) {
            page->scrollRectToVisible(convertRectTo(bounds(), page), Animated::No);
            return;
        }
    }
}

// Built on demand in two stages: a missing layout is made for the font, and a stale one gets the
// text again. The reference lasts until setFont drops the layout, so callers fetch it anew instead
// of keeping it.
const LineLayout& TextField::layout() const
{
    if (!m_layout) {
        m_layout = std::make_unique<LineLayout>(m_font);
        m_layoutHasText = false;
    }
    if (!m_layoutHasText) {
        m_layout->setText(userText(m_document.text()).shown());
        m_layoutHasText = true;
    }
    return *m_layout;
}

void TextField::keepCaretInSight()
{
    double width = m_document.text().empty() ? 0 : layout().size().width;
    // Room is held back for the caret, which would otherwise be cut off behind the last character.
    double room = textBox().width() - kCaretWidth;
    if (!isFirstResponder() || width <= room) {
        m_scroll = 0;
        return;
    }
    double caret = layout().caretRect(m_document.caret()).x();
    // Scrolls no further than needed. With a width of 300, a room of 98 and the caret at 250, a
    // scroll of 0 becomes 152, which puts the caret at the right edge; moving it to 200 then keeps
    // 152. The outer clamp stops at 202, so no gap opens after the text.
    m_scroll = std::clamp(std::clamp(m_scroll, caret - room, caret), 0.0, width - room);
}

Rect TextField::textBox() const
{
    double inset = m_borderStyle == TextBorderStyle::None ? 0 : 7;
    // An empty field takes its height from the placeholder or, without one, from sample letters,
    // so the caret has a height before anything is typed.
    Size size = !m_document.text().empty() ? layout().size()
        : m_placeholder.empty()            ? TextLayout::measure(Text("Ag"), m_font)
                                           : TextLayout::measure(m_placeholder, m_font);
    Rect rect = bounds();
    return { rect.x() + inset, rect.midY() - size.height / 2, rect.width() - 2 * inset, size.height };
}

double TextField::textLeft(const Rect& box) const
{
    double width = m_document.text().empty() ? 0 : layout().size().width;
    // The same test as in keepCaretInSight, and the two must agree: text too wide for the box
    // follows m_scroll and ignores the alignment. Without editing m_scroll is not read, so a value
    // left from before does no harm.
    if (isFirstResponder() && width > box.width() - kCaretWidth)
        return box.x() - m_scroll;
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
    bool empty = m_document.text().empty();
    Rect box = textBox();
    double left = textLeft(box);
    bool editing = isFirstResponder();
    if (empty && !m_placeholder.empty()) {
        // The placeholder is the program's words.
        context.setFillColor(Color::rgb255(199, 199, 205));
        context.drawText(m_placeholder, box, m_font, LineBreak::Clip, m_alignment);
    } else if (!empty && !editing) {
        // What the user typed stays as typed; of a long text, only what can show is laid out.
        context.setFillColor(m_textColor);
        const std::string& text = m_document.text();
        TextLayout::Options clipped { box.width(), LineBreak::Clip, m_alignment, 1 };
        // When there is no count, or it is not below the length, the whole text is drawn.
        auto showable = TextLayout::showableCharacters(text, m_font, clipped);
        context.drawText(showable && *showable < m_document.length()
                ? userText(TextLayout::shownPart(text, m_document.length(), *showable, LineBreak::Clip))
                : userText(text),
            box, m_font, LineBreak::Clip, m_alignment);
    } else if (!empty) {
        // While editing, the one layout the caret and the mouse use.
        context.save();
        // Scrolled text runs past the box on both sides and would otherwise paint over the border.
        context.clipToRect(box);
        TextRange selected = m_document.selection();
        context.setFillColor(selectionColor());
        // The selection is filled before the text is drawn, so the letters stay on top of it.
        for (const Rect& r : layout().rangeRects(selected.location, selected.end()))
            context.fillRect({ left + r.x(), box.y() + r.y(), r.width(), r.height() });
        context.setFillColor(m_textColor);
        context.drawText(layout(), { left, box.y() });
        context.restore();
    }
    if (editing && !m_document.hasSelection()) {
        double x = left + (empty ? 0 : layout().caretRect(m_document.caret()).x());
        // An empty right-aligned text starts at the box's right edge, so the caret is drawn one
        // caret width further in.
        if (empty && m_alignment == TextAlignment::Right)
            x = box.maxX() - kCaretWidth;
        // The inner max keeps the upper bound from falling below the lower one in a box narrower
        // than the caret, for which std::clamp is undefined.
        x = std::clamp(x, box.x(), std::max(box.x(), box.maxX() - kCaretWidth));
        context.setFillColor(Color::rgb255(0, 122, 255));
        context.fillRect({ x, box.y(), kCaretWidth, box.height() });
    }
}

std::string TextField::dumpDetails() const
{
    std::string out = "text=" + quoted(m_document.text());
    // Listed under the same condition as it is drawn: only while there is no text.
    if (m_document.text().empty() && !m_placeholder.empty())
        out += " placeholder=" + quoted(m_placeholder.shown());
    if (isFirstResponder())
        out += " editing" + editingDetails();
    return out;
}

} // namespace qk
