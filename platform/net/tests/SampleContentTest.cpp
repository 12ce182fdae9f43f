#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPClient.h"
#include "testing/LocalContentServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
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
    const std::size_t told = std::set<std::string>(jokes.begin(), jokes.end()).size();
    EXPECT_EQ(told, jokes.size()) << "some joke is told on two days of the year";
    for (std::size_t day = 0; day < jokes.size(); ++day) {
        for (std::size_t later = day + 1; later < std::min(day + told, jokes.size()); ++later)
            EXPECT_NE(jokes[day], jokes[later]) << "days " << day << " and " << later;
        if (day + told < jokes.size()) {
            EXPECT_EQ(jokes[day], jokes[day + told]) << "day " << day;
        }
    }
}

} // namespace
} // namespace qk
