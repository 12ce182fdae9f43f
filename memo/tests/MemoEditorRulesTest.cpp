/*
 * Checks that the choices saved with a memo can be recovered from its stored columns, and pins the
 * numbers of the editor's layout. The rule tests send a MemoInput through BmemoRow::derive, turn
 * the columns back into a row with fromColumns and ask MemoEditorRules what was chosen; some alter
 * a column in between to reach the odd cases. The layout tests pass plain sizes, versions and
 * keyboard heights, so they need neither a sandbox nor a time zone.
 */
#include "memo/MemoEditorRules.h"
#include "engine/QKGlobalDateHelpers.h"
#include "memo/MemoEditorLayout.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

using MemoEditorLayout::DeviceLayout;
using MemoEditorLayout::KeyboardStep;

// A stored memo row saved with these choices, as the editor writes it.
QKGlobal::Row savedRow(qk::Date start, qk::Date end, ReminderOffset reminder, MemoCycle cycle = MemoCycle::Once)
{
    MemoInput input;
    // A fixed creation second, so that a row without a time of its own has a known start to fall
    // back on.
    input.createSecond = 1'779'000'000;
    input.start = start;
    input.end = end;
    input.reminder = reminder;
    input.cycle = cycle;
    input.title = "it's";
    input.pictures = { "a.jpg", "b.jpg" };
    input.records = { "r.caf" };
    return BmemoRow::derive(input).columns();
}

