#include "festivals/FestivalListing.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalYearFestivals.h"
#include "festivals/tests/FestivalPageStage.h"
#include "platform/foundation/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

using namespace FestivalListing;

qk::Plist entry(const std::string& name, const std::string& prefix)
{
    return qk::Plist::array({ name, "1月1日", "1天", "", prefix });
}

TEST(FestivalListing, NewYearVariantsShareTheLunarNewYearsDayOff)
{
    FestivalStage stage;
    ASSERT_TRUE(QKGlobal::GetJieRIFJBFJ("QKGJ_XJP", "CJLunarNewYearsDay", 2026));
    for (const char* key : { "NCELunarNewYearsDay", "NCSLunarNewYearsDay" }) {
        SCOPED_TRACE(key);
        auto row = festivalRow("QKGJ_XJP", { key, "0217" }, 2026);
        EXPECT_EQ(row.caption, QKGlobal::GetCaptionByKey(key));
        EXPECT_TRUE(row.dayOff);
        EXPECT_EQ(row.dayOffText, QKGlobal::GetCaptionByKey("QKAPP_FangJia"));
        EXPECT_EQ(row.lunarText.empty(), !QKGlobal::GetJIeRiIsNL(key));
    }
    auto notOff = festivalRow("QKGJ_CN", { "QRJValentinesDay", "0214" }, 2026);
    EXPECT_FALSE(notOff.dayOff);
    EXPECT_EQ(notOff.dayOffText, QKGlobal::GetCaptionByKey("QKAPP_BFangJia"));
}

TEST(FestivalListing, DateColumnDropsTheYearAndItsWord)
{
    FestivalStage stage;
    auto row = festivalRow("QKGJ_CN", { "YDNewYearssDay", "0101" }, 2026);
    EXPECT_EQ(row.dateText, "1" + QKGlobal::GetCaptionByKey("QKAPP_Y") + "1" + QKGlobal::GetCaptionByKey("QKAPP_R"));
    EXPECT_EQ(QKGlobal::FormatGLDateTextEx(2026, 1, 1), "2026" + QKGlobal::GetCaptionByKey("QKAPP_N") + row.dateText);
    auto lunar = festivalRow("QKGJ_CN", { "CJLunarNewYearsDay", "0217" }, 2026);
    EXPECT_EQ(lunar.lunarText, QKGlobal::FormatNLDateText(2026, 2, 17));
    EXPECT_TRUE(lunar.dayOff);
}

