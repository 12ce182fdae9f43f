#include "platform/graphics/AttributedString.h"

#include "platform/foundation/Strings.h"

#include <algorithm>

namespace qk {

AttributedString::AttributedString(Text text, TextAttributes attributes)
    : m_text(std::move(text))
    , m_length(utf8::length(m_text.string()))
{
    if (attributes.color || attributes.font)
        addAttributes(0, m_length, std::move(attributes));
}

void AttributedString::addAttributes(std::size_t location, std::size_t length, TextAttributes attributes)
{
    if (location >= m_length)
        return;
    length = std::min(length, m_length - location);
    if (length > 0)
        m_runs.push_back({ location, length, std::move(attributes) });
}

TextAttributes AttributedString::attributesAt(std::size_t index, const TextAttributes& base) const
{
    TextAttributes at = base;
    for (const auto& run : m_runs)
        if (index >= run.location && index < run.location + run.length) {
            if (run.attributes.color)
                at.color = run.attributes.color;
            if (run.attributes.font)
                at.font = run.attributes.font;
        }
    return at;
}

bool operator==(const AttributedString& a, const AttributedString& b)
{
    if (a.m_text != b.m_text || a.m_runs.size() != b.m_runs.size()
        || a.m_paragraph.lineSpacing != b.m_paragraph.lineSpacing
        || a.m_paragraph.lineHeightMultiple != b.m_paragraph.lineHeightMultiple)
        return false;
    for (std::size_t i = 0; i < a.m_runs.size(); ++i) {
        const auto &x = a.m_runs[i], &y = b.m_runs[i];
        if (x.location != y.location || x.length != y.length || x.attributes.color != y.attributes.color
            || x.attributes.font != y.attributes.font)
            return false;
    }
    return true;
}

} // namespace qk
