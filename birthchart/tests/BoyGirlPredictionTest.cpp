// The boy-or-girl table and the birth days its solar wheel offers.
#include "birthchart/BoyGirlPrediction.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

using namespace BoyGirlPrediction;

std::string lookUp(int nominalAge, int monthIndex)
{
    return std::string(answerText(entry(nominalAge - kFirstAge, monthIndex).value_or(-1)));
}

TEST(BoyGirlPrediction, LooksUpTheTableByNominalAgeAndLunarMonth)
{
    struct Case {
        int age;
        int monthIndex;
        const char* answer;
    };
    const Case cases[] = {
        { 25, 5, "生育男孩" }, // the answer the page shows when it opens
        { 31, 0, "生育男孩" }, // the untouched inputs: born 30 years back, first month
        { 18, 0, "生育女孩" }, // first row
        { 45, 11, "生育男孩" }, // last row, last month
        { 44, 2, "生育女孩" },
        { 17, 0, "" }, // no row below 18 or above 45
        { 46, 0, "" },
        { 30, -1, "" },
        { 30, 12, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookUp(c.age, c.monthIndex), c.answer) << c.age << " " << c.monthIndex;
    // Age 21 has a boy only in the first month.
    for (int month = 1; month < 12; ++month)
        EXPECT_EQ(lookUp(21, month), "生育女孩") << month;
    EXPECT_EQ(lookUp(21, 0), "生育男孩");
}

TEST(BoyGirlPrediction, TheSolarWheelOffersOnlyAgesOfTheTableInAnyTimeZone)
{
    for (const char* zone : { "Asia/Shanghai", "America/New_York", "Pacific/Honolulu", "Asia/Tokyo" }) {
        SCOPED_TRACE(zone);
        qk::TimeZoneGuard guard(zone);
        auto bounds = solarWheelBounds(2024);
        auto first = qk::components(bounds.minimum);
        auto last = qk::components(bounds.maximum);
        EXPECT_EQ(first.civilDate(), (qk::CivilDate { 1980, 1, 1 }));
        EXPECT_EQ(last.civilDate(), (qk::CivilDate { 2007, 12, 31 }));
        EXPECT_EQ(nominalAge(2024, first.year), kLastAge);
        EXPECT_EQ(nominalAge(2024, last.year), kFirstAge);
    }
    // At UTC+8 they are the midnights the page has always used.
    qk::TimeZoneGuard guard("Asia/Shanghai");
    EXPECT_EQ(solarWheelBounds(2024).minimum.timeIntervalSince1970(), 315504000.0);
}

} // namespace
