#include "platform/graphics/Font.h"

#include "platform/graphics/TextLayout.h"

#include <cstdio>

namespace qk {

namespace {

// One family for every name: the application's texts are Chinese first, and a Latin-only face
// would hand most characters to fallback with different metrics.
constexpr const char* family = "Noto Sans CJK SC";

} // namespace

Font::Font(std::string name, double pointSize, bool bold)
    : m_name(std::move(name))
    , m_pointSize(pointSize)
    , m_bold(bold)
{
}

Font Font::systemFont(double pointSize)
{
    return Font("system", pointSize, false);
}
Font Font::boldSystemFont(double pointSize)
{
    return Font("bold system", pointSize, true);
}

Font Font::named(std::string_view name, double pointSize)
{
    if (name == "bold system")
        return boldSystemFont(pointSize);
    bool bold = name.ends_with("-Bold") || name.ends_with("-BoldMT");
    if (name == "Helvetica" || name == "Helvetica-Bold" || name == "Arial" || name == "Arial-BoldMT")
        return Font(std::string(name), pointSize, bold);
    return bold ? boldSystemFont(pointSize) : systemFont(pointSize);
}

Font Font::withSize(double pointSize) const
{
    return Font(m_name, pointSize, m_bold);
}

double Font::lineHeight() const
{
    return TextLayout::measure("国", *this).height;
}

std::string Font::pangoDescription() const
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%s %gpx", family, m_bold ? " Bold" : "", m_pointSize);
    return buffer;
}

} // namespace qk
