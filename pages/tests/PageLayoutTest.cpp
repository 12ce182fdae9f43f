#include "pages/PageLayout.h"

#include <gtest/gtest.h>

// Each device class has its row, agreeing with the screen of that class; a frame of the
// 320-point design placed on it stays inside the screen wherever it is kept.
TEST(PageLayout, EveryClassHasItsRowAndKeepsDesignFramesOnItsScreen)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(int(device));
        const PageLayout& row = PageLayout::of(device);
        EXPECT_EQ(row.device, device);
        EXPECT_EQ(row.screen, qk::Screen::pointSize(device));
        EXPECT_EQ(row.wide, row.width() > 320);
        EXPECT_EQ(row.shortScreen, row.height() < 568);
        const qk::Rect screen = row.bounds();
        // A right-hand button, a full-width row and a foot bar of the 320 x 568 design.
        const qk::Rect button { 274, 20, 40, 36 }, across { 5, 65, 310, 40 }, foot { 0, 523, 320, 45 };
        for (const qk::Rect& placed : { row.fromRight(button), row.across(across), row.fromBottom(foot),
                 row.filling({ 0, 58, 320, 510 }), row.centred(button) })
            EXPECT_EQ(screen.intersection(placed), placed) << placed.x() << "," << placed.y();
        EXPECT_EQ(row.fromRight(button).maxX(), screen.maxX() - 6);
        EXPECT_EQ(row.across(across).maxX(), screen.maxX() - 5);
        EXPECT_EQ(row.fromBottom(foot).maxY(), screen.maxY());
    }
}
