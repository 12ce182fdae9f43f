#pragma once

// A sandbox for the weather's tests: a bundle whose reference database holds a few Weather rows,
// a content server on a free port that stands for the content server, the weather service and the
// warning feed, and the network type of the status bar. Tests bring their clock (a virtual clock
// guard, or the headless host's).
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "testing/LocalContentServer.h"
#include "testing/RunSql.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>

namespace weathertest {

// The Weather rows of the tests: field 1 the name, 3 the server's file, 4 the source flag.
inline constexpr const char* kWeatherRows = "CREATE TABLE Weather (WeatherID TEXT, WeatherName TEXT, Province TEXT, "
                                            "FileName TEXT, Flag TEXT);"
                                            "INSERT INTO Weather VALUES"
                                            " ('101010100', '北京', '北京', '101010100', '1'),"
                                            " ('101020100', '上海', '上海', '101020100', '0'),"
                                            " ('101220305', '芜湖县', '安徽', '', '2'),"
                                            " ('101280101', '广州', '广东', '', '3');";

// Status bar types for the network codes the readers ask for (1 fast, 2 middle, 3 slow, 0 none).
inline int statusBarTypeFor(int code)
{
    switch (code) {
    case 1:
        return 5;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}

class WeatherSandbox {
public:
    WeatherSandbox()
    {
        qk::testing::runSql(qk::files::join(sandbox.bundle(), "data.sqlite3"), kWeatherRows);
        QKGlobal::ResetGlobalDictionaries();
        server.useAsContentServer();
        qk::ServiceURLs::setBase(qk::Service::Weather, server.url("/outside/weather"));
        qk::ServiceURLs::setBase(qk::Service::WarningFeed, server.url("/outside/warning"));
        setNetwork(1);
    }
    ~WeatherSandbox()
    {
        qk::ServiceURLs::reset();
        QKGlobal::ResetGlobalDictionaries();
    }

    // Copies the pictures of the built bundle into the sandbox's bundle, for screenshots.
    void copyPictures()
    {
        const std::string built = qk::builtBundle();
        for (const auto& name : qk::files::list(built)) {
            if (name.ends_with(".png") || name.ends_with(".jpg"))
                qk::files::copy(qk::files::join(built, name), qk::files::join(sandbox.bundle(), name));
        }
    }

    void setNetwork(int code)
    {
        qk::NetworkProbe::setStatusBarNetworkType(qk::Sandbox::device(), statusBarTypeFor(code));
    }
    void setCity(const std::string& storedId)
    {
        qk::Plist cities = QKGlobal::GetQKSettingsValue("QKSettings_CSXZ");
        cities.replaceAt(2, qk::Plist(storedId));
        QKGlobal::SetQKSettingsValue("QKSettings_CSXZ", cities);
    }
    void serveFeed(const std::string& xml) { server.addFile("/outside/warning/static/xxfb/rss/alert.xml", xml); }

    qk::SandboxGuard sandbox;
    qk::testing::LocalContentServer server;
};

// A feed item in RSS; an empty field is left out of the item.
inline std::string feedItem(const std::string& code, const std::string& title, const std::string& pubDate,
    const std::string& description = "全文")
{
    std::string item = "<item>";
    if (!title.empty())
        item += "<title>" + title + "</title>";
    if (!code.empty())
        item += "<link>http://alert.invalid/alarm.html?file=" + code + "-20200523080000-0501.html</link>";
    if (!pubDate.empty())
        item += "<pubDate>" + pubDate + "</pubDate>";
    if (!description.empty())
        item += "<description>" + description + "</description>";
    return item + "</item>";
}

inline std::string feed(const std::string& items, const std::string& docTitles = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\">" + docTitles + "<channel>" + items
        + "</channel></rss>";
}

} // namespace weathertest
