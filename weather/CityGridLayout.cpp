#include "weather/CityGridLayout.h"

CityGridLayout::CityGridLayout(double width, double height)
    : m_left(20 + (width - 320) / 5)
    , m_pitchX(100 + (width - 320) / 3)
    , m_pitchY(100 + (height - 568) / 3 + (height < 500 ? 20 : 0))
{
}

qk::Point CityGridLayout::home(int index) const
{
    int column = index % 3;
    int row = (index / 3) % 3;
    return { m_left + column * m_pitchX, kTop + row * m_pitchY };
}

std::optional<int> CityGridLayout::indexAt(qk::Point point, int count) const
{
    // Each place reaches half the gap beyond its tile on every side.
    double marginX = (m_pitchX - kTile) / 2;
    double marginY = (m_pitchY - kTile) / 2;
    for (int index = 0; index < count && index < 9; ++index) {
        qk::Point origin = home(index);
        qk::Rect place { origin.x - marginX, origin.y - marginY, m_pitchX, m_pitchY };
        if (place.contains(point))
            return index;
    }
    return std::nullopt;
}
