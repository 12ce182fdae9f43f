#include "platform/graphics/Color.h"

#include <cmath>
#include <cstdio>

namespace qk {

std::optional<Color> Color::fromHex(std::string_view text, double alpha)
{
    if (text.starts_with("#"))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    if (text.size() != 6)
        return std::nullopt;
    unsigned value = 0;
    for (char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + unsigned(digit);
    }
    return rgb255((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, alpha);
}

std::string Color::hex() const
{
    auto byte = [](double v) { return int(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255)); };
    char buffer[32];
    if (a >= 1)
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    else
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x/%.2g", byte(r), byte(g), byte(b), a);
    return buffer;
}

Color Color::interpolated(const Color& to, double t) const
{
    auto mix = [t](double from, double until) { return from + (until - from) * t; };
    return { mix(r, to.r), mix(g, to.g), mix(b, to.b), mix(a, to.a) };
}

} // namespace qk
