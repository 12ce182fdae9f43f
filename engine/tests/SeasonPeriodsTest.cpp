#include "engine/SeasonPeriods.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using SeasonPeriods::Day;

std::string shown(const std::optional<Day>& day)
{
    if (!day)
        return "-";
    std::ostringstream out;
    out << day->period << " " << day->number;
    return out.str();
}

// Days of the official calendar's nines and dog days, around the starts and ends of the periods,
// in years whose middle dog days last ten days (2023, 2025) and twenty days (2024), and the first
// and last years of the table.
TEST(SeasonPeriods, DaysOfThePeriodsOverSeveralYears)
{
    struct Case {
        qk::CivilDate date;
        const char* day;
    };
    const Case cases[] {
        // 2023: 三九 from 9 January, dog days from 11 and 21 July and 10 August, solstice 22 December.
        { { 2023, 1, 1 }, "二九 2" },
        { { 2023, 1, 8 }, "二九 9" },
        { { 2023, 1, 9 }, "三九 1" },
        { { 2023, 1, 31 }, "五九 5" },
        { { 2023, 3, 4 }, "九九 1" },
        { { 2023, 3, 12 }, "九九 9" },
        { { 2023, 3, 13 }, "-" },
        { { 2023, 7, 10 }, "-" },
        { { 2023, 7, 11 }, "初伏 1" },
        { { 2023, 7, 20 }, "初伏 10" },
        { { 2023, 7, 21 }, "中伏 1" },
        { { 2023, 8, 9 }, "中伏 20" },
        { { 2023, 8, 10 }, "末伏 1" },
        { { 2023, 8, 19 }, "末伏 10" },
        { { 2023, 8, 20 }, "-" },
        { { 2023, 12, 21 }, "-" },
        { { 2023, 12, 22 }, "一九 1" },
        { { 2023, 12, 31 }, "二九 1" },
        // 2024: a leap February, twenty middle dog days from 25 July, the last from 14 August.
        { { 2024, 2, 5 }, "六九 1" },
        { { 2024, 2, 29 }, "八九 7" },
        { { 2024, 3, 2 }, "八九 9" },
        { { 2024, 3, 3 }, "九九 1" },
        { { 2024, 7, 25 }, "中伏 1" },
        { { 2024, 7, 31 }, "中伏 7" },
        { { 2024, 8, 1 }, "中伏 8" },
        { { 2024, 8, 13 }, "中伏 20" },
        { { 2024, 8, 14 }, "末伏 1" },
        { { 2024, 12, 21 }, "一九 1" },
        { { 2024, 12, 30 }, "二九 1" },
        // 2025: ten middle dog days from 30 July run into August.
        { { 2025, 1, 8 }, "三九 1" },
        { { 2025, 7, 29 }, "初伏 10" },
        { { 2025, 7, 30 }, "中伏 1" },
        { { 2025, 8, 1 }, "中伏 3" },
        { { 2025, 8, 8 }, "中伏 10" },
        { { 2025, 8, 9 }, "末伏 1" },
        { { 2025, 5, 1 }, "-" },
        { { 2025, 10, 1 }, "-" },
        // The table's first year: the solstice of 1931 fell on 23 December.
        { { 1931, 1, 9 }, "三九 1" },
        { { 1931, 12, 22 }, "-" },
        { { 1931, 12, 23 }, "一九 1" },
        { { 1931, 12, 31 }, "一九 9" },
        { { 2180, 12, 30 }, "二九 1" },
        // Outside the table.
        { { 1930, 1, 15 }, "-" },
        { { 1930, 7, 25 }, "-" },
        { { 2181, 1, 15 }, "-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" + std::to_string(c.date.day));
        EXPECT_EQ(shown(SeasonPeriods::dayOf(c.date)), c.day);
    }
}

TEST(SeasonPeriods, StartsOfAYearFromTheTable)
{
    auto starts = SeasonStarts::ofYear(2024);
    ASSERT_TRUE(starts);
    EXPECT_EQ(starts->sanJiu, 9);
    EXPECT_EQ(starts->liuJiu, 5);
    EXPECT_EQ(starts->jiuJiu, 3);
    EXPECT_EQ(starts->chuFu, 15);
    EXPECT_EQ(starts->zhongFu, 25);
    EXPECT_EQ(starts->moFu, 14);
    EXPECT_EQ(starts->dongZhi, 21);
    EXPECT_TRUE(SeasonStarts::ofYear(1931));
    EXPECT_TRUE(SeasonStarts::ofYear(2180));
    EXPECT_FALSE(SeasonStarts::ofYear(1930));
    EXPECT_FALSE(SeasonStarts::ofYear(2181));
}

} // namespace
