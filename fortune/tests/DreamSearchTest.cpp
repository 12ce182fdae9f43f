// Dream reading without a screen: shown names, looked-up names and their statements, the
// reading's line breaks, and the shipped dream book the statements run on.
#include "fortune/DreamSearch.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(DreamSearch, ShownNames)
{
    struct Case {
        const char* name;
        int typedSearch;
        const char* shown;
    };
    const Case cases[] = {
        { "梦见老鼠、猫", 0, "梦见老鼠…" }, // cut to five, the trailing 、 goes, and the cut shows
        { "梦见蛇咬人", 0, "梦见蛇咬人" }, // five characters stay
        { "乘龙上天大主贵", 0, "乘龙上天大…" },
        { "梦见蛇", 0, "梦见蛇" },
        { "孕妇梦见蛇", 1, " 蛇" }, // a typed search marks the pregnant-woman variant with a space
        { "孕妇梦见鱼", 0, "鱼" },
        { "孕妇梦见自己在河边钓鱼", 0, "自己在河边…" },
        { "孕妇梦见自己在河边钓鱼", 1, " 自己在河…" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DreamSearch::shownName(c.name, c.typedSearch), c.shown) << c.name;
}

TEST(DreamSearch, ATappedTitleLooksUpItsNameExactlyOrByContaining)
{
    struct Case {
        const char* title;
        int category;
        const char* sql;
        const char* value;
    };
    const Case cases[] = {
        { " 蛇", 0, "Select * From Dream Where DreamName  like ?1", "%孕妇梦见蛇%" },
        { "鱼", 1, "Select * From Dream Where DreamName  = ?1", "孕妇梦见鱼" },
        { "自己在河边", 1, "Select * From Dream Where DreamName  = ?1", "孕妇梦见自己在河边" },
        { "梦见蛇", 2, "Select * From Dream Where DreamName  = ?1", "梦见蛇" }, // three characters: exact
        { "梦见老鼠", 2, "Select * From Dream Where DreamName  like ?1", "%梦见老鼠%" },
        { "乘龙上天大…", 2, "Select * From Dream Where DreamName  like ?1", "%乘龙上天大%" },
        { " 自己在河…", 0, "Select * From Dream Where DreamName  like ?1", "%孕妇梦见自己在河%" },
    };
    for (const auto& c : cases) {
        auto statement = DreamSearch::description(DreamSearch::lookupName(c.title, c.category), c.category);
        EXPECT_EQ(statement.sql, c.sql) << c.title;
        EXPECT_EQ(statement.value, c.value) << c.title;
    }
    EXPECT_EQ(DreamSearch::typedSearch("it's").logged(), "Select * From Dream Where DreamName like '%it''s%'");
}

TEST(DreamSearch, CategoriesAndRows)
{
    EXPECT_EQ(DreamSearch::categoryFlag("孕妇类"), 1);
    EXPECT_EQ(DreamSearch::categoryFlag("动物类"), 2);
    EXPECT_EQ(DreamSearch::categoryWord("动物类"), "动物");
    EXPECT_EQ(DreamSearch::categoryWord(""), "");
    const std::pair<std::size_t, int> rows[] = { { 0, 0 }, { 1, 1 }, { 3, 1 }, { 4, 2 }, { 7, 3 } };
    for (auto [results, count] : rows)
        EXPECT_EQ(DreamSearch::rowCount(results), count) << results;
}

TEST(DreamSearch, ReadingsBreakAfterEachFullStopElseEachExclamation)
{
    const std::pair<const char*, const char*> cases[] = {
        { "甲。乙。丙", "甲。\r\n乙。\r\n丙" },
        { "甲！乙！", "甲！\r\n乙！\r\n" },
        { "甲！乙。丙", "甲！乙。\r\n丙" }, // a full stop wins
        { "甲，乙", "甲，乙" },
        { "", "" },
    };
    for (const auto& [text, broken] : cases)
        EXPECT_EQ(DreamSearch::readingText(text), broken) << text;
}

// The statements on the shipped dream book: bound values, so a quote is only a character and "%"
// and "_" keep their pattern meaning.
TEST(DreamSearch, TheDreamBookAnswersTheStatements)
{
    qk::SandboxGuard sandbox { { qk::builtBundle() } };
    QKGlobal::ResetGlobalDictionaries();
    auto rows = [](const DreamSearch::Statement& statement) {
        return QKGlobal::SelectDataBySql(statement.sql, 4, { statement.value });
    };
    auto all = QKGlobal::SelectDataBySql("select * from Dream", 4);
    EXPECT_GE(all.size(), 900u);
    for (const auto& row : all) {
        // The book's verse, then its section: no placeholder text.
        EXPECT_EQ(row[3].rfind(row[2] + "。——《周公解梦·", 0), 0u) << row[2];
        EXPECT_EQ(row[3].find("样例"), std::string::npos) << row[2];
    }
    EXPECT_EQ(rows(DreamSearch::typedSearch("%")).size(), all.size());
    auto anyOne = rows(DreamSearch::typedSearch("乘龙_天"));
    ASSERT_EQ(anyOne.size(), 1u);
    EXPECT_EQ(anyOne[0][2], "乘龙上天大主贵");
    EXPECT_TRUE(rows(DreamSearch::typedSearch("'")).empty());
    EXPECT_TRUE(rows(DreamSearch::typedSearch("x' or '1'='1")).empty());

    // Every name as a list shows it opens its own reading, though a longer name is looked up by
    // containing: the first row in table order that holds it.
    for (const auto& row : all) {
        std::string shown = DreamSearch::shownName(row[2], 0);
        auto found = rows(DreamSearch::description(DreamSearch::lookupName(shown, 2), 2));
        ASSERT_FALSE(found.empty()) << shown;
        EXPECT_EQ(found[0][2], row[2]) << shown;
    }

    // Every category button finds rows, and together they hold the whole book.
    auto captions = QKGlobal::GetGlobalDictJTCaptionAgain();
    std::size_t found = 0;
    int buttons = 0;
    for (const auto& key : captions.keys()) {
        if (key.rfind("QKJM_", 0) != 0)
            continue;
        ++buttons;
        std::string title = captions.get(key).string();
        auto category = rows(DreamSearch::categorySearch(DreamSearch::categoryWord(title)));
        EXPECT_FALSE(category.empty()) << title;
        found += category.size();
    }
    EXPECT_EQ(buttons, 11);
    EXPECT_EQ(found, all.size());
    QKGlobal::ResetGlobalDictionaries();
}

} // namespace