TEST(FestivalListing, YearIndexesStayWithinTheRegionsYears)
{
    const std::vector<std::string> keys { "2017", "2018", "2019" };
    struct Case {
        int year;
        std::optional<int> nearest;
    } cases[] = { { 2018, 1 }, { 2031, 2 }, { 2010, 0 }, { 2017, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(nearestYearIndex(keys, c.year), c.nearest) << c.year;
    EXPECT_EQ(nearestYearIndex({}, 2026), std::nullopt);
    EXPECT_EQ(clampYearIndex(keys, 13), 2);
    EXPECT_EQ(clampYearIndex(keys, -1), 0);
    EXPECT_EQ(clampYearIndex(keys, 1), 1);
    EXPECT_EQ(clampYearIndex({}, 0), std::nullopt);
}

TEST(FestivalListing, HolidayKeysSkipEntriesWithoutDescription)
{
    auto descriptions = qk::Plist::dictionary();
    descriptions.set("AAAA", qk::Plist::array({ "too short" }));
    descriptions.set("AAANewYear", qk::Plist::array({ "A" }));
    descriptions.set("CCCHoliday", qk::Plist::array({ "C" }));
    std::vector<qk::Plist> entries { entry("A", "AAA"), entry("B", "BBB"), entry("C", "CCC"),
        qk::Plist::array({ "short entry" }) };

    auto c = holidayKeys(entries, descriptions, 2);
    EXPECT_EQ(c.keys, (std::vector<std::string> { "AAANewYear", "CCCHoliday" }));
    EXPECT_EQ(c.key, "CCCHoliday");
    EXPECT_EQ(c.keyIndex, 1);
    auto b = holidayKeys(entries, descriptions, 1);
    EXPECT_EQ(b.key, std::nullopt);
    EXPECT_EQ(b.keyIndex, 0);
    EXPECT_EQ(holidayKeys(entries, descriptions, 3).key, std::nullopt);

    struct Case {
        const char* prefix;
        std::size_t minimum;
        std::optional<std::string> key;
    } cases[] = {
        { "AAA", 6, "AAANewYear" }, // a key of 4 characters is passed over
        { "AAA", 4, "AAAA" },
        { "AAA", 11, std::nullopt },
        { "", 0, std::nullopt }, // an empty prefix would take any key
        { "ZZZ", 0, std::nullopt },
    };
    for (const auto& k : cases)
        EXPECT_EQ(descriptionKeyFor(descriptions, k.prefix, k.minimum), k.key) << k.prefix << " " << k.minimum;
}

TEST(FestivalListing, LateHolidayRowsCannotBeChosenOnTheMainlandAndTaiwan)
{
    struct Case {
        const char* region;
        int row;
        bool selectable;
    } cases[] = { { "QKGJ_CN", 6, true }, { "QKGJ_CN", 7, false }, { "QKGJ_TW", 8, true }, { "QKGJ_TW", 9, false },
        { "QKGJ_HK", 12, true } };
    for (const auto& c : cases)
        EXPECT_EQ(holidayRowSelectable(c.region, c.row), c.selectable) << c.region << " " << c.row;
}

TEST(FestivalListing, FestivalInsideAHolidayOpensTheHolidaysDescription)
{
    FestivalStage stage;
    auto list = QKGlobal::GetJRInfosByCourtry("QKGJ_CN", 2026);
    auto spring
        = std::find_if(list.begin(), list.end(), [](const auto& info) { return info.keyName == "CJLunarNewYearsDay"; });
    ASSERT_NE(spring, list.end());
    int row = int(spring - list.begin());
    auto opening = openFestival("QKGJ_CN", list, row, 2026);
    ASSERT_NE(opening.kind, Opening::Kind::Nothing);
    if (opening.kind == Opening::Kind::Description) {
        EXPECT_TRUE(qk::hasPrefix(opening.strKey, "CJ"));
        EXPECT_EQ(opening.keyIndex, row);
        EXPECT_EQ(opening.keysArray.size(), list.size());
    } else {
        EXPECT_NE(opening.id, -1);
    }
    EXPECT_EQ(openFestival("QKGJ_CN", list, int(list.size()), 2026).kind, Opening::Kind::Nothing);
}

// Holiday mode may be chosen for any region of the two controls and of the holiday page; a region
// offered there without years would show an empty page, and an entry whose prefix begins no
// description key of at least eight characters would open no description. Macau and Malaysia ship
// without lists: no source for their announced holidays could be had.
TEST(FestivalListing, EveryOfferedHolidayRegionHasYearsAndLinkedPrefixes)
{
    FestivalStage stage;
    qk::Plist descriptions = QKGlobal::GetJieRiDescaption();
    ASSERT_GT(descriptions.size(), 0u);

    std::set<std::string> offered;
    for (const auto* regions : { &kFirstRegions, &kSecondRegions, &kHolidayRegions })
        offered.insert(regions->begin(), regions->end());
    offered.erase("");
    for (const auto& region : offered) {
        auto years = holidayYears(region);
        if (region == "QKGJ_AM" || region == "QKGJ_MLXY") {
            EXPECT_TRUE(yearKeys(years).empty()) << region;
            continue;
        }
        ASSERT_FALSE(yearKeys(years).empty()) << region << " offers holiday mode without years";
        for (const auto& year : yearKeys(years))
            for (const auto& entry : holidayEntries(years, year)) {
                std::string prefix = entry.at(4).string();
                if (prefix.empty())
                    continue;
                auto key = descriptionKeyFor(descriptions, prefix, 8);
                EXPECT_TRUE(key && descriptions.get(*key).size() >= 4)
                    << region << " " << year << " " << entry.at(0).string() << " prefix " << prefix;
            }
    }
}

} // namespace
