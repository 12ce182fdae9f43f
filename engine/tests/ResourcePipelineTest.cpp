// The shipped files built from resources/: both caption scripts, the reference database and the
// generator's refusal of broken sources.
#include "engine/QKGlobalYearFestivals.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <set>

using qk::Plist;

namespace {

std::string buildDir()
{
    return std::getenv("QK_BUILD_DIR") ? std::getenv("QK_BUILD_DIR") : "";
}
std::string sourceDir()
{
    return std::getenv("QK_SOURCE_DIR") ? std::getenv("QK_SOURCE_DIR") : "";
}
std::string bundleFile(const std::string& name)
{
    return buildDir() + "/bundle/" + name;
}

std::set<std::string> overriddenKeys()
{
    std::set<std::string> keys;
    auto text = qk::files::read(sourceDir() + "/resources/captions/overrides-FT.tsv");
    for (const auto& line : qk::split(text.value_or(""), "\n")) {
        if (!line.empty() && line[0] != '#')
            keys.insert(qk::split(line, "\t")[0]);
    }
    return keys;
}

TEST(ResourcePipeline, EveryCaptionExistsInBothScriptsWithTheSameLength)
{
    Plist simplified = Plist::readFile(bundleFile("JTCaption.plist"));
    Plist traditional = Plist::readFile(bundleFile("JTCaptionFT.plist"));
    ASSERT_EQ(simplified.type(), Plist::Type::Dictionary);
    ASSERT_EQ(traditional.type(), Plist::Type::Dictionary);
    EXPECT_EQ(simplified.keys(), traditional.keys());
    auto overridden = overriddenKeys();
    for (const auto& [key, text] : simplified.entries()) {
        // Calendar texts are cut apart by character position in either script.
        if (!overridden.contains(key)) {
            EXPECT_EQ(qk::utf8::length(text.string()), qk::utf8::length(traditional.get(key).string())) << key;
        }
    }
}

TEST(ResourcePipeline, TraditionalCaptionsDifferWhereTheScriptsDo)
{
    Plist simplified = Plist::readFile(bundleFile("JTCaption.plist"));
    Plist traditional = Plist::readFile(bundleFile("JTCaptionFT.plist"));
    struct Case {
        const char* key;
        const char* simplified;
        const char* traditional;
    };
    const Case cases[] {
        { "QKAPP_Close", "关闭", "關閉" }, { "QKGJ_AM", "澳门", "澳門" }, { "QKDIARY_AM", "上午", "上午" },
        { "QKAPP_JRIMAGE_Path", "jieri_jt", "jieri_ft" }, // from the override list
    };
    for (const auto& c : cases) {
        EXPECT_EQ(simplified.get(c.key).string(), c.simplified) << c.key;
        EXPECT_EQ(traditional.get(c.key).string(), c.traditional) << c.key;
    }
}

TEST(ResourcePipeline, ReferenceDatabaseHoldsBothScriptsOfFestivalNames)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(bundleFile("data.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  db, "select jieRiTitleFT from jieRiNameTable where jieRiTitle = '重阳节'", -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "重陽節");
    sqlite3_finalize(statement);

    // Every table named as having a traditional twin has one with the same number of rows.
    auto twins = qk::files::read(sourceDir() + "/resources/data/twins.txt").value_or("");
    for (const auto& line : qk::split(twins, "\n")) {
        std::string table = qk::trim(line);
        if (table.empty() || table[0] == '#')
            continue;
        std::string sql = "select (select count(*) from \"" + table + "\") - (select count(*) from \"" + table + "T\")";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << table;
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(statement, 0), 0) << table;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

// The built-in jokes are classical Chinese: in the traditional script 云 "said" stays 云 and 准
// "allow" stays 准, where OpenCC alone writes the cloud 雲 and the standard 準.
TEST(ResourcePipeline, TraditionalJokesKeepTheClassicalWords)
{
    Plist traditional = Plist::readFile(bundleFile("jrdescFT.plist"));
    ASSERT_EQ(traditional.type(), Plist::Type::Dictionary);
    auto jokeOf = [&](int month, int day) {
        auto keys = QKGlobal::GetXiaoHua(2024, month, day);
        Plist record = keys.empty() ? Plist() : traditional.get(keys.front());
        return record.size() == 4 ? record.at(0).string() + "|||" + record.at(3).string() : std::string();
    };
    struct Case {
        int month, day;
        std::vector<std::string> kept, notWritten;
    };
    for (const auto& c : {
             Case { 2, 17, { "答云：" }, { "答雲" } }, // 寫真
             Case { 4, 9, { "須云熱飲", "即誇云：" }, { "須雲", "誇雲" } }, // 喫糟餅
             Case { 4, 30, { "不准納妾|||" }, { "不準" } },
             Case { 7, 31, { "太上老君云：", "身騰紫雲", "無片雲" }, { "君雲" } }, // clouds stay clouds
             Case { 12, 23, { "准過罷" }, { "準過" } },
             Case { 6, 4, { "以髮換食|||", "藏髮一料" }, { "以發", "藏發" } },
             Case { 3, 11, { "快取麪來", "麪主人持麪至" }, {} },
             Case { 9, 25, { "白面而白心", "雲長" }, { "白麪" } },
             Case { 11, 18, { "鐘也", "鐘肉" }, { "鍾" } },
         }) {
        std::string joke = jokeOf(c.month, c.day);
        ASSERT_FALSE(joke.empty()) << c.month << "-" << c.day;
        for (const auto& word : c.kept)
            EXPECT_NE(joke.find(word), std::string::npos)
                << c.month << "-" << c.day << " lacks " << word << ": " << joke;
        for (const auto& word : c.notWritten)
            EXPECT_EQ(joke.find(word), std::string::npos)
                << c.month << "-" << c.day << " holds " << word << ": " << joke;
    }

    // No joke of the year says 雲 but for a cloud, nor 準.
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            std::string joke = jokeOf(month, day);
            for (const char* cloud : { "白雲", "紫雲", "騰雲", "片雲", "雲長" }) {
                for (auto at = joke.find(cloud); at != std::string::npos; at = joke.find(cloud))
                    joke.erase(at, std::string(cloud).size());
            }
            EXPECT_EQ(joke.find("雲"), std::string::npos) << month << "-" << day << ": " << joke;
            EXPECT_EQ(joke.find("準"), std::string::npos) << month << "-" << day << ": " << joke;
        }
    }
}

class ResourceGenerator : public ::testing::Test {
protected:
    int run(const std::string& arguments)
    {
        std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + buildDir() + "/generators/resgen' " + arguments + " 2>'"
            + path("stderr.txt") + "'";
        return std::system(command.c_str());
    }
    std::string path(const std::string& name) const { return qk::files::join(sandbox.home(), name); }
    void write(const std::string& name, const std::string& text) { ASSERT_TRUE(qk::files::write(path(name), text)); }

