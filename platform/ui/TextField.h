#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/LineLayout.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextEditor.h"

#include <memory>
#include <string>

namespace qk {

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual void textFieldDidEndEditing(TextField&) { }
    // Typing and deleting ask first; false keeps the text as it is.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string& replacement) { return true; }
    // The return key; it is never inserted into the field.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    // The delegate acts on each key (it counts them): keys that come together reach the field one
    // at a time.
    virtual bool answersEachKey(const TextField&) const { return false; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// One line of editable text. A tap starts editing with the caret where it lands and brings up the
// keyboard stand-in; while editing, a tap moves the caret and a double tap selects a word. The mouse
// also selects: its drag along the text starts editing with what it passed over selected, and while
// editing its press moves the caret and its drag selects. A finger's drag leaves the field as it
// was. What the host types takes the place of the selection; the arrow keys, Home and End move the
// caret (with Shift, the selection's end). Every change posts textDidChangeNotification.
class TextField : public TextEditor<Control> {
public:
    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    static constexpr const char* textDidChangeNotification = "TextFieldTextDidChangeNotification";

    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    const std::string& text() const { return m_document.text(); }
    // Set by code: no delegate call, no notification; the caret goes to the end.
    void setText(std::string text);
    // The insertion point, in characters from the start; the moving end of a selection.
    std::size_t caretPosition() const { return m_document.caret(); }
    void setCaretPosition(std::size_t position);
    // As written, whoever's words it holds.
    const std::string& placeholder() const { return m_placeholder.string(); }
    void setPlaceholder(Text placeholder);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle style);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    bool isEditing() const { return isFirstResponder(); }

    bool canBecomeFirstResponder() const override;
    void insertText(const std::string& text) override;
    bool answersEachKey() const override { return m_delegate && m_delegate->answersEachKey(*this); }
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

    std::string className() const override { return "TextField"; }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

    bool changeText(TextRange range, const std::string& replacement, Edit edit) override;
    std::size_t caretIndexAt(Point point) const override;
    std::size_t characterIndexAt(Point point) const override;
    std::size_t caretOnNextLine(Key key) const override;
    void selectionDidChange() override;
    bool beginEditingAt(Point point) override;
    std::string pastable(std::string text) const override;

private:
    // The text on one line, as it is drawn while editing and as the mouse finds its characters; a
    // long one in pieces, of which a change lays out again only those it touches.
    const LineLayout& layout() const;
    // Where the text is drawn: the box inside the border, and the left edge of the text in it.
    Rect textBox() const;
    double textLeft(const Rect& box) const;
    // A text longer than the field moves left, no further than needed to show the caret.
    void keepCaretInSight();
    // The nearest scroll view around the field that scrolls shows it.
    void showInPage();

    TextFieldDelegate* m_delegate = nullptr;
    mutable std::unique_ptr<LineLayout> m_layout;
    mutable bool m_layoutHasText = false; // false: the text changed since it was laid out
    double m_scroll = 0; // how far the text has moved left
    Text m_placeholder;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
};

// Whether `text` may be typed into an input that shows `type`: a number pad has digits only.
bool keyboardAccepts(KeyboardType type, const std::string& text);

} // namespace qk
