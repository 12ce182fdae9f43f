/*
 * Stores a composed text as one string plus the byte where each run ends, so a run starts where
 * the one before it ended. The constructors add one bound, += shifts the bounds of what it
 * appends, and shown() walks the runs to convert the program's.
 */
#include "platform/graphics/Text.h"

#include "platform/graphics/ShownText.h"

namespace qk {

Text::Text(std::string text, Kind kind)
    : m_written(std::move(text))
{
    // An empty text gets no bound, so joining it never adds a run of no length.
    if (!m_written.empty())
        m_bounds.push_back({ m_written.size(), kind });
}

Text::Text(std::string text, std::string_view words)
    : m_written(std::move(text))
{
    if (!m_written.empty())
        m_bounds.push_back({ m_written.size(), Kind::Program, words });
}

// The views point into m_written, so the runs hold only while this text lives unchanged.
std::vector<Text::Run> Text::runs() const
{
    std::vector<Run> runs;
    std::size_t start = 0;
    for (const auto& bound : m_bounds) {
        runs.push_back({ std::string_view(m_written).substr(start, bound.end - start), bound.kind, bound.words });
        start = bound.end;
    }
    return runs;
}

std::string Text::shown() const
{
    if (m_bounds.size() == 1 && m_bounds.front().kind == Kind::User)
        return m_written;
    std::string out;
    for (const auto& run : runs())
        out += run.kind == Kind::User ? std::string(run.text) : shownText(run.text, run.words);
    return out;
}

bool Text::isUsers() const
{
    for (const auto& bound : m_bounds)
        if (bound.kind == Kind::Program)
            return false;
    return true;
}

Text& Text::operator+=(const Text& more)
{
    std::size_t offset = m_written.size();
    m_written += more.m_written;
    for (const auto& bound : more.m_bounds) {
        // Joining "ab" and "cd" of one kind and word list moves the last end from 2 to 4 instead
        // of adding a bound.
        if (!m_bounds.empty() && m_bounds.back().kind == bound.kind && m_bounds.back().words == bound.words)
            m_bounds.back().end = offset + bound.end;
        else
            m_bounds.push_back({ offset + bound.end, bound.kind, bound.words });
    }
    return *this;
}

Text joinedUserTexts(const std::vector<std::string>& parts, const Text& separator)
{
    Text joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += userText(parts[i]);
    }
    return joined;
}

} // namespace qk
