#include "calendar/MonthGridLayout.h"

#include <gtest/gtest.h>

using namespace MonthGrid;

TEST(MonthGridCalendar, DayCountsFollowTheGregorianLeapRule)
{
    struct Case {
        int year, month, days;
    } cases[] = { { 2015, 2, 28 }, { 2016, 2, 29 }, { 2000, 2, 29 }, { 1900, 2, 28 }, { 2100, 2, 28 }, { 2020, 4, 30 },
        { 2020, 11, 30 }, { 2020, 12, 31 }, { 2020, 7, 31 }, { 2020, 13, 31 } };
    for (const auto& c : cases)
        EXPECT_EQ(dayCountOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(MonthGridCalendar, RowsAndPlacesOfDaysForBothFirstWeekdays)
{
    struct Case {
        const char* what;
        int year, month;
        bool mondayFirst;
        int rows;
        int firstPosition; // of day 1
    } cases[] = {
        { "Feb 2015, 1st a Sunday, Sunday first", 2015, 2, false, 5, 0 },
        { "Feb 2015, Monday first: the 1st closes row 0, the last row stays empty", 2015, 2, true, 6, 6 },
        { "31 days from a Saturday, Sunday first", 2020, 8, false, 6, 6 },
        { "30 days from a Sunday, Monday first", 2020, 11, true, 6, 6 },
        { "May 2020 from a Friday, Sunday first", 2020, 5, false, 6, 5 },
        { "May 2020, Monday first", 2020, 5, true, 5, 4 },
        { "Feb 2021 from a Monday, Monday first: exactly four weeks", 2021, 2, true, 5, 0 },
    };
    for (const auto& c : cases) {
        int first = firstWeekdayIndex(c.year, c.month);
        int days = dayCountOfMonth(c.year, c.month);
        EXPECT_EQ(rowCount(first, days, c.mondayFirst), c.rows) << c.what;
        EXPECT_EQ(positionOfDay(first, 1, c.mondayFirst), c.firstPosition) << c.what;
        // Days run on cell by cell and never leave the rows the month has.
        for (int day = 2; day <= days; ++day)
            EXPECT_EQ(positionOfDay(first, day, c.mondayFirst), positionOfDay(first, 1, c.mondayFirst) + day - 1);
        EXPECT_LT(positionOfDay(first, days, c.mondayFirst), 7 * c.rows) << c.what;
    }
}

TEST(MonthGridTouches, TapsMapToTheDayUnderThemOrToNothing)
{
    const std::vector<int> five(5, 66), six(6, 66);
    const double fw = 320, cw = fw / 7;
    auto at = [&](int row, int column) { return qk::Point { column * cw + 5, 105.0 + row * 66 + 10 }; };
    struct Case {
        const char* what;
        qk::Point point;
        const std::vector<int>* rows;
        int firstWeekday, dayCount;
        bool mondayFirst;
        std::optional<int> day;
    } cases[] = {
        { "Monday first, 1st a Sunday: row 0 column 6", at(0, 6), &six, 0, 30, true, 1 },
        { "Monday first, 1st a Sunday: row 0 column 5 is empty", at(0, 5), &six, 0, 30, true, std::nullopt },
        { "Sunday first, F = 3: column 2 is day 0", at(0, 2), &five, 3, 31, false, std::nullopt },
        { "Sunday first, F = 3: column 3 is the 1st", at(0, 3), &five, 3, 31, false, 1 },
        { "Sunday first, last day", at(4, 5), &five, 3, 31, false, 31 },
        { "Sunday first, past the last day", at(4, 6), &five, 3, 31, false, std::nullopt },
        { "below the last row", { 100, 105 + 5 * 66 + 1 }, &five, 0, 28, false, std::nullopt },
        { "Monday first, F = 5", at(0, 4), &five, 5, 31, true, 1 },
        { "a row's bottom edge belongs to the next row", { 5, 105 + 66 }, &five, 0, 28, false, 8 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayAtPoint(c.point, fw, *c.rows, c.firstWeekday, c.dayCount, c.mondayFirst), c.day) << c.what;
}

TEST(MonthGridTouches, HeaderTapsTurnMonthsOrOpenThePicker)
{
    struct Case {
        qk::Point point;
        TapTarget target;
    } cases[] = {
        { { 56, 42 }, TapTarget::PreviousMonth },
        { { 60, 40 }, TapTarget::Picker },
        { { 269, 40 }, TapTarget::NextMonth },
        { { 268, 40 }, TapTarget::Picker },
        { { 160, 62 }, TapTarget::Picker },
        { { 30, 50 }, TapTarget::None },
        { { 160, 80 }, TapTarget::None },
        { { 160, 105 }, TapTarget::None },
        { { 160, 106 }, TapTarget::Day },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tapTarget(c.point, 320), c.target) << qk::toString(c.point);
}

TEST(MonthGridTouches, SwipesActBeyondFortyPoints)
{
    struct Case {
        const char* what;
        qk::Point to;
        int step;
        bool consumed, dismiss;
    } cases[] = {
        { "41 left", { 59, 100 }, 1, true, false },
        { "exactly 40 left", { 60, 100 }, 0, false, false },
        { "41 right", { 141, 100 }, -1, true, false },
        { "41 up", { 100, 59 }, 0, true, false },
        { "41 down", { 100, 141 }, 0, true, true },
        { "diagonal left and down", { 59, 141 }, 1, true, true },
    };
    for (const auto& c : cases) {
        auto result = swipe({ 100, 100 }, c.to);
        EXPECT_EQ(result.monthStep, c.step) << c.what;
        EXPECT_EQ(result.consumed, c.consumed) << c.what;
        EXPECT_EQ(result.dismissHint, c.dismiss) << c.what;
    }
}

TEST(MonthGridTouches, DayPageKeyPrefersTheSearchThenTheMark)
{
    EXPECT_EQ(dayPageKey("8", "YJX_V"), "YJX_8");
    EXPECT_EQ(dayPageKey("", "YJX_V"), "YJX_V");
    EXPECT_EQ(dayPageKey("", ""), "YJX_");
    EXPECT_EQ(dayPageKey("8", ""), "YJX_8");
}

TEST(MonthGridGeometry, EachDeviceClassHasItsRowsFontsAndBadges)
{
    struct Case {
        double width, height;
        Device device;
        int rowHeight;
        double cellTop, dayFont, lineFont;
        qk::Rect dotOfPosition8, badgeOfPosition8;
    } cases[] = {
        { 320, 480, Device::Phone35, 54, 100, 21, 11, { 320.0 / 7 + 22, 159, 3.5, 3.5 },
            { 320.0 / 7 + 1, 153, 12, 12 } },
        { 320, 568, Device::Phone4, 66, 112, 21, 11, { 320.0 / 7 + 22, 178, 3.5, 3.5 },
            { 320.0 / 7 + 1, 174, 12, 12 } },
        { 375, 667, Device::Phone47, 74, 112, 21, 11, { 375.0 / 7 + 26, 185, 3.5, 3.5 },
            { 375.0 / 7 + 3, 183, 14, 14 } },
        { 414, 736, Device::Phone55, 87, 112, 24, 12, { 414.0 / 7 + 29, 199, 3.5, 3.5 },
            { 414.0 / 7 + 3, 193, 14, 14 } },
    };
    for (const auto& c : cases) {
        Layout layout(c.width, c.height, c.width, 0, false);
        EXPECT_EQ(layout.device(), c.device) << c.width;
        EXPECT_EQ(layout.rowHeight(), c.rowHeight) << c.width;
        EXPECT_EQ(layout.cellTop(), c.cellTop) << c.width;
        EXPECT_EQ(layout.dayNumberFontSize(), c.dayFont) << c.width;
        EXPECT_EQ(layout.secondLineFontSize(), c.lineFont) << c.width;
        EXPECT_EQ(layout.memoDotFrame(8), c.dotOfPosition8) << c.width;
        EXPECT_EQ(layout.badgeFrame(8), c.badgeOfPosition8) << c.width;
    }
}

TEST(MonthGridGeometry, CompactModeOnlyOnShortScreensWithTheLayoutFlag)
{
    Layout shortFlagged(320, 480, 320, 2, false), shortPlain(320, 480, 320, 0, false),
        tallFlagged(320, 568, 320, 1, true);
    EXPECT_TRUE(shortFlagged.isCompact());
    EXPECT_EQ(shortFlagged.cellTop(), 105);
    EXPECT_EQ(shortFlagged.compactLift(), 5);
    EXPECT_FALSE(shortFlagged.showsGridLines()); // only flag 1 draws lines
    EXPECT_FALSE(shortPlain.isCompact());
    EXPECT_FALSE(tallFlagged.isCompact());
    EXPECT_TRUE(tallFlagged.showsGridLines());
    EXPECT_EQ(tallFlagged.dayNumberFontSize(), 24);
}

TEST(MonthGridGeometry, CellRowsAddUpTheirHeightsWhileBadgesKeepTheirOwnPitch)
{
    Layout layout(320, 568, 320, 0, false);
    std::vector<int> rows(6, 66);
    qk::Rect cell = layout.cellRect(5, 3, rows);
    EXPECT_EQ(cell, (qk::Rect { 3 * 320.0 / 7, 112 + 5 * 66, 320.0 / 7, 66 }));
    // On 4-inch screens the badge rows advance by 65 while cells advance by 66.
    EXPECT_EQ(layout.badgeFrame(35).y(), 115 + 5 * 65 - 6);
    auto circle = layout.circle(layout.cellRect(0, 0, rows));
    EXPECT_DOUBLE_EQ(circle.centre.x, (320.0 / 7 - 21) / 2 + 90.0 / 7 - 1);
    EXPECT_DOUBLE_EQ(circle.centre.y, 112 + 5 + 13.5);
    EXPECT_EQ(circle.radius, 15);
}
