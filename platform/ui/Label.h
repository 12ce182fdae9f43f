#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace qk {

// A text in one font and colour, centred vertically in its bounds.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    // Its characters as written, whoever's they are.
    const std::string& text() const { return m_text.string(); }
    // The text with its runs, the program's and its user's.
    const Text& shownRuns() const { return m_text; }
    // Plain text: drops any attributed text.
    void setText(Text text);
    // A text with its own colour and font ranges and line spacing; text() reads its characters.
    const std::optional<AttributedString>& attributedText() const { return m_attributed; }
    void setAttributedText(AttributedString text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    LineBreak lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreak mode);
    const std::optional<Color>& shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<Color> color);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset);

    // Single-line labels measure the whole text; others wrap at the given width.
    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "Label"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    TextLayout::Options layoutOptions(double width) const;
    // The layout of the text, cut first to `showable` characters when it is longer.
    std::unique_ptr<TextLayout> makeLayout(
        const TextLayout::Options& options, std::optional<std::size_t> showable) const;
    std::optional<std::size_t> showableCharacters(const TextLayout::Options& options) const;

    Text m_text;
    std::optional<AttributedString> m_attributed;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    int m_lines = 1;
    LineBreak m_lineBreak = LineBreak::TruncateTail;
    std::optional<Color> m_shadowColor;
    Size m_shadowOffset { 0, -1 };
};

} // namespace qk
