#include "platform/foundation/Json.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxTest.h"

#include <functional>

using namespace qk;

using JsonTest = SandboxTest;

TEST_F(JsonTest, KeepsKeyOrderAndChineseText)
{
    auto json = parseJson(R"({"title":"历史上的今天","ID":3,"dataTime":"0523"})");
    ASSERT_TRUE(json);
    std::vector<std::string> keys;
    for (auto& [key, value] : json->items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string> { "title", "ID", "dataTime" }));
    EXPECT_EQ((*json)["title"], "历史上的今天");
    EXPECT_EQ(sandbox.logLines().size(), 0u);
}

TEST_F(JsonTest, MalformedOrMissingGivesNothingAndOneLogLine)
{
    const std::string path = files::join(Sandbox::documents(), "bad.json");
    files::write(path, "{\"a\":");
    struct Case {
        std::string name;
        std::function<std::optional<Json>()> read;
    };
    const Case cases[] = {
        { "truncated text", [] { return parseJson("[1, 2", "history"); } },
        { "empty text", [] { return parseJson(""); } },
        { "trailing garbage", [] { return parseJson("{} x"); } },
        { "not JSON at all", [] { return parseJson("<html>404</html>"); } },
        { "malformed file", [&] { return readJsonFile(path); } },
        { "missing file", [] { return readJsonFile(files::join(Sandbox::documents(), "none.json")); } },
        { "1.2 MB of nested arrays", [] { return parseJson(HostileFiles::nestedJson(600000), "canshu.txt"); } },
        { "one level past the limit", [] { return parseJson(HostileFiles::nestedJson(kMaxJsonDepth)); } },
    };
    for (const Case& c : cases) {
        std::size_t before = sandbox.logLines().size();
        EXPECT_FALSE(c.read()) << c.name;
        EXPECT_EQ(sandbox.logLines().size(), before + 1) << c.name;
    }
}

TEST_F(JsonTest, NestingUpToTheLimitReadsAndBracketsInTextDoNotCount)
{
    auto deep = parseJson(HostileFiles::nestedJson(kMaxJsonDepth - 1));
    ASSERT_TRUE(deep);
    Json copy = *deep; // copies recurse: the limit keeps them shallow
    EXPECT_EQ(copy, *deep);
    auto text = parseJson("{\"a\":\"" + std::string(1000, '[') + "\\\"{\"}");
    ASSERT_TRUE(text);
    EXPECT_EQ((*text)["a"].get<std::string>().size(), 1002u);
}

// Answers with nulls must still be storable: the null keys and elements are left out, the rest
// keeps its types and order.
TEST_F(JsonTest, PlistFromJsonLeavesNullsOutAndCanBeWritten)
{
    auto json = parseJson(R"({"Title":"番茄炒蛋","Cover":null,"n":3,"r":1.5,"big":18446744073709551615,"ok":true,)"
                          R"("list":[null,{"a":null,"b":"x"},2,null]})");
    ASSERT_TRUE(json);
    Plist plist = plistFromJson(*json);
    EXPECT_EQ(plist.keys(), (std::vector<std::string> { "Title", "n", "r", "big", "ok", "list" }));
    EXPECT_EQ(plist.get("Title").string(), "番茄炒蛋");
    EXPECT_EQ(plist.get("n").type(), Plist::Type::Integer);
    EXPECT_EQ(plist.get("r").type(), Plist::Type::Real);
    EXPECT_EQ(plist.get("big").type(), Plist::Type::Real);
    EXPECT_TRUE(plist.get("ok").boolean());
    ASSERT_EQ(plist.get("list").size(), 2u);
    EXPECT_EQ(plist.get("list").at(0).keys(), std::vector<std::string> { "b" });
    EXPECT_EQ(plist.get("list").at(1).integer(), 2);
    EXPECT_TRUE(plistFromJson(Json()).isNull());

    const std::string path = files::join(Sandbox::documents(), "cache.plist");
    ASSERT_TRUE(plist.writeFile(path, Plist::Atomically::Yes));
    EXPECT_EQ(Plist::readFile(path), plist);
}

TEST(JsonInteger, NumbersAndNumericTextBecomeWholeNumbersAndTheRestZero)
{
    struct Case {
        const char* json;
        std::int64_t expected;
    } cases[] = {
        { "42", 42 },
        { "-7", -7 },
        { "3.9", 3 },
        { "-3.9", -3 },
        { "\"15\"", 15 },
        { "\" 8 stars\"", 8 },
        { "\"abc\"", 0 },
        { "null", 0 },
        { "true", 0 },
        { "[1]", 0 },
        { "9223372036854775807", 9223372036854775807LL },
        { "1e300", 0 },
        { "-1e300", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto value = parseJson(c.json);
        ASSERT_TRUE(value);
        EXPECT_EQ(jsonInteger(*value), c.expected);
    }
}
