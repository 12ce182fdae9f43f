#include "platform/foundation/ScriptConverter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// A converter that cannot convert says why on every text instead of ending the process (the build
// step then fails with the reason, and a program shows its text as it is); an open one converts
// character for character.
TEST(ScriptConverter, ConvertsOrSaysWhyNot)
{
    const auto& shared = qk::ScriptConverter::shared();
    ASSERT_TRUE(shared.isOpen()) << shared.opened().error();
    EXPECT_EQ(shared.toTraditional("万年历").value(), "萬年曆");
    EXPECT_EQ(shared.tryToTraditional("农历"), std::optional<std::string>("農曆"));
    EXPECT_EQ(shared.toTraditional("").value(), "");

    qk::ScriptConverter missing("no-such-configuration.json");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_NE(missing.opened().error().message.find("no-such-configuration.json"), std::string::npos)
        << missing.opened().error();
    for (const char* text : { "万年历", "" }) {
        auto converted = missing.toTraditional(text);
        ASSERT_FALSE(converted) << text;
        EXPECT_EQ(converted.error().message, missing.opened().error().message);
        EXPECT_FALSE(missing.tryToTraditional(text)) << text;
    }
}

// A list's reviewed words take their form wherever they stand, the longest word at a place
// first; the rest of the text is OpenCC's. Words are read from the lines of their own list only.
TEST(ScriptConverter, ReviewedWordsKeepTheirFormWhereverTheyStand)
{
    auto words = qk::ReviewedWords::fromLines("# the classical 云 is \"said\"\n"
                                              "jrdesc\t云\t云\tword\n"
                                              "jrdesc\t白云\t白雲\tword\r\n"
                                              "jrdesc\t不准\t不准\tword\n"
                                              "other\t准\t准\tword\n"
                                              "jrdesc\t准过\t准過\n",
        "jrdesc");
    ASSERT_TRUE(words) << words.error();
    EXPECT_EQ(words->words().size(), 3u);
    std::set<std::u32string> used;
    struct Case {
        const char* simplified;
        const char* traditional;
    };
    for (const auto& c : {
             Case { "答云：“不准去。”仰见白云飞。", "答云：“不准去。”仰見白雲飛。" },
             Case { "云云", "云云" },
             Case { "准时", "準時" }, // not a word of this list
             Case { "", "" },
         }) {
        auto converted = qk::ScriptConverter::shared().toTraditional(c.simplified, *words, &used);
        ASSERT_TRUE(converted) << converted.error();
        EXPECT_EQ(*converted, c.traditional) << c.simplified;
    }
    EXPECT_EQ(used, (std::set<std::u32string> { U"云", U"白云", U"不准" }));

    // A word and a form of another length, or a word twice, cannot be placed.
    EXPECT_FALSE(qk::ReviewedWords::fromLines("jrdesc\t云\t雲彩\tword\n", "jrdesc"));
    EXPECT_FALSE(qk::ReviewedWords::fromLines("jrdesc\t云\t云\tword\njrdesc\t云\t雲\tword\n", "jrdesc"));
}

TEST(ScriptConverter, FileNamesAreToldFromTexts)
{
    struct Case {
        const char* text;
        bool fileName;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "春节.png", true }, { "天气.caf", true }, { ".png", false }, { "春节", false }, { "png", false } })
        EXPECT_EQ(qk::ScriptConverter::looksLikeFileName(c.text), c.fileName) << c.text;
}
