#pragma once

// The main screen with the real information, weather and tools pages over a local content server
// that has the sample restriction rules, for the flow tests of the pages the information page opens.
#include "InformationSteps.h"
#include "MainScreenStage.h"
#include "info/QKHistoryViewController.h"
#include "pages/Subsystems.h"
#include "platform/net/ServiceURLs.h"

namespace mainscreen {

struct InformationPagesRun {
    InformationPagesRun(qk::DeviceClass device, std::function<void()> before, bool awaitNetwork = true)
        : stage({ .device = device,
            .dateTime = "2026-06-11 10:00:00",
            .before = std::move(before),
            .awaitNetwork = awaitNetwork })
    {
        registerInfoPages();
        registerWeatherPages();
        registerToolsPages();
        stage.server.server().record(500);
        for (const char* city : { "beijing", "chengdu", "hangzhou" })
            stage.server.addFile(std::string("PM2D5/carlimit/") + city + ".txt", carLimitSample(city));
    }
    // The content server's sample restriction rules of a city.
    static std::string carLimitSample(const std::string& city)
    {
        return qk::files::read(qk::builtBundle() + "/../sample-content/PM2D5/carlimit/" + city + ".txt").value_or("");
    }
    ~InformationPagesRun() { qk::ServiceURLs::reset(); }

    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    template <typename Page> Page* topAs() { return dynamic_cast<Page*>(top()); }
    bool tap(const std::string& name)
    {
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(1);
        return tapped;
    }
    // Lets every answer of the content server arrive and the pages take it.
    void settle() { settleNetwork(stage); }
    // 资讯 on the main screen.
    QKHistoryViewController* openInformation()
    {
        if (!tap("btntianqi"))
            return nullptr;
        settle();
        return topAs<QKHistoryViewController>();
    }
    // Nothing answers on port 1.
    static void serverDown()
    {
        for (auto service : { qk::Service::Content, qk::Service::Partners, qk::Service::News })
            qk::ServiceURLs::setBase(service, "http://127.0.0.1:1");
    }
    std::size_t asked(const std::string& path) const { return stage.server.requestsFor(path); }
    void screenshot(const std::string& name)
    {
        auto bounds = qk::Screen::main().bounds();
        stage.harness->saveScreenshot(
            name + "-" + std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height())));
    }

    MainScreenStage stage;
};

} // namespace mainscreen
