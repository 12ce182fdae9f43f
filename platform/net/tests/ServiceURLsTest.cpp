#include "platform/net/ServiceURLs.h"
#include "platform/net/ServiceDefaultOrigin.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qk {
namespace {

// The program's own defaults: the test support points unset services elsewhere, and gets that back.
class ServiceURLsTest : public ::testing::Test {
protected:
    ServiceURLsTest()
    {
        ServiceURLs::reset();
        m_testOrigin = ServiceURLs::base(Service::Content);
        ServiceURLs::setDefaultOrigin("");
    }
    ~ServiceURLsTest() override
    {
        unsetenv("QK_CONTENT_URL");
        unsetenv("QK_WEATHER_URL");
        ServiceURLs::setDefaultOrigin(m_testOrigin);
        ServiceURLs::reset();
    }

private:
    std::string m_testOrigin;
};

constexpr Service kEveryService[]
    = { Service::Content, Service::Weather, Service::WarningFeed, Service::News, Service::Partners, Service::AppStore };

TEST_F(ServiceURLsTest, EverythingDefaultsToTheLocalServer)
{
    const auto local = ServiceURLs::localContentServer();
    EXPECT_EQ(local, "http://127.0.0.1:8417");
    for (auto service : kEveryService)
        EXPECT_TRUE(ServiceURLs::base(service).starts_with(local + "")) << ServiceURLs::base(service);
    EXPECT_EQ(ServiceURLs::url(Service::Content, "/apk/canshu.txt"), local + "/apk/canshu.txt");
}

TEST_F(ServiceURLsTest, OptionsWinOverTheEnvironment)
{
    setenv("QK_CONTENT_URL", "http://127.0.0.1:9000/", 1);
    setenv("QK_WEATHER_URL", "http://127.0.0.1:9001/w", 1);
    const char* argv[] = { "qkcalendarEx", "--content-url=http://127.0.0.1:9100/base/", "--headless", "--weather-url",
        "http://127.0.0.1:9200", "script.txt" };
    std::string error;
    auto rest = ServiceURLs::configure(6, argv, error);
    EXPECT_EQ(rest, (std::vector<std::string> { "qkcalendarEx", "--headless", "script.txt" }));
    EXPECT_EQ(ServiceURLs::url(Service::Content, "/apk/canshu.txt"), "http://127.0.0.1:9100/base/apk/canshu.txt");
    EXPECT_EQ(ServiceURLs::url(Service::Weather, "forecast"), "http://127.0.0.1:9200/forecast");

    ServiceURLs::reset();
    ServiceURLs::configure(1, argv, error);
    EXPECT_EQ(ServiceURLs::url(Service::Content, "apk/canshu.txt"), "http://127.0.0.1:9000/apk/canshu.txt");
    EXPECT_EQ(ServiceURLs::base(Service::Weather), "http://127.0.0.1:9001/w");
}

// A service option without a value, or with anything but an http(s) URL, is refused and named, as
// the other options are: a program handed "notaurl" would else fail every fetch in silence.
TEST_F(ServiceURLsTest, AnOptionWithoutAnHttpURLIsRefused)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* environment; // QK_NEWS_URL
        const char* named;
    } cases[] = {
        { { "--content-url" }, nullptr, "--content-url needs a value" },
        { { "--content-url", "notaurl" }, nullptr, "notaurl" },
        { { "--weather-url=notaurl" }, nullptr, "--weather-url" },
        { { "--store-url=" }, nullptr, "--store-url" },
        { { "--partners-url", "ftp://127.0.0.1/x" }, nullptr, "ftp://" },
        { { "--warning-url", "http://" }, nullptr, "--warning-url" },
        { { "--news-url", "http://127.0.0.1:99999" }, nullptr, "--news-url" },
        { { "--content-url", "http://exa mple.com" }, nullptr, "--content-url" },
        { { "--content-url", "--headless" }, nullptr, "--headless" },
        { {}, "127.0.0.1:8417", "QK_NEWS_URL" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        ServiceURLs::reset();
        if (c.environment)
            setenv("QK_NEWS_URL", c.environment, 1);
        else
            unsetenv("QK_NEWS_URL");
        std::vector<const char*> argv { "qkcalendarEx" };
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string error;
        EXPECT_FALSE(ServiceURLs::configure(int(argv.size()), argv.data(), error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    unsetenv("QK_NEWS_URL");
    for (const char* good : { "http://127.0.0.1:8417", "https://example.com/base/", "HTTP://[::1]:9000/x",
             "http://user@host.example:80/?q#f" })
        EXPECT_TRUE(ServiceURLs::isServiceURL(good)) << good;
}

// A program that starts another (the widget host starting the application) hands on the servers it
// was given, and only those: the child keeps its own defaults for the rest.
TEST_F(ServiceURLsTest, TheServersGivenAreHandedOnAsOptions)
{
    EXPECT_TRUE(ServiceURLs::options().empty());
    setenv("QK_WEATHER_URL", "http://127.0.0.1:9001/w", 1);
    const char* argv[]
        = { "qkwidgethost", "--content-url", "http://127.0.0.1:9100/", "--news-url=http://127.0.0.1:9100/n" };
    std::string error;
    ServiceURLs::configure(4, argv, error);
    auto handed = ServiceURLs::options();
    EXPECT_EQ(handed,
        (std::vector<std::string> { "--content-url=http://127.0.0.1:9100", "--weather-url=http://127.0.0.1:9001/w",
            "--news-url=http://127.0.0.1:9100/n" }));

    // What the child reads from them is what the parent had.
    std::vector<std::string> before;
    for (auto service : kEveryService)
        before.push_back(ServiceURLs::base(service));
    unsetenv("QK_WEATHER_URL");
    ServiceURLs::reset();
    std::vector<const char*> child { "qkcalendarEx" };
    for (const auto& option : handed)
        child.push_back(option.c_str());
    EXPECT_EQ(
        ServiceURLs::configure(int(child.size()), child.data(), error), std::vector<std::string> { "qkcalendarEx" });
    std::vector<std::string> after;
    for (auto service : kEveryService)
        after.push_back(ServiceURLs::base(service));
    EXPECT_EQ(after, before);
}

// What a test program does: every service nobody set goes to a closed port, also after a reset,
// and a program started meanwhile is handed all of them.
TEST_F(ServiceURLsTest, ADefaultOriginMovesEveryServiceNobodySet)
{
    ServiceURLs::setBase(Service::Weather, "http://127.0.0.1:9001/w");
    ServiceURLs::setDefaultOrigin("http://127.0.0.1:9/");
    EXPECT_EQ(ServiceURLs::base(Service::Content), "http://127.0.0.1:9");
    EXPECT_EQ(ServiceURLs::base(Service::News), "http://127.0.0.1:9/outside/news");
    EXPECT_EQ(ServiceURLs::base(Service::Weather), "http://127.0.0.1:9001/w");
    ServiceURLs::reset();
    for (auto service : kEveryService) {
        EXPECT_TRUE(ServiceURLs::base(service).starts_with("http://127.0.0.1:9")) << ServiceURLs::base(service);
        EXPECT_FALSE(ServiceURLs::base(service).starts_with(ServiceURLs::localContentServer()));
    }
    EXPECT_EQ(ServiceURLs::options(),
        (std::vector<std::string> { "--content-url=http://127.0.0.1:9",
            "--weather-url=http://127.0.0.1:9/outside/weather", "--warning-url=http://127.0.0.1:9/outside/warning",
            "--news-url=http://127.0.0.1:9/outside/news", "--partners-url=http://127.0.0.1:9/outside/partners",
            "--store-url=http://127.0.0.1:9/outside/store" }));
    // Handed as variables instead, the options the started program is given still win.
    auto variables = ServiceURLs::environment();
    ASSERT_EQ(variables.size(), std::size(kEveryService));
    EXPECT_EQ(variables[0], "QK_CONTENT_URL=http://127.0.0.1:9");
    EXPECT_EQ(variables[1], "QK_WEATHER_URL=http://127.0.0.1:9/outside/weather");
    for (auto& variable : variables)
        putenv(variable.data());
    ServiceURLs::setDefaultOrigin("");
    ServiceURLs::reset();
    std::string error;
    const char* child[] = { "qkcalendarEx", "--content-url=http://127.0.0.1:9100" };
    ServiceURLs::configure(2, child, error);
    EXPECT_EQ(ServiceURLs::base(Service::Content), "http://127.0.0.1:9100");
    EXPECT_EQ(ServiceURLs::base(Service::AppStore), "http://127.0.0.1:9/outside/store");
    for (auto& variable : variables)
        unsetenv(variable.substr(0, variable.find('=')).c_str());
    ServiceURLs::reset();

    // A service set to the local content server is what a started program would take anyway.
    ServiceURLs::setDefaultOrigin("");
    ServiceURLs::setBase(Service::News, ServiceURLs::localContentServer() + "/outside/news");
    EXPECT_TRUE(ServiceURLs::options().empty());
}

} // namespace
} // namespace qk
