#include "weather/CityGridLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(CityGridLayout, ThreeToARowFromTheTop)
{
    CityGridLayout layout(320, 568);
    for (int index = 0; index < 9; ++index)
        EXPECT_EQ(layout.home(index), (qk::Point { 20.0 + 100 * (index % 3), 80.0 + 100 * ((index / 3) % 3) }))
            << index;
    // A short screen packs the rows closer; a wide one spreads the columns.
    EXPECT_NEAR(CityGridLayout(320, 480).home(3).y, 80 + 100 - 88.0 / 3 + 20, 1e-9);
    EXPECT_NEAR(CityGridLayout(414, 736).home(2).x, 20 + 94.0 / 5 + 2 * (100 + 94.0 / 3), 1e-9);
}

TEST(CityGridLayout, APointFindsThePlaceAroundIt)
{
    CityGridLayout layout(320, 568);
    struct Case {
        qk::Point point;
        int count;
        std::optional<int> index;
    };
    for (Case c : { Case { { 60, 120 }, 4, 0 }, Case { { 160, 120 }, 4, 1 }, Case { { 60, 220 }, 4, 3 },
             Case { { 160, 220 }, 4, std::nullopt }, Case { { 300, 350 }, 9, 8 },
             Case { { 300, 400 }, 9, std::nullopt }, Case { { 5, 60 }, 9, std::nullopt }, Case { { 10, 71 }, 9, 0 } }) {
        EXPECT_EQ(layout.indexAt(c.point, c.count), c.index) << c.point.x << "," << c.point.y;
    }
}

} // namespace
