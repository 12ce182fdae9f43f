#include "calendar/AuspiciousDaySearch.h"
#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The days of a month whose suitable items contain `code`, read straight from the table's source.
std::vector<std::string> daysFromSource(const std::string& month, const std::string& code)
{
    std::ifstream source(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/data/JYDATA.tsv");
    std::vector<std::string> days;
    std::string line;
    while (std::getline(source, line)) {
        if (line.rfind(month, 0) != 0)
            continue;
        std::string date = line.substr(0, line.find('\t'));
        std::string yi = line.substr(line.rfind('\t') + 1);
        if (yi.find(code) != std::string::npos)
            days.push_back(date);
    }
    return days;
}

} // namespace

TEST(AuspiciousDaySearch, EightActivitiesWithTheirItemCodes)
{
    const auto& activities = AuspiciousDaySearch::activities();
    ASSERT_EQ(activities.size(), 8u);
    std::vector<std::size_t> lengths;
    for (const auto& activity : activities)
        lengths.push_back(activity.codes.size());
    EXPECT_EQ(lengths, (std::vector<std::size_t> { 3, 10, 2, 3, 9, 9, 5, 7 }));
    EXPECT_EQ(activities[1].codes, "2]1N0_h5lk");
    EXPECT_EQ(activities[6].codes, "9A@e\\");
    EXPECT_EQ(activities[6].captionKey, "QKSelectDate_QF");
}

TEST(AuspiciousDaySearch, KeepsOnlyDaysWhoseItemsReallyHoldTheCode)
{
    gridtest::BundleSandbox sandbox;
    struct Case {
        std::string month, code;
    } cases[] = {
        // A pattern character of LIKE: only the days that really have the item.
        { "201602", "_" },
        { "201602", "\\" },
        { "201602", "H" },
        { "201602", "9" },
        { "199912", "%" },
        // An apostrophe cannot break the statement.
        { "201602", "'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month + " " + c.code);
        auto found = AuspiciousDaySearch::daysOfMonth(c.month, c.code);
        EXPECT_EQ(found, daysFromSource(c.month, c.code));
    }
    auto wildcard = AuspiciousDaySearch::daysOfMonth("201602", "_");
    EXPECT_EQ(wildcard, (std::vector<std::string> { "20160204" }));
    EXPECT_EQ(AuspiciousDaySearch::daysOfMonth("201602", "\\"),
        (std::vector<std::string> { "20160209", "20160225", "20160227" }));
}

TEST(AuspiciousDaySearch, AMonthWithoutRowsOrAnEmptyCodeFindsNothing)
{
    gridtest::BundleSandbox sandbox;
    EXPECT_TRUE(AuspiciousDaySearch::daysOfMonth("210001", "9").empty());
    EXPECT_TRUE(AuspiciousDaySearch::daysOfMonth("193001", "9").empty());
    EXPECT_TRUE(AuspiciousDaySearch::daysOfMonth("201602", "").empty());
    EXPECT_EQ(AuspiciousDaySearch::monthKey(2016, 2), "201602");
    EXPECT_EQ(AuspiciousDaySearch::monthKey(2016, 11), "201611");
}
