#pragma once

// The weather page headless over the weather sandbox: the page opened from a plain host page as
// the main screen opens it, on a fixed day, with the weather answers of a fixture server.
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/net/ServiceURLs.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "weather/QKWeatherViewController.h"
#include "weather/tests/WeatherStage.h"

#include <memory>
#include <string>

namespace weathertest {

class WeatherPageStage {
public:
    explicit WeatherPageStage(
        std::string dateTime = "2020-05-23 10:00:00", qk::DeviceClass device = qk::DeviceClass::Phone4)
    {
        weather.copyPictures();
        PageRegistry::forgetAll();
        registerWeatherPages();
        qk::testing::AppHarness::Options options;
        options.dateTime = std::move(dateTime);
        options.device = device;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<qk::testing::PageHost>(); }, options);
        EXPECT_TRUE(harness->launch());
    }
    ~WeatherPageStage()
    {
        page.reset();
        harness.reset();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
    }

    // Serves the weather answer of the content server's file of a city.
    void serveWeather(const std::string& file, const std::string& body)
    {
        weather.server.addFile("/weather/" + file + ".txt", body);
    }
    void serveFixture(const std::string& file, qk::ContentServer::Fixture fixture)
    {
        weather.server.setFixture("/weather/" + file + ".txt", std::move(fixture));
    }

    // Points the content server and the weather service at a port nobody listens on.
    void serverDown()
    {
        qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
        qk::ServiceURLs::setBase(qk::Service::Weather, "http://127.0.0.1:9");
    }

    // Opens the page as the main screen does and lets it load and fetch.
    std::shared_ptr<QKWeatherViewController> open()
    {
        auto made = PageRegistry::make("QKWeatherViewController", *host->opener);
        page = std::dynamic_pointer_cast<QKWeatherViewController>(made);
        EXPECT_TRUE(page);
        if (page)
            Presentations::slideIn(*host->opener->view(), page->view(), page->view()->frame().width(), 0, 0.3);
        harness->advance(1);
        return page;
    }
    // Asks the page to load again, as the city pages do after a switch.
    void reload(const std::string& storedId)
    {
        weather.setCity(storedId);
        page->setQiehuanchengshi("1");
        page->reload();
        harness->advance(1);
    }

    WeatherSandbox weather;
    std::shared_ptr<qk::testing::PageHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<QKWeatherViewController> page;
};

} // namespace weathertest
