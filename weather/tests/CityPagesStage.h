#pragma once

// A headless application with the weather pages registered and stand-ins for the pages they open,
// on a fixed day in Asia/Shanghai over the built bundle.
#include "engine/QKGlobalSettings.h"
#include "pages/DelegateSwitches.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"
#include "weather/WeatherPageLink.h"
#include "weather/tests/SettingTexts.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The screen the weather pages are opened from; a test gives its own opener (an information
// page or a weather page stand-in). Its switches say what the switch files would.
class CityPagesHost : public qk::ApplicationDelegate, public DelegateSwitches {
public:
    int isSystemCalNum() const override { return 0; }
    int appleAdID() const override { return 1; }
    int jingPinWallAdID() const override { return wall; }
    int wall = 1;

    explicit CityPagesHost(std::shared_ptr<qk::ViewController> page)
        : opener(std::move(page))
    {
    }
    bool didFinishLaunching(qk::Application&) override
    {
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        navigation = std::make_shared<qk::NavigationController>(opener);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return true;
    }

    std::shared_ptr<qk::Window> window;
    std::shared_ptr<qk::ViewController> opener;
    std::shared_ptr<qk::NavigationController> navigation;
};

// A weather page that records what the city pages ask of it.
class WeatherPageStandIn : public qk::ViewController, public WeatherPageLink {
public:
    void setQiehuanchengshi(const std::string& flag) override { calls.push_back("setQiehuanchengshi:" + flag); }
    void reload() override { calls.push_back("reload"); }
    void removeForecastView() override { calls.push_back("removeForecastView"); }
    void scrollBackScrollView() override { calls.push_back("scrollViewDidScroll:"); }
    std::vector<std::string> calls;
};

struct OpenedCityPage {
    std::string page;
    std::any arguments;
    template <typename T> const T& as() const { return std::any_cast<const T&>(arguments); }
};

class CityPagesStage {
public:
    struct Options {
        std::string dateTime = "2026-12-09 10:00:00";
        qk::DeviceClass device = qk::DeviceClass::Phone4;
    };

    explicit CityPagesStage(std::shared_ptr<qk::ViewController> opener = std::make_shared<qk::ViewController>())
        : CityPagesStage(std::move(opener), Options {})
    {
    }
    CityPagesStage(std::shared_ptr<qk::ViewController> opener, Options options)
        : m_sandbox(qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        registerWeatherPages();
        qk::testing::AppHarness::Options harnessOptions;
        harnessOptions.dateTime = options.dateTime;
        harnessOptions.device = options.device;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this, opener] { return host = std::make_shared<CityPagesHost>(opener); }, harnessOptions);
        EXPECT_TRUE(harness->launch());
    }
    ~CityPagesStage()
    {
        harness.reset();
        host.reset();
        PageRegistry::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
    }

    // A page the weather pages open that is not theirs: recorded, shown as an empty page.
    template <typename Arguments> void standIn(const std::string& name)
    {
        PageRegistry::registerPage<Arguments>(name, [this, name](qk::ViewController&, const Arguments& arguments) {
            opened.push_back({ name, arguments });
            auto page = std::make_shared<qk::ViewController>();
            return page;
        });
    }

    template <typename Arguments>
    std::shared_ptr<qk::ViewController> push(const std::string& name, const Arguments& arguments)
    {
        auto page = PageRegistry::make(name, *host->opener, arguments);
        EXPECT_TRUE(page);
        if (page)
            host->navigation->pushViewController(page, qk::Animated::No);
        harness->advance(1);
        return page;
    }

    qk::ViewController* top() const { return host->navigation->topViewController(); }

    qk::SandboxGuard m_sandbox;
    std::shared_ptr<CityPagesHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::vector<OpenedCityPage> opened;
};
