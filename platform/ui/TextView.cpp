#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TextPieces.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <utility>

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
        const TextDocument& document = m_owner.m_document;
        bool empty = document.text().empty();
        bool editing = m_owner.isFirstResponder();
        Rect box = rect.insetBy(textInset, textInset);
        if (auto attributed = m_owner.attributedText(); attributed && !empty) {
            TextLayout::Options options;
            options.width = box.width();
            options.alignment = m_owner.m_alignment;
            const Color& color = m_owner.m_textColor;
            cairo_set_source_rgba(context.cairo(), color.r, color.g, color.b, color.a);
            TextLayout(*attributed, m_owner.m_font, options).draw(context.cairo(), box.origin);
        } else if (!empty) {
            // While a long change is laid out, the text before it, the selection and the caret
            // where they stand in it.
            const ParagraphsLayout& layout = m_owner.layout();
            if (editing) {
                TextRange selected = document.selection();
                context.setFillColor(Color::rgb255(179, 215, 255));
                // Only the lines near what shows: cairo places a shape on a grid of ±2^23
                // pixels, which a selection down a long text passes far from the part in sight.
                const Rect shown = context.clipBounds().insetBy(-1, -1);
                for (const Rect& r :
                    layout.rangeRects(m_owner.laidIndex(selected.location), m_owner.laidIndex(selected.end()))) {
                    Rect placed = Rect { box.x() + r.x(), box.y() + r.y(), r.width(), r.height() }.intersection(shown);
                    if (!placed.isEmpty())
                        context.fillRect(placed);
                }
            }
            context.setFillColor(m_owner.m_textColor);
            context.drawText(layout, box.origin);
        } else if (!m_owner.m_placeholder.empty()) {
            context.setFillColor(Color::rgb255(199, 199, 205));
            context.drawText(m_owner.m_placeholder, box, m_owner.m_font, LineBreak::WordWrap, m_owner.m_alignment);
        }
        if (editing && !document.hasSelection()) {
            Rect caret = m_owner.caretRect();
            context.setFillColor(Color::rgb255(0, 122, 255));
            context.fillRect({ std::min(caret.x(), box.maxX() - 2), caret.y(), 2, caret.height() });
        }
    }

private:
    TextView& m_owner;
};

TextView::TextView(const Rect& frame)
    : TextEditor<ScrollView>(frame)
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
    if (text == m_runs && text.string() == m_document.text() && !m_attributed)
        return;
    m_document.setText(text.string());
    m_runs = std::move(text);
    m_attributed.reset();
    relayout();
}

void TextView::setCaretPosition(std::size_t position)
{
    moveCaret(position);
}

ParagraphsLayout& TextView::madeLayout() const
{
    if (!m_layout) {
        TextLayout::Options options;
        options.width = textWidth();
        options.alignment = m_alignment;
        m_layout = std::make_unique<ParagraphsLayout>(m_font, options);
        m_layoutHasText = false;
    }
    return *m_layout;
}

const ParagraphsLayout& TextView::layout() const
{
    madeLayout();
    if (!m_layoutHasText) {
        m_layout->setText(shownRuns().shown());
        m_layoutHasText = true;
    }
    return *m_layout;
}

std::size_t TextView::laidIndex(std::size_t index) const
{
    if (!layingOut() || m_layout->text() == m_document.text())
        return index;
    return textpieces::Positions(m_layout->text(), shownRuns().shown()).toBefore(index);
}

std::size_t TextView::documentIndex(std::size_t laid) const
{
    if (!layingOut() || m_layout->text() == m_document.text())
        return laid;
    return textpieces::Positions(m_layout->text(), shownRuns().shown()).toNow(laid);
}

Text TextView::shownRuns() const
{
    // What is being edited, or was typed, is its user's whatever the text it started from.
    if (m_editable || m_runs.string() != m_document.text())
        return userText(m_document.text());
    return m_runs;
}

Rect TextView::caretRect() const
{
    double lineHeight = m_font.lineHeight();
    if (m_document.text().empty() || (layingOut() && m_layout->text().empty())) {
        double x = m_alignment == TextAlignment::Left ? textInset
            : m_alignment == TextAlignment::Right     ? bounds().width() - textInset
                                                      : bounds().width() / 2;
        return { x, textInset, 0, lineHeight };
    }
    Rect caret = layout().caretRect(laidIndex(m_document.caret()));
    return { caret.x() + textInset, caret.y() + textInset, 0, caret.height() > 0 ? caret.height() : lineHeight };
}

void TextView::showCaret()
{
    // While a long change is laid out, where the caret stands in the text shown.
    Rect caret = caretRect();
    Rect around { 0, caret.y() - textInset, 1, caret.height() + 2 * textInset };
    if (!isScrollEnabled()) {
        // Its page grows it with its text: the scroll view around it brings the caret in sight.
        for (View* view = superview(); view; view = view->superview()) {
            if (auto* page = dynamic_cast<ScrollView*>(view); page && page->isScrollEnabled()) {
                page->scrollRectToVisible(convertRectTo(around, page), Animated::No);
                return;
            }
        }
        return;
    }
    // At the end of the text the whole bottom margin shows, as the content was measured. A text
    // that got shorter takes the offset back with it, down to none where it all fits.
    if (m_document.caret() == m_document.length())
        setContentOffset({ contentOffset().x, maximumContentOffset().y });
    else
        scrollRectToVisible(around, Animated::No);
}

std::optional<AttributedString> TextView::attributedText() const
{
    if (m_attributed && m_attributed->string() == m_document.text())
        return m_attributed;
    return std::nullopt;
}

