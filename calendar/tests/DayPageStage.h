#pragma once

#include "DayTestSupport.h"
#include "calendar/QKShowYJViewController.h"
#include "pages/DelegateSwitches.h"
#include "pages/PageClosed.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKShowYJViewControllerArguments.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/VirtualClock.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

// The main screen as far as the day page needs one: the root of a navigation controller that
// counts the closings of the pages it opened (the main screen refreshes on each), and the
// delegate's switches.
class StageRoot : public qk::ViewController {
public:
    void viewDidLoad() override
    {
        qk::NotificationCenter::defaultCenter().addObserver(
            qk::Owner(weak_from_this()), PageClosed::kNotification, [this](const qk::Notification&) { ++refreshed; },
            PageClosed::address(*this));
    }
    int refreshed = 0;
};

class DayPageApp : public qk::ApplicationDelegate, public DelegateSwitches {
public:
    bool didFinishLaunching(qk::Application&) override
    {
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        root = std::make_shared<StageRoot>();
        navigation = std::make_shared<qk::NavigationController>(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return true;
    }
    int isSystemCalNum() const override { return systemCal; }
    int appleAdID() const override { return 1; }

    int systemCal = 0;
    std::shared_ptr<qk::Window> window;
    std::shared_ptr<StageRoot> root;
    std::shared_ptr<qk::NavigationController> navigation;
};

// A page another subsystem builds, as the day page makes it.
class StandIn : public qk::ViewController {
public:
    explicit StandIn(std::string className)
        : name(std::move(className))
    {
    }
    std::string name;

protected:
    void loadView() override
    {
        auto view = std::make_shared<qk::View>(qk::Screen::main().bounds());
        view->setName(name);
        view->setBackgroundColor(qk::Color::white());
        setView(view);
    }
};

struct MadePage {
    std::string name;
    std::any arguments;
    qk::ViewController* opener = nullptr;
    template <typename T> const T& as() const { return std::any_cast<const T&>(arguments); }
};

// One launch with the day page registered, pushed on `day` by the stand-in main screen, and the
// pages it opens recorded.
class DayPageStage : public DaySandboxTest {
protected:
    DayPageStage()
    {
        PageRegistry::forgetAll();
        registerCalendarPages();
        server.useAsContentServer();
    }

    void launch(qk::CivilDate day, qk::DeviceClass device = qk::DeviceClass::Phone4, std::string zrKey = {})
    {
        // One application at a time: a harness puts the clock it replaced back when it goes.
        if (harness)
            harness->advance(1);
        page.reset();
        harness.reset();
        qk::testing::AppHarness::Options options;
        options.device = device;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<DayPageApp>(); }, options);
        ASSERT_TRUE(harness->launch());
        QKShowYJViewControllerArguments arguments;
        arguments.currentDate = { day.year, std::int8_t(day.month), std::int8_t(day.day) };
        arguments.zrKey = std::move(zrKey);
        auto opened = PageRegistry::make("QKShowYJViewController", *app->root, arguments);
        page = std::dynamic_pointer_cast<QKShowYJViewController>(opened);
        ASSERT_TRUE(page);
        app->navigation->pushViewController(page, qk::Animated::No);
        harness->advance(0.5);
    }

    template <typename Arguments> void record(const std::string& name)
    {
        PageRegistry::registerPage<Arguments>(
            name, [this, name](qk::ViewController& opener, const Arguments& arguments) {
                made.push_back({ name, arguments, &opener });
                return std::make_shared<StandIn>(name);
            });
    }

    qk::CivilDate shown() const { return { page->currentDate.year, page->currentDate.month, page->currentDate.day }; }

    ~DayPageStage() override
    {
        if (harness)
            harness->advance(1);
        page.reset();
        harness.reset();
        PageRegistry::forgetAll();
        qk::ServiceURLs::reset();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }

    qk::testing::LocalContentServer server;
    std::shared_ptr<DayPageApp> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<QKShowYJViewController> page;
    std::vector<MadePage> made;
};
