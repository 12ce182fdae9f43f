/*
 * These tests pin down three helpers: reading colours from hexadecimal text, comparing the
 * device's system version with a wanted one, and parsing the wall's JSON answer into ads, banners
 * and control settings. The colour and refusal tests run tables of inputs, naming the text of a
 * failing case in the message. The version test alters the shared device info, so it puts the
 * saved value back. The last test parses the sample list from the source tree and needs
 * QK_SOURCE_DIR set to that tree's root.
 */
#include "app/AWCategories.h"
#include "app/AWUtil.h"
#include "app/AWWallAnswer.h"

#include "platform/foundation/DeviceInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Channels {
    int red, green, blue;
};

Channels channels(const qk::Color& color)
{
    // Rounded, not truncated: a channel stored as 93/255 may come back a hair under 93, and a
    // plain cast would then give 92.
    return { int(std::lround(color.r * 255)), int(std::lround(color.g * 255)), int(std::lround(color.b * 255)) };
}

} // namespace

TEST(AWColor, ReadsSixHexDigitsAfterTheirPrefixes)
{
    struct Case {
        const char* text;
        // An empty value means the text must be refused.
        std::optional<Channels> expected;
    };
    const Case cases[] = {
        { "#eaeaea", Channels { 234, 234, 234 } },
        { "0Xeaeaea", Channels { 234, 234, 234 } },
        { "  #5db620\n", Channels { 93, 182, 32 } },
        { "0x#5db620", Channels { 93, 182, 32 } },
        { "5DB620", Channels { 93, 182, 32 } },
        { "#5GB620", Channels { 0, 182, 32 } }, // a pair that is not hexadecimal reads as 0
        { "eaea", std::nullopt },
        { "#5db62", std::nullopt },
        { "#5db6201", std::nullopt },
        { "#0x5db620", std::nullopt }, // the prefixes only in their order
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto color = AWCategories::colorWithHexString(c.text, 0.5);
        // Ends the test on a mismatch, so past the check below both optionals hold a value and
        // c.expected can be dereferenced.
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (!color)
            continue;
        auto got = channels(*color);
        EXPECT_EQ(got.red, c.expected->red);
        EXPECT_EQ(got.green, c.expected->green);
        EXPECT_EQ(got.blue, c.expected->blue);
        EXPECT_DOUBLE_EQ(color->a, 0.5);
    }
    // Where the wall sets a colour from a text it cannot read, the view goes clear.
    EXPECT_EQ(AWCategories::hexColor("eaea"), qk::Color::clear());
}

TEST(AWUtil, SystemVersionTest)
{
    auto saved = qk::deviceInfo();
    // The first element spells out std::pair so that the list's type can be deduced; the others
    // follow it. 7.0 against 7 shows that the wanted version itself counts as supported.
    for (auto [version, expected] : { std::pair { "6.1", false }, { "7.0", true }, { "8.0", true } }) {
        auto info = saved;
        info.systemVersion = version;
        qk::setDeviceInfo(info);
        EXPECT_EQ(AWUtil::supportiOSVerson(7), expected) << version;
    }
    qk::setDeviceInfo(saved);
}

TEST(AWWallAnswer, ReadsItemsAndResolvesServerPaths)
{
    // The base ends in a slash and the server paths begin with one, yet the resolved URLs must
    // have a single slash between them. The second ad leaves out its text, which reads as empty,
    // and its full URL must stay as it is.
    auto answer = AWWallAnswer::parse(R"({
        "control": {"showBanner": true, "timeoutInterval": 60000},
        "ads": [{"id": "a1", "title": "T", "text": "x", "logo": "/apk/wall/a1.png", "link": "http://l/a1"},
                {"id": "a2", "title": "U", "logo": "http://elsewhere/a2.png"}],
        "banners": [{"id": "b1", "picture": "/apk/wall/b1.png"}]
    })",
        "http://127.0.0.1:9/");
    ASSERT_TRUE(answer) << answer.error().message;
    ASSERT_EQ(answer->ads.size(), 2u);
    EXPECT_EQ(answer->ads[0].logoURL, "http://127.0.0.1:9/apk/wall/a1.png");
    EXPECT_EQ(answer->ads[1].logoURL, "http://elsewhere/a2.png");
    EXPECT_EQ(answer->ads[1].text, "");
    EXPECT_EQ(answer->banners.at(0).pictureURL, "http://127.0.0.1:9/apk/wall/b1.png");
    EXPECT_TRUE(answer->controlInfo.showBanner);
    EXPECT_EQ(answer->controlInfo.timeoutInterval, 60000);
    EXPECT_TRUE(answer->extends.empty());
}

TEST(AWWallAnswer, RefusesAnswersTheListCannotBeBuiltFrom)
{
    // Each text breaks one thing: the JSON itself, the outer object, a required key or a value's
    // type. A missing title is refused, whereas the missing text in the test above is not.
    const char* cases[] = {
        "<html>busy</html>",
        "[]",
        R"({"ads": []})",
        R"({"control": {}})",
        R"({"control": {}, "ads": {"id": "a1"}})",
        R"({"control": {}, "ads": ["a1"]})",
        R"({"control": {}, "ads": [{"id": "a1", "logo": "/a.png"}]})",
        R"({"control": {}, "ads": [{"id": "a1", "title": 5, "logo": "/a.png"}]})",
        R"({"control": {"showBanner": "yes"}, "ads": []})",
        R"({"control": {}, "ads": [], "banners": [{"id": "b1"}]})",
        R"({"control": {}, "ads": [], "banners": "b1"})",
    };
    for (const char* text : cases)
        EXPECT_FALSE(AWWallAnswer::parse(text, "http://h")) << text;
    // The smallest accepted answer: an empty control object and an empty ads array, with no
    // banners key.
    EXPECT_TRUE(AWWallAnswer::parse(R"({"control": {}, "ads": []})", "http://h"));
}

// The list a desktop run serves must stay one the wall can show, and its pictures must be drawn.
TEST(AWWallAnswer, SampleListIsAWallAnswer)
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    // Must come before the path is built, since a std::string cannot be made from a null pointer.
    ASSERT_TRUE(source);
    std::ifstream in(std::string(source) + "/resources/sample-content/apk/wall/list.json");
    std::ostringstream text;
    text << in.rdbuf();
    auto answer = AWWallAnswer::parse(text.str(), "http://127.0.0.1:8417");
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_FALSE(answer->ads.empty());
    EXPECT_FALSE(answer->banners.empty());
    const std::string prefix = "http://127.0.0.1:8417/apk/wall/";
    for (const auto& items : { answer->ads, answer->banners }) {
        for (const auto& item : items) {
            // Ads carry a logo and banners a picture, so one loop serves both by taking whichever
            // is filled.
            std::string url = item.logoURL.empty() ? item.pictureURL : item.logoURL;
            ASSERT_TRUE(url.starts_with(prefix)) << url;
            // Swaps the four-character extension for .svg: after the prefix, "a1.png" has 6
            // characters, 6 - 4 keeps "a1", and the file looked for is a1.svg.
            std::string svg = std::string(source) + "/resources/sample-content/apk/wall/"
                + url.substr(prefix.size(), url.size() - prefix.size() - 4) + ".svg";
            EXPECT_TRUE(std::filesystem::exists(svg)) << svg;
        }
    }
}
