#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "testing/LocalContentServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iconv.h>
#include <set>
#include <string>
#include <vector>

namespace qk {
namespace {

// The files a desktop run serves must keep the shapes their readers expect; they are read here
// through the server, as the application reads them.
TEST(SampleContentTest, ServedFilesHaveTheirReadersFormats)
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    ASSERT_TRUE(source);
    testing::LocalContentServer server(std::string(source) + "/resources/sample-content");

    auto newVersion = HTTPClient::textOfURL(server.url("/apk/varir/newVersion.txt"));
    ASSERT_TRUE(newVersion);
    auto separator = newVersion->find("|||");
    ASSERT_NE(separator, std::string::npos);
    EXPECT_NE(newVersion->substr(0, separator).find('.'), std::string::npos);
    EXPECT_FALSE(newVersion->substr(separator + 3).empty());

    auto known = HTTPClient::textOfURL(server.url("/apk/varir/VaRirAppVersion.txt"));
    ASSERT_TRUE(known);
    EXPECT_EQ(*known, newVersion->substr(0, separator));

    auto switches = HTTPClient::textOfURL(server.url("/apk/varir/appleAdID1.txt"));
    ASSERT_TRUE(switches);
    ASSERT_FALSE(switches->empty());
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(switches->front())));
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(switches->back())));

    auto parameters = HTTPClient::textOfURL(server.url("/apk/canshu.txt"));
    ASSERT_TRUE(parameters);
    auto json = parseJson(*parameters, "canshu");
    ASSERT_TRUE(json && json->is_object());
    ASSERT_TRUE(json->contains("kaiping") && (*json)["kaiping"].is_object());
    auto& kaiping = (*json)["kaiping"];
    EXPECT_TRUE(kaiping["canshu"].is_string());
    auto banner = kaiping["bannercanshu"];
    EXPECT_TRUE(banner.is_number_integer() || (banner.is_string() && !banner.get<std::string>().empty()));
}

// Every day of a year, 29 February included, has its own joke, in the reader's "title|||body" form,
// naming the book it comes from: no joke is told twice in a year.
TEST(SampleContentTest, EveryDayHasAJokeNamingItsBook)
{
    using namespace std::chrono;
    const char* source = std::getenv("QK_SOURCE_DIR");
    ASSERT_TRUE(source);
    testing::LocalContentServer server(std::string(source) + "/resources/sample-content");
    server.server().setFillsSampleDates(true);
    std::vector<std::string> jokes;
    for (sys_days day = year { 2028 } / January / 1; day < sys_days(year { 2029 } / January / 1); day += days(1)) {
        year_month_day date { day };
        char path[40];
        std::snprintf(path, sizeof path, "/humorous/%04d%02u%02u.txt", int(date.year()), unsigned(date.month()),
            unsigned(date.day()));
        auto joke = HTTPClient::textOfURL(server.url(path));
        ASSERT_TRUE(joke) << path;
        auto separator = joke->find("|||");
        ASSERT_NE(separator, std::string::npos) << path;
        EXPECT_GT(separator, 0u) << path;
        EXPECT_NE(joke->find("\n——《", separator), std::string::npos) << path;
        jokes.push_back(*joke);
    }
    // Two copies of one joke may differ in their punctuation alone: they are compared by their words.
    std::set<std::u32string> told;
    for (const auto& joke : jokes) {
        std::u32string words;
        for (char32_t c : utf8::decode(joke.substr(joke.find("|||") + 3, joke.find("\n——《") - joke.find("|||") - 3))) {
            if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'z' && std::isalpha(int(c))) || c >= 0x3400)
                words += c;
        }
        told.insert(words);
    }
    EXPECT_EQ(told.size(), jokes.size()) << "some joke is told on two days of the year";

    // The old prints' variant characters are shown in their standard forms: every character is one
    // of the national standard set, but for the few rare ones that are the right ones.
    const std::u32string rare = U"挦弇熯唗铏芉䏲皛㾗羑鞚㩀攽䛖";
    iconv_t standard = iconv_open("GB2312", "UTF-8");
    ASSERT_NE(standard, iconv_t(-1));
    std::set<std::string> variants;
    for (const auto& joke : jokes) {
        for (char32_t c : utf8::decode(joke)) {
            if (c < 0x3400 || (c >= 0xA000 && c < 0x20000) || rare.find(c) != std::u32string::npos)
                continue;
            std::string character = utf8::encode(std::u32string(1, c));
            char out[8];
            char* in = character.data();
            char* to = out;
            std::size_t inLeft = character.size(), outLeft = sizeof out;
            if (iconv(standard, &in, &inLeft, &to, &outLeft) == std::size_t(-1))
                variants.insert(character);
        }
    }
    iconv_close(standard);
    std::string shown;
    for (const auto& variant : variants)
        shown += variant;
    EXPECT_TRUE(variants.empty()) << shown;
}

} // namespace
} // namespace qk
