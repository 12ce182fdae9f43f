#pragma once

#include "platform/graphics/AttributedString.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/ParagraphsLayout.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace qk {

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    virtual void textViewDidEndEditing(TextView&) { }
    // Typing (a return is "\n") and deleting ask first; false keeps the text as it is.
    virtual bool shouldChangeTextInRange(TextView&, TextRange, const std::string& replacement) { return true; }
    virtual void textViewDidChange(TextView&) { }
    // A long change (a paste of many pages) is laid out while the loop goes on: its text's height
    // (textHeight()) comes after textViewDidChange, here. The caret is brought into sight after.
    virtual void textViewDidLayOutText(TextView&) { }
    // The delegate acts on each key (a passcode checked at its fourth digit): keys that come
    // together reach the view one at a time.
    virtual bool answersEachKey(const TextView&) const { return false; }
};

// Many lines of text, wrapped at the view's width, that scroll when they do not fit (unless
// scrolling is off). Editable text views take typing, the pointer and the keys like text fields; a
// return is a new line. Up and Down move the caret by a shown line, Home and End to the ends of its
// line. A finger's drag scrolls, also while editing; the mouse's drag over a text being edited
// selects instead of scrolling anything (the wheel still scrolls).
class TextView : public TextEditor<ScrollView> {
public:
    explicit TextView(const Rect& frame);
    ~TextView() override;

    static constexpr const char* textDidChangeNotification = "TextViewTextDidChangeNotification";
    // Between the bounds and the text on every side.
    static constexpr double textInset = 8;

    TextViewDelegate* textDelegate() const { return m_textDelegate; }
    // Also the scroll delegate; non-owning.
    void setDelegate(TextViewDelegate* delegate);

    const std::string& text() const { return m_document.text(); }
    // The caret goes to the end.
    void setText(Text text);
    // The insertion point, in characters from the start; the moving end of a selection.
    std::size_t caretPosition() const { return m_document.caret(); }
    void setCaretPosition(std::size_t position);
    // Shown while the text is still its characters; editing makes it plain text again.
    std::optional<AttributedString> attributedText() const;
    void setAttributedText(AttributedString text);
    // As written, whoever's words it holds.
    const std::string& placeholder() const { return m_placeholder.string(); }
    void setPlaceholder(Text placeholder);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    // The height of the text laid out at the view's width, without the insets (a line's for no
    // text): what a page that fits the view to its text asks, instead of laying the text out again.
    // While a long change is laid out, the height of the text before it.
    double textHeight() const { return m_textHeight; }
    // The caret's box in this view's coordinates (its content's), as tall as its line.
    Rect caretRect() const;
    // Scrolls this view, or the page around one that does not scroll, to show the caret: each
    // change and caret move does; a page whose room changed (the keyboard came) asks again.
    void showCaret();

    bool canBecomeFirstResponder() const override;
    void insertText(const std::string& text) override;
    bool answersEachKey() const override { return m_textDelegate && m_textDelegate->answersEachKey(*this); }
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;

    std::string className() const override { return "TextView"; }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void boundsSizeDidChange() override;
    bool panShouldBegin() const override { return !isSelecting(); }
    std::string dumpDetails() const override;
    bool changeText(TextRange range, const std::string& replacement, Edit edit) override;
    std::size_t caretIndexAt(Point point) const override;
    std::size_t characterIndexAt(Point point) const override;
    std::size_t caretOnNextLine(Key key) const override;
    void selectionDidChange() override;
    bool beginEditingAt(Point point) override;
    std::string pastable(std::string text) const override;

private:
    class Content;

    // Lays out what changed after a change of the text, its font or the view's width: a long
    // change beside the main loop, which lands in layoutLanded().
    void relayout();
    // The width the text wraps at: the view's, less the insets.
    double textWidth() const { return std::max(1.0, bounds().width() - 2 * textInset); }
    // The content as tall as the text laid out.
    void fitContent();
    void layoutLanded();
    // A long change is being laid out: the layout is still that of the text before.
    bool layingOut() const { return m_layout && m_layout->pending(); }
    // A caret position of the document in the text laid out, and back: while a long change is
    // laid out, the same place in the text before it (inside what changed, the change's end).
    std::size_t laidIndex(std::size_t index) const;
    std::size_t documentIndex(std::size_t laid) const;
    // The text as the content lays it out and draws it (unless it has attributes), and the caret's
    // box in content points. A paragraph (a long one a piece of lines) at a time: a key lays out
    // again only the lines near it. A long change being laid out is not waited for: until it lands
    // this is the text before it.
    const ParagraphsLayout& layout() const;
    // The layout at the view's width and font, made if need be, with whatever text it holds.
    ParagraphsLayout& madeLayout() const;
    // A point of the view in the layout's coordinates.
    Point layoutPoint(Point point) const;
    // The text with whose its runs are: an editable view's, or one typed into, is its user's.
    Text shownRuns() const;
    TextViewDelegate* m_textDelegate = nullptr;
    Text m_runs; // as set; the kinds of the text while it is unchanged
    mutable std::unique_ptr<ParagraphsLayout> m_layout;
    mutable bool m_layoutHasText = false; // false: the text changed since it was laid out
    double m_textHeight = 0;
    std::optional<AttributedString> m_attributed;
    Text m_placeholder;
    Font m_font = Font::systemFont(12);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_editable = true;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    std::shared_ptr<Content> m_content;
};

} // namespace qk
