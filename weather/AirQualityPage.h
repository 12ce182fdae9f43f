#pragma once

#include <string>
#include <string_view>

// The bands of the air-quality page: the word, the advice in both scripts and where the pointer
// stands on the colour scale. The limits belong to the lower band (50, 100, 200, 300); a text
// that is no number counts 0.
struct AirQualityPageBand {
    std::string word;
    std::string advice;
    std::string adviceFT;
    double pointerX;
};

namespace AirQualityPage {

AirQualityPageBand band(std::string_view aqi);
// The pointer's centre on a screen `screenWidth` wide: 93 high on the wide phones, else 73; on
// system 7 and later half the extra width to the right and 20 further down.
struct PointerCentre {
    double x;
    double y;
};
PointerCentre pointerCentre(double pointerX, double screenWidth, bool widePhone, bool system7);

} // namespace AirQualityPage
