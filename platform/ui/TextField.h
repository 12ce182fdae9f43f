#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Keyboard.h"

#include <optional>
#include <string>

namespace qk {

// A range of characters (Unicode code points) in an input's text.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
};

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
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// One line of editable text. A tap starts editing with the caret at the end and brings up the
// keyboard stand-in; a tap while editing moves the caret there. What the host types goes in at
// the caret; the arrow keys, Home and End move it. Every change posts textDidChangeNotification.
class TextField : public Control {
public:
    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;

    static constexpr const char* textDidChangeNotification = "TextFieldTextDidChangeNotification";

    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    const std::string& text() const { return m_text; }
    // Set by code: no delegate call, no notification; the caret goes to the end.
    void setText(std::string text);
    // The insertion point, in characters from the start.
    std::size_t caretPosition() const { return m_caret; }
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
    // One line: pasted line breaks become spaces instead of pressing return.
    void paste(const std::string& text) override;
    void deleteBackward() override;
    bool keyDown(Key key) override;
    void touchesEnded(const Touches& touches) override;

    std::string className() const override { return "TextField"; }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    // True when the delegate let the change happen.
    bool replace(TextRange range, const std::string& replacement);
    // Where the text is drawn: the box inside the border, and the left edge of the text in it.
    Rect textBox() const;
    double textLeft(const Rect& box) const;

    TextFieldDelegate* m_delegate = nullptr;
    std::string m_text;
    std::size_t m_caret = 0;
    Text m_placeholder;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
};

// What a key that every text input takes alike does at the caret: Backspace and Delete remove
// the character before or after it, Left and Right move it by one. None for any other key.
struct CaretEdit {
    TextRange removed; // length 0: nothing is removed
    std::size_t caret = 0; // where the caret goes when nothing is removed
};
std::optional<CaretEdit> caretEditFor(Key key, std::size_t caret, std::size_t length);

// Whether `text` may be typed into an input that shows `type`: a number pad has digits only.
bool keyboardAccepts(KeyboardType type, const std::string& text);

} // namespace qk
