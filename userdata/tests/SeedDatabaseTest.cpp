#include "engine/QKGlobalCaptions.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/tests/FestivalTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace QKGlobal;

namespace {

std::map<std::string, std::string> festivalCaptions()
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : "..") + "/resources/captions/festivals.tsv");
    std::map<std::string, std::string> captions;
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (!line.empty() && line[0] != '#' && tab != std::string::npos)
            captions[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return captions;
}

} // namespace

TEST_F(FestivalDatabaseTest, SeedHoldsTheShippedSchemaAndCategories)
{
    // The whole current schema, so that a memo saved right after the first launch finds every column.
    auto columns = SelectVireCalendarBySql("select count(*) from pragma_table_info('bmemo')", 1);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0][0], "37");
    EXPECT_TRUE(SelectVireCalendarBySql("select modifytime from bmemo where modifytime is not createtime or "
                                        "lastTimeSet is not 0",
        1)
                    .empty());
    EXPECT_EQ(SelectVireCalendarBySql("select name from pragma_table_info('file')", 1),
        (Rows { { "filename" }, { "imageName" }, { "userNamed" } }));
    // The shipped categories, none of them named by the user.
    EXPECT_EQ(SelectVireCalendarBySql("select filename from file where userNamed is null", 1),
        (Rows { { "随记" }, { "重要" }, { "购物" }, { "学习" }, { "灵感" } }));
    EXPECT_EQ(SelectVireCalendarBySql("select count(*) from file", 1), (Rows { { "5" } }));
    // The column repair probes the row with createtime 2.
    EXPECT_EQ(SelectVireCalendarBySql("select * from bmemo where createtime = 2", 35).size(), 1u);
    // Ids stay clear of the upgrades' rows (686-770) and of the millisecond fix (above 10000).
    EXPECT_TRUE(SelectVireCalendarBySql("select createtime from bmemo where memo_type != 5 or createtime < 1 or "
                                        "createtime between 686 and 770 or createtime >= 10000",
        1)
                    .empty());
}

TEST_F(FestivalDatabaseTest, SeedTitlesAreTheFestivalCaptions)
{
    for (const auto& row : SelectVireCalendarBySql("select distinct title from bmemo", 1)) {
        std::string key = GetCaptionByValue(row[0]);
        EXPECT_FALSE(key.empty()) << row[0];
        EXPECT_EQ(GetCaptionByKey(key), row[0]);
    }
    // Every festival name leads back to its own key, so no other caption may share its text.
    for (const auto& [key, text] : festivalCaptions())
        EXPECT_EQ(GetCaptionByValue(text), key) << text;
}
