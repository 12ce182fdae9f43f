#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qk {

// How a stretch of text looks; what is left unset comes from the view showing it.
struct TextAttributes {
    std::optional<Color> color;
    std::optional<Font> font;
};

// How the lines of a text sit: extra points between lines, and a factor on each line's natural
// height (0: the font's own).
struct ParagraphStyle {
    double lineSpacing = 0;
    double lineHeightMultiple = 0;
};

// A text with colour and font ranges and one paragraph style, for labels and text views.
// Ranges count Unicode code points, as the text's characters.
class AttributedString {
public:
    struct Run {
        std::size_t location = 0;
        std::size_t length = 0;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(Text text, TextAttributes attributes = {});

    const std::string& string() const { return m_text.string(); }
    // The characters with whose they are: the program's follow the script, the user's do not.
    const Text& text() const { return m_text; }
    std::size_t length() const { return m_length; }
    // Later ranges win where they overlap earlier ones. A range past the end is cut at the end.
    void addAttributes(std::size_t location, std::size_t length, TextAttributes attributes);
    const std::vector<Run>& runs() const { return m_runs; }
    const ParagraphStyle& paragraphStyle() const { return m_paragraph; }
    void setParagraphStyle(ParagraphStyle style) { m_paragraph = style; }

    // The colour and font at a character, over `base`.
    TextAttributes attributesAt(std::size_t index, const TextAttributes& base = {}) const;

    friend bool operator==(const AttributedString& a, const AttributedString& b);

private:
    Text m_text;
    std::size_t m_length = 0;
    std::vector<Run> m_runs;
    ParagraphStyle m_paragraph;
};

} // namespace qk
