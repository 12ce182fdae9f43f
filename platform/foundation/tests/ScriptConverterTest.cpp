#include "platform/foundation/ScriptConverter.h"

#include <gtest/gtest.h>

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
