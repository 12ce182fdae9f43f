#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>

// Where the city grid's tiles lie: three to a row, 80-point tiles, spread with the screen. The
// same places serve dragging, so a tile dropped on a place takes that place's index.
class CityGridLayout {
public:
    CityGridLayout(double screenWidth, double screenHeight);

    static constexpr double kTile = 80;
    static constexpr double kTop = 80;

    // The origin of the tile at `index` (rows past the third start again at the top).
    qk::Point home(int index) const;
    // The index whose place holds the point; none outside every place of the first `count`.
    std::optional<int> indexAt(qk::Point point, int count) const;

private:
    double m_left;
    double m_pitchX;
    double m_pitchY;
};
