#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qk {

// A straight (not premultiplied) RGBA colour with components from 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    // Components on the 0-255 scale the application's tables use.
    static Color rgb255(double red, double green, double blue, double alpha = 1)
    {
        return { red / 255, green / 255, blue / 255, alpha };
    }
    // "#eaeaea", "eaeaea" or "0xEAEAEA"; nothing for any other text.
    static std::optional<Color> fromHex(std::string_view text, double alpha = 1);

    static Color clear() { return { 0, 0, 0, 0 }; }
    static Color black() { return { 0, 0, 0, 1 }; }
    static Color white() { return { 1, 1, 1, 1 }; }
    static Color red() { return { 1, 0, 0, 1 }; }
    static Color green() { return { 0, 1, 0, 1 }; }
    static Color blue() { return { 0, 0, 1, 1 }; }
    static Color yellow() { return { 1, 1, 0, 1 }; }
    static Color gray() { return { 0.5, 0.5, 0.5, 1 }; }
    static Color lightGray() { return { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 }; }
    static Color darkGray() { return { 1.0 / 3, 1.0 / 3, 1.0 / 3, 1 }; }

    Color withAlpha(double alpha) const { return { r, g, b, alpha }; }
    bool isClear() const { return a <= 0; }
    // "#rrggbb" with "/alpha" appended when not opaque; for dumps and messages.
    std::string hex() const;
    Color interpolated(const Color& to, double t) const;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace qk