void TextView::setAttributedText(AttributedString text)
{
    m_document.setText(text.string());
    m_runs = text.text();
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
    m_layout.reset();
    relayout();
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    m_layout.reset();
    relayout();
    if (!editable)
        resignFirstResponder();
}

void TextView::relayout()
{
    // The paragraphs laid out stay while the font and the width do: a change of the text lays
    // out again only what it changed.
    // An empty text is drawn and measured without one; the layout of what it replaced (a long
    // paste taken back) would keep its memory until the next text.
    if (m_layout
        && (m_layout->options().width != textWidth() || m_layout->font() != m_font || m_document.text().empty()))
        m_layout.reset();
    m_layoutHasText = false;
    if (!m_document.text().empty() && !attributedText()) {
        // A long text is laid out beside the loop: what was laid out before stays drawn, and the
        // content as tall as it, until it lands. Keys that come meanwhile wait for it there.
        madeLayout().setTextBeside(shownRuns().shown(), [this] { layoutLanded(); });
        m_layoutHasText = true;
        if (layingOut()) {
            m_content->setNeedsDisplay();
            return;
        }
    }
    fitContent();
}

void TextView::fitContent()
{
    double width = bounds().width();
    auto attributed = attributedText();
    Size size = m_document.text().empty() ? Size { 0, m_font.lineHeight() }
        : attributed                      ? TextLayout::measure(*attributed, m_font, textWidth())
                                          : layout().size();
    m_textHeight = std::ceil(size.height);
    double height = m_textHeight + 2 * textInset;
    setContentSize({ width, height });
    m_content->setFrame({ 0, 0, width, std::max(height, bounds().height()) });
    m_content->setNeedsDisplay();
}

void TextView::layoutLanded()
{
    // Each text that lands shows whole, with the caret where it stands in it, though a later one
    // is on its way.
    fitContent();
    if (m_textDelegate)
        m_textDelegate->textViewDidLayOutText(*this);
    showCaret();
}

void TextView::boundsSizeDidChange()
{
    ScrollView::boundsSizeDidChange();
    // A change being laid out at this width lands in its own time: only the content's height follows.
    if (layingOut() && m_layout->options().width == textWidth()) {
        m_content->setFrame({ 0, 0, bounds().width(), std::max(contentSize().height, bounds().height()) });
        return;
    }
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
    m_document.moveCaret(m_document.length());
    Keyboard::shared().show(m_keyboardType, m_returnKeyType);
    m_content->setNeedsDisplay();
    if (m_textDelegate)
        m_textDelegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    m_document.forgetHistory();
    Keyboard::shared().inputDidEnd();
    m_content->setNeedsDisplay();
    if (m_textDelegate)
        m_textDelegate->textViewDidEndEditing(*this);
}

bool TextView::changeText(TextRange range, const std::string& replacement, Edit edit)
{
    if (m_textDelegate && !m_textDelegate->shouldChangeTextInRange(*this, range, replacement))
        return false;
    m_document.replace(range, replacement, edit);
    relayout();
    // The delegate may take the page, and this view with it, off the screen (a code's last digit).
    auto alive = weak_from_this().lock();
    NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
    if (m_textDelegate)
        m_textDelegate->textViewDidChange(*this);
    // The caret stays in sight, once the page around has fitted this view to its text.
    showCaret();
    return true;
}

void TextView::insertText(const std::string& text)
{
    if (keyboardAccepts(m_keyboardType, text))
        typeOverSelection(text);
}

std::string TextView::pastable(std::string text) const
{
    return keyboardAccepts(m_keyboardType, text) ? text : std::string();
}

bool TextView::beginEditingAt(Point point)
{
    std::size_t index = caretIndexAt(point);
    if (!becomeFirstResponder())
        return false;
    moveCaret(index);
    return true;
}

std::size_t TextView::caretOnNextLine(Key key) const
{
    // To the shown line above or below, as near the caret's x as that line allows.
    if (m_document.text().empty())
        return 0;
    Rect caret = layout().caretRect(laidIndex(m_document.caret()));
    double y = key == Key::Up ? caret.y() - caret.height() / 2 : caret.maxY() + caret.height() / 2;
    if (y < 0)
        return 0;
    if (y > layout().size().height)
        return m_document.length();
    return documentIndex(layout().caretIndexAt({ caret.x(), y }));
}

void TextView::selectionDidChange()
{
    m_content->setNeedsDisplay();
    // What the pointer selects lies under it: only keys and edits bring the caret into sight, so a
    // mouse's drag scrolls nothing.
    if (!isPressed())
        showCaret();
}

Point TextView::layoutPoint(Point point) const
{
    Point inContent = convertPointTo(point, m_content.get());
    return { inContent.x - textInset, inContent.y - textInset };
}

std::size_t TextView::caretIndexAt(Point point) const
{
    return documentIndex(layout().caretIndexAt(layoutPoint(point)));
}

std::size_t TextView::characterIndexAt(Point point) const
{
    return documentIndex(layout().characterIndexAt(layoutPoint(point)));
}

void TextView::touchesBegan(const Touches& touches)
{
    // A finger scrolls the text (or, when it does not scroll, the page around it); the mouse
    // selects in a text being edited.
    if (!touches.empty())
        pointerBegan(touches.front());
}

void TextView::touchesMoved(const Touches& touches)
{
    if (!touches.empty())
        pointerMoved(touches.front());
}

void TextView::touchesCancelled(const Touches&)
{
    pointerCancelled();
}

void TextView::touchesEnded(const Touches& touches)
{
    if (!touches.empty())
        pointerEnded(touches.front());
}

std::string TextView::dumpDetails() const
{
    std::string out = "text=" + quoted(shownRuns().shown());
    if (isFirstResponder())
        out += " editing" + editingDetails();
    return out;
}

} // namespace qk
