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
