#include "platform/graphics/TextPieces.h"

#include <algorithm>
#include <glib.h>

namespace qk::textpieces {

namespace {

bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::size_t bytesOf(std::string_view text, std::size_t count)
{
    const char* at = text.data();
    const char* end = at + text.size();
    for (std::size_t i = 0; i < count && at < end; ++i)
        at = g_utf8_next_char(at);
    return std::size_t(std::min(at, end) - text.data());
}

Change changeBetween(std::string_view before, std::string_view now)
{
    const std::size_t oldSize = before.size(), newSize = now.size();
    Change change;
    change.prefix = std::size_t(
        std::mismatch(before.begin(), before.begin() + std::ptrdiff_t(std::min(oldSize, newSize)), now.begin()).first
        - before.begin());
    while (change.prefix > 0 && change.prefix < newSize && continuesCharacter(now[change.prefix]))
        --change.prefix;
    while (change.suffix < std::min(oldSize, newSize) - change.prefix
        && before[oldSize - 1 - change.suffix] == now[newSize - 1 - change.suffix])
        ++change.suffix;
    while (change.suffix > 0 && continuesCharacter(now[newSize - change.suffix]))
        --change.suffix;
    return change;
}

Positions::Positions(std::string_view before, std::string_view now)
{
    Change change = changeBetween(before, now);
    m_prefix = std::size_t(g_utf8_strlen(now.data(), gssize(change.prefix)));
    m_suffix = std::size_t(g_utf8_strlen(now.data() + now.size() - change.suffix, gssize(change.suffix)));
    m_before = m_prefix + m_suffix
        + std::size_t(
            g_utf8_strlen(before.data() + change.prefix, gssize(before.size() - change.prefix - change.suffix)));
    m_now = m_prefix + m_suffix
        + std::size_t(g_utf8_strlen(now.data() + change.prefix, gssize(now.size() - change.prefix - change.suffix)));
}

std::size_t Positions::across(std::size_t index, std::size_t fromLength, std::size_t toLength) const
{
    if (index <= m_prefix)
        return index;
    return toLength - std::min(fromLength - std::min(index, fromLength), m_suffix);
}

std::size_t pieceHolding(const std::vector<std::size_t>& starts, std::size_t index)
{
    return std::size_t(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin()) - 1;
}

std::size_t pieceAcross(const std::vector<double>& edges, double at)
{
    // edges[i + 1] is where piece i ends.
    return std::size_t(std::upper_bound(edges.begin() + 1, edges.end() - 1, at) - (edges.begin() + 1));
}

} // namespace qk::textpieces