class MemoEditorRulesTest : public ::testing::Test {
protected:
    // The zone is fixed because the dates are built from local time: 9:00 then means the same
    // instant on whatever machine runs the tests.
    qk::SandboxGuard m_sandbox { qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" } };
};

TEST_F(MemoEditorRulesTest, AStoredRowOpensWithTheSpanAndReminderItWasSavedWith)
{
    auto start = QKGlobal::localDate(2026, 3, 1, 9, 0);
    auto end = QKGlobal::localDate(2026, 3, 3, 18, 0);
    auto memo = BmemoRow::fromColumns(savedRow(start, end, ReminderOffset::Minutes30, MemoCycle::Daily));
    ASSERT_TRUE(memo);
    EXPECT_EQ(MemoEditorRules::storedStart(*memo), start);
    EXPECT_EQ(MemoEditorRules::storedEnd(*memo), end);
    EXPECT_EQ(memo->cycle, MemoCycle::Daily);
    EXPECT_EQ(MemoEditorRules::reminderRowOf(*memo), ReminderOffset::Minutes30);

    // No time: the start is the creation second; no lastTimeSet: the end is the start.
    auto row = savedRow(start, start, ReminderOffset::AtStart);
    row[BmemoColumn::time] = "0";
    row[BmemoColumn::lastTimeSet] = "0";
    memo = BmemoRow::fromColumns(row);
    ASSERT_TRUE(memo);
    EXPECT_EQ(MemoEditorRules::storedStart(*memo), qk::Date(1'779'000'000));
    EXPECT_EQ(MemoEditorRules::storedEnd(*memo), MemoEditorRules::storedStart(*memo));

    // With one column missing, fromColumns gives no row at all instead of one with a gap.
    row.pop_back();
    EXPECT_FALSE(BmemoRow::fromColumns(row));
}

TEST_F(MemoEditorRulesTest, AnImportedEventStartsOnItsOwnMonthAndTime)
{
    // systemBmemo keeps months 1-12 and times in seconds; read as bmemo, the event would move a
    // month on.
    auto row = QKGlobal::Row(BmemoColumn::Count, "0");
    row[BmemoColumn::syear] = "2026";
    row[BmemoColumn::smonth] = "12";
    row[BmemoColumn::sdate] = "31";
    row[BmemoColumn::hour] = "23";
    // Minute 75 is cut to 59 and not carried over: carried, the start would be 00:15 on 1 January
    // 2027 instead of 23:59 on 31 December.
    row[BmemoColumn::minute] = "75";
    auto event = BmemoRow::fromColumns(row, BmemoRow::Table::SystemBmemo);
    ASSERT_TRUE(event);
    EXPECT_EQ(MemoEditorRules::importedEventStart(*event), QKGlobal::localDate(2026, 12, 31, 23, 59));

    // No month 13 exists. The row itself can still be read, so the caller has to check that the
    // start is there.
    row[BmemoColumn::smonth] = "13";
    event = BmemoRow::fromColumns(row, BmemoRow::Table::SystemBmemo);
    ASSERT_TRUE(event);
    EXPECT_FALSE(MemoEditorRules::importedEventStart(*event));
}

TEST_F(MemoEditorRulesTest, TheReminderRowComesBackFromTheStoredColumns)
{
    struct Case {
        const char* name;
        qk::Date start;
        ReminderOffset saved;
    };
    // The starts are chosen so that the lead crosses a boundary: 5 minutes before 00:02 is 23:57
    // of the day before, 1 day before 1 March is 28 February in 2026 but 29 February in 2028, and
    // 3 days before 2 January 2027 is 30 December 2026. The offset must come back the same each
    // time.
    const Case cases[] = {
        { "at the start", QKGlobal::localDate(2026, 5, 20, 9, 0), ReminderOffset::AtStart },
        { "none", QKGlobal::localDate(2026, 5, 20, 9, 0), ReminderOffset::None },
        { "1 minute", QKGlobal::localDate(2026, 5, 20, 9, 0), ReminderOffset::Minute1 },
        { "5 minutes over midnight", QKGlobal::localDate(2026, 5, 20, 0, 2), ReminderOffset::Minutes5 },
        { "30 minutes", QKGlobal::localDate(2026, 5, 20, 9, 10), ReminderOffset::Minutes30 },
        { "2 hours", QKGlobal::localDate(2026, 5, 20, 1, 0), ReminderOffset::Hours2 },
        { "1 day before 1 March (the end of February)", QKGlobal::localDate(2026, 3, 1, 9, 0), ReminderOffset::Day1 },
        { "1 day before 1 March of a leap year", QKGlobal::localDate(2028, 3, 1, 9, 0), ReminderOffset::Day1 },
        { "1 day in January", QKGlobal::localDate(2026, 1, 15, 9, 0), ReminderOffset::Day1 },
        { "3 days over the new year", QKGlobal::localDate(2027, 1, 2, 8, 0), ReminderOffset::Days3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = BmemoRow::fromColumns(savedRow(c.start, c.start, c.saved));
        ASSERT_TRUE(row);
        EXPECT_EQ(MemoEditorRules::reminderRowOf(*row), c.saved);
    }

    // A row saved without a reminder keeps its reminder columns apart from its start, yet reads
    // as none.
    auto row = BmemoRow::fromColumns(savedRow(QKGlobal::localDate(2026, 5, 20, 9, 0), {}, ReminderOffset::Day1));
    // Only the hour is overwritten in a row saved with a day's lead, so -1 there has to be enough
    // by itself to mean no reminder.
    row->hour = -1;
    EXPECT_EQ(MemoEditorRules::reminderRowOf(*row), ReminderOffset::None);
}

TEST_F(MemoEditorRulesTest, OnlyADailyRuleKeepsAnEndApartAndOnlyANewMemoWithNothingIsEmpty)
{
    auto start = QKGlobal::localDate(2026, 5, 20, 9, 0);
    auto end = QKGlobal::localDate(2026, 5, 22, 9, 0);
    // The daily rule gives back the end of 22 May, while the four other rules tried below give the
    // start of 20 May in its place.
    EXPECT_EQ(MemoEditorRules::endAfterRule(MemoCycle::Daily, start, end), end);
    for (auto rule : { MemoCycle::Once, MemoCycle::Weekly, MemoCycle::LunarYearly, MemoCycle::EveryNDays })
        EXPECT_EQ(MemoEditorRules::endAfterRule(rule, start, end), start);

    // One filled text or one count above zero is enough to make the memo not empty, so each is
    // tried alone.
    EXPECT_TRUE(MemoEditorRules::isEmptyMemo("", "", 0, 0));
    EXPECT_FALSE(MemoEditorRules::isEmptyMemo("t", "", 0, 0));
    EXPECT_FALSE(MemoEditorRules::isEmptyMemo("", "c", 0, 0));
    EXPECT_FALSE(MemoEditorRules::isEmptyMemo("", "", 1, 0));
    EXPECT_FALSE(MemoEditorRules::isEmptyMemo("", "", 0, 1));

    // A line break inside the name is dropped wherever it falls, and a name without one is
    // unchanged.
    EXPECT_EQ(MemoEditorRules::categoryName("学\n习"), "学习");
    EXPECT_EQ(MemoEditorRules::categoryName("购物"), "购物");
    EXPECT_EQ(MemoEditorRules::categoryName("ab\nc"), "abc");
}

TEST(MemoEditorLayout, FramesOfEachDeviceClass)
{
    // At 414 by 736 the scroll area is 98 points shorter than the screen, 638, and the shift is
    // half the width beyond 320: (414 - 320) / 2 = 47. The tall layout loses the same 98: 568 - 98
    // = 470.
    auto wide = MemoEditorLayout::frames(DeviceLayout::Wide, 414, 736);
    EXPECT_EQ(wide.view, qk::Rect(0, 0, 414, 736));
    EXPECT_EQ(wide.scrollHeight, 638);
    EXPECT_EQ(wide.gengduobeijing, qk::Rect(19, 606, 375, 61));
    EXPECT_EQ(wide.centredShift, 47);
    auto tall = MemoEditorLayout::frames(DeviceLayout::Tall, 320, 568);
    EXPECT_EQ(tall.scrollY, 58);
    EXPECT_EQ(tall.scrollHeight, 470);
    // The early layouts have a view 20 points shorter than the screen: 548 of 568 here and 460 of
    // 480 below.
    auto early = MemoEditorLayout::frames(DeviceLayout::TallEarly, 320, 568);
    EXPECT_EQ(early.view.height(), 548);
    EXPECT_EQ(early.scrollY, -40);
    EXPECT_TRUE(early.secondBackgroundShown);
    EXPECT_TRUE(early.topBandHidden && early.middleBandHidden && early.bottomBandHidden);
    auto small = MemoEditorLayout::frames(DeviceLayout::SmallEarly, 320, 480);
    EXPECT_EQ(small.view.height(), 460);
    EXPECT_EQ(small.topBandHeight, 38);
    EXPECT_EQ(small.imagesMiddleHeight, 382);

    // The first flag outweighs the version, so the last case is Wide even at 6.0. Without it, 6.1
    // gives an early layout and 7.0 no longer does.
    EXPECT_EQ(MemoEditorLayout::layoutFor(false, true, 8.0), DeviceLayout::Tall);
    EXPECT_EQ(MemoEditorLayout::layoutFor(false, true, 6.1), DeviceLayout::TallEarly);
    EXPECT_EQ(MemoEditorLayout::layoutFor(false, false, 7.0), DeviceLayout::Small);
    EXPECT_EQ(MemoEditorLayout::layoutFor(true, false, 6.0), DeviceLayout::Wide);
}

TEST(MemoEditorLayout, WhatEachKeyboardNotificationDoesToTheScrollArea)
{
    struct Case {
        double version;
        int height, previous;
        KeyboardStep step;
    };
    // At 7.1 a change between 216 and 252 moves the area by the difference of 36, while either
    // height coming after 0 makes room in full. The height alone does not decide: 252 after 216
    // does nothing at 8.0 and makes room at 8.2, so the version has to be passed along.
    const Case cases[] = {
        { 7.1, 216, 0, KeyboardStep::MakeRoom },
        { 7.1, 252, 216, KeyboardStep::Shrink36 }, // the candidate bar opens
        { 7.1, 216, 252, KeyboardStep::Grow36 }, // and closes
        { 7.1, 252, 0, KeyboardStep::MakeRoom },
        { 7.1, 162, 0, KeyboardStep::Nothing },
        { 8.0, 216, 0, KeyboardStep::Nothing },
        { 8.0, 252, 216, KeyboardStep::Nothing },
        { 8.2, 216, 0, KeyboardStep::Nothing },
        { 8.2, 252, 216, KeyboardStep::MakeRoom },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.height << " after " << c.previous);
        EXPECT_EQ(MemoEditorLayout::keyboardStep(c.version, c.height, c.previous), c.step);
    }
    // In these cases each limit is the height less a fixed amount: 736 - 469 and 568 - 301 are
    // both 267, and 480 - 337 and 667 - 524 are both 143.
    EXPECT_EQ(MemoEditorLayout::shrinkLimit(DeviceLayout::Wide, 736), 469);
    EXPECT_EQ(MemoEditorLayout::shrinkLimit(DeviceLayout::Tall, 568), 301);
    EXPECT_EQ(MemoEditorLayout::restoreLimit(DeviceLayout::Small, 480), 337);
    EXPECT_EQ(MemoEditorLayout::restoreLimit(DeviceLayout::Wide, 667), 524);
}

} // namespace