    qk::SandboxGuard sandbox;
};

TEST_F(ResourceGenerator, RefusesCaptionKeysDefinedTwice)
{
    write("a.tsv", "QKAPP_A\t甲\n");
    write("b.tsv", "# comment\nQKAPP_A\t乙\n");
    write("overrides.tsv", "");
    EXPECT_NE(run("captions " + path("out.plist") + " " + path("outFT.plist") + " " + path("overrides.tsv") + " "
                  + path("a.tsv") + " " + path("b.tsv")),
        0);
    EXPECT_FALSE(qk::files::exists(path("out.plist")));
    EXPECT_NE(qk::files::read(path("stderr.txt")).value_or("").find("QKAPP_A"), std::string::npos);
}

TEST_F(ResourceGenerator, BuildsTwinsAndFillsTraditionalColumns)
{
    qk::files::createDirectories(path("data"));
    write("data/Words.tsv", "ID\tText\n1\t说话\n2\t\\N\n3\tit\\tab\n");
    write("data/Names.sql", "CREATE TABLE Names (JianTi TEXT, FanTi TEXT); INSERT INTO Names VALUES ('龙', '');");
    write("data/Names.after.sql", "UPDATE Names SET FanTi = s2t(JianTi) WHERE FanTi = '';");
    write("data/twins.txt", "# twins\nWords\n");
    ASSERT_EQ(run("database " + path("out.sqlite3") + " " + path("data")), 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path("out.sqlite3").c_str(), &db), SQLITE_OK);
    std::vector<std::string> values;
    auto collect = [](void* into, int count, char** columns, char**) {
        for (int i = 0; i < count; ++i)
            static_cast<std::vector<std::string>*>(into)->push_back(columns[i] ? columns[i] : "NULL");
        return 0;
    };
    sqlite3_exec(db, "select Text from WordsT order by ID; select FanTi from Names", collect, &values, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(values, (std::vector<std::string> { "說話", "NULL", "it\tab", "龍" }));
}

TEST_F(ResourceGenerator, ReviewedWordsKeepTheirFormWhereverTheyStandInATwin)
{
    write("list.json", R"({"said": "答云：“白云飞。”", "rule": ["不准去", "不准"]})");
    write("overrides.tsv", "list\t云\t云\tword\nlist\t白云\t白雲\tword\nlist\t不准\t不准\tword\n");
    ASSERT_EQ(run("plist " + path("list.json") + " " + path("out.plist") + " " + path("outFT.plist") + " "
                  + path("overrides.tsv")),
        0)
        << qk::files::read(path("stderr.txt")).value_or("");
    Plist twin = Plist::readFile(path("outFT.plist"));
    EXPECT_EQ(twin.get("said").string(), "答云：“白雲飛。”");
    EXPECT_EQ(twin.get("rule").at(0).string(), "不准去");
    EXPECT_EQ(twin.get("rule").at(1).string(), "不准");

    // A word that no text holds any more is a stale line.
    write("overrides.tsv", "list\t云\t云\tword\nlist\t准过\t准過\tword\n");
    EXPECT_NE(run("plist " + path("list.json") + " " + path("out.plist") + " " + path("outFT.plist") + " "
                  + path("overrides.tsv")),
        0);
    EXPECT_NE(qk::files::read(path("stderr.txt")).value_or("").find("准过"), std::string::npos);
}

TEST_F(ResourceGenerator, ABrokenSourceLeavesNoDatabase)
{
    qk::files::createDirectories(path("data"));
    write("data/Words.tsv", "ID\tText\n1\t说话\n2\n");
    EXPECT_NE(run("database " + path("out.sqlite3") + " " + path("data")), 0);
    EXPECT_FALSE(qk::files::exists(path("out.sqlite3")));
    EXPECT_FALSE(qk::files::exists(path("out.sqlite3.part")));

    write("data/Words.tsv", "ID\tText\n1\t说话\n");
    write("data/twins.txt", "Missing\n");
    EXPECT_NE(run("database " + path("out.sqlite3") + " " + path("data")), 0);
    EXPECT_FALSE(qk::files::exists(path("out.sqlite3")));
}

} // namespace
