#include "platform/net/ServiceURLs.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qk {
namespace {

class ServiceURLsTest : public ::testing::Test {
protected:
    ServiceURLsTest() { ServiceURLs::reset(); }
    ~ServiceURLsTest() override
    {
        unsetenv("QK_CONTENT_URL");
        unsetenv("QK_WEATHER_URL");
        ServiceURLs::reset();
    }
};

TEST_F(ServiceURLsTest, EverythingDefaultsToTheLocalServer)
{
    const auto local = ServiceURLs::localContentServer();
    EXPECT_EQ(local, "http://127.0.0.1:8417");
    for (auto service : { Service::Content, Service::Weather, Service::WarningFeed, Service::News, Service::Partners,
             Service::AppStore })
        EXPECT_TRUE(ServiceURLs::base(service).starts_with(local + "")) << ServiceURLs::base(service);
    EXPECT_EQ(ServiceURLs::url(Service::Content, "/apk/canshu.txt"), local + "/apk/canshu.txt");
}

TEST_F(ServiceURLsTest, OptionsWinOverTheEnvironment)
{
    setenv("QK_CONTENT_URL", "http://127.0.0.1:9000/", 1);
    setenv("QK_WEATHER_URL", "http://127.0.0.1:9001/w", 1);
    const char* argv[] = { "qkcalendarEx", "--content-url=http://127.0.0.1:9100/base/", "--headless", "--weather-url",
        "http://127.0.0.1:9200", "script.txt" };
    auto rest = ServiceURLs::configure(6, argv);
    EXPECT_EQ(rest, (std::vector<std::string> { "qkcalendarEx", "--headless", "script.txt" }));
    EXPECT_EQ(ServiceURLs::url(Service::Content, "/apk/canshu.txt"), "http://127.0.0.1:9100/base/apk/canshu.txt");
    EXPECT_EQ(ServiceURLs::url(Service::Weather, "forecast"), "http://127.0.0.1:9200/forecast");

    ServiceURLs::reset();
    ServiceURLs::configure(1, argv);
    EXPECT_EQ(ServiceURLs::url(Service::Content, "apk/canshu.txt"), "http://127.0.0.1:9000/apk/canshu.txt");
    EXPECT_EQ(ServiceURLs::base(Service::Weather), "http://127.0.0.1:9001/w");
}

} // namespace
} // namespace qk
