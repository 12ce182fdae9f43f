#pragma once

#include <string>
#include <string_view>

namespace qk {

// A font by the names the application asks for ("system", "bold system", "Helvetica",
// "Helvetica-Bold", "Arial"), at a size in points. Every name maps to an installed face that
// covers Chinese, so captions never fall back to boxes.
class Font {
public:
    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    // Unknown names fall back to the system font; a "-Bold" suffix asks for the bold weight.
    static Font named(std::string_view name, double pointSize);

    Font() = default;

    const std::string& name() const { return m_name; }
    double pointSize() const { return m_pointSize; }
    bool isBold() const { return m_bold; }
    Font withSize(double pointSize) const;
    // The height of one line of text set in this font.
    double lineHeight() const;
    // A Pango font description text ("Noto Sans CJK SC Bold 17px") for the text layout.
    std::string pangoDescription() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(std::string name, double pointSize, bool bold);

    std::string m_name = "system";
    double m_pointSize = 17;
    bool m_bold = false;
};

} // namespace qk
