#pragma once

#include "app/AdSwitches.h"
#include "app/QKRootViewController.h"
#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "pages/DelegateSwitches.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/AWTableViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKFestivalViewControllerArguments.h"
#include "pages/arguments/QKHistoryViewControllerArguments.h"
#include "pages/arguments/QKJieriGengduoViewControllerArguments.h"
#include "pages/arguments/QKPasswordSetUpViewControllerArguments.h"
#include "pages/arguments/QKShowYJViewControllerArguments.h"
#include "pages/arguments/YJAlgorithmViewControllerArguments.h"
#include "pages/arguments/YuJingViewControllerArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/NativeAdClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "userdata/QKGlobalDatabase.h"

#include <any>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mainscreen {

using qk::builtBundle;

// A page of another subsystem as the main screen sees it: a controller with a named view.
class StandInPage : public qk::ViewController {
public:
    StandInPage(std::string className, std::any given)
        : page(std::move(className))
        , arguments(std::move(given))
    {
    }
    std::string page;
    std::any arguments;

protected:
    void loadView() override
    {
        auto view = std::make_shared<qk::View>(qk::Screen::main().bounds());
        view->setName(page);
        view->setBackgroundColor(qk::Color::white());
        setView(view);
    }
};

// The application as far as the main screen needs one: a window with the main screen at the
// root of a navigation controller whose bar is hidden, and the two ad switches.
class MainScreenApp : public qk::ApplicationDelegate, public AdSwitches, public DelegateSwitches {
public:
    bool didFinishLaunching(qk::Application&) override
    {
        // As the program starts: every text and lettered picture in the script the settings choose.
        QKGlobal::ShowTextsInScript();
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        root = std::make_shared<QKRootViewController>();
        navigation = std::make_shared<qk::NavigationController>(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return true;
    }
    int appleAdID() const override { return apple; }
    int jingPinWallAdID() const override { return wall; }
    int isSystemCalNum() const override { return 0; }

    int apple = 0;
    int wall = 0;
    std::shared_ptr<QKRootViewController> root;
    std::shared_ptr<qk::NavigationController> navigation;
};

// A page made through the registry, with the arguments it was made with.
struct Opened {
    std::string page;
    std::any arguments;
    std::shared_ptr<StandInPage> controller;

    // The page's arguments as the struct it was registered with.
    template <typename Arguments> const Arguments& as() const { return std::any_cast<const Arguments&>(arguments); }
    // initWithArrayData: and setLDisItemKey: of either memo editor.
    std::pair<std::int64_t, std::int64_t> editorKeys() const
    {
        if (page == "QKDiaryEditViewController")
            return { as<QKDiaryEditViewControllerArguments>().arrayDataKey,
                as<QKDiaryEditViewControllerArguments>().lDisItemKey };
        return { as<QKDiaryEditViewRurEdurArguments>().arrayDataKey,
            as<QKDiaryEditViewRurEdurArguments>().lDisItemKey };
    }
};

using PageRecorder = std::function<void(const Opened&)>;

// A stand-in with a back button, "standInBack", so that a script can leave it.
class LeavableStandIn : public StandInPage {
public:
    using StandInPage::StandInPage;

protected:
    void loadView() override
    {
        StandInPage::loadView();
        auto back = std::make_shared<qk::Button>(qk::Rect { 5, 22, 50, 30 });
        back->setName("standInBack");
        back->setTitle("返回");
        back->setTitleColor(qk::Color::black());
        back->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) {
            if (auto* navigation = navigationController())
                navigation->popViewController(qk::Animated::No);
        });
        view()->addSubview(back);
    }
};

template <typename Arguments = PageRegistry::NoArguments, typename Page = StandInPage>
void registerStandIn(const std::string& page, const PageRecorder& record)
{
    PageRegistry::registerPage<Arguments>(page, [record, page](qk::ViewController&, const Arguments& arguments) {
        auto made = std::make_shared<Page>(page, arguments);
        record({ page, arguments, made });
        return made;
    });
}

// A stand-in for every page the main screen and the delegate open, each registered with the
// arguments its page declares; `record` hears of every page made.
inline void registerStandIns(const PageRecorder& record)
{
    for (const char* page : { "QKVaRirViewController", "QKDiaryListViewController", "QKToolsViewController",
             "QKFestivalSearchViewController", "QKWeatherViewController", "QKHolidayViewController",
             "QKSettingsViewController" })
        registerStandIn(page, record);
    registerStandIn<QKShowYJViewControllerArguments>("QKShowYJViewController", record);
    registerStandIn<YJAlgorithmViewControllerArguments>("YJAlgorithmViewController", record);
    registerStandIn<QKHistoryViewControllerArguments>("QKHistoryViewController", record);
    registerStandIn<QKDiaryEditViewRurEdurArguments>("QKDiaryEditViewRurEdur", record);
    registerStandIn<QKDiaryEditViewControllerArguments>("QKDiaryEditViewController", record);
    registerStandIn<QKFestivalViewControllerArguments>("QKFestivalViewController", record);
    registerStandIn<AWTableViewControllerArguments>("AWTableViewController", record);
    registerStandIn<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController", record);
    registerStandIn<QKJieriGengduoViewControllerArguments>("QKJieriGengduoViewController", record);
    registerStandIn<YuJingViewControllerArguments>("YuJingViewController", record);
    registerStandIn<QKPasswordSetUpViewControllerArguments>("QKPasswordSetUpViewController", record);
}

// One launch of the main screen on a device class, over the built bundle, with a fresh copy of
// the seed user database, the content service pointed at a local server and every page
// replaced by a stand-in that records how it was made. `before` runs in the sandbox before
// the launch (files and defaults of an earlier run).
class MainScreenStage {
public:
    struct Options {
        qk::DeviceClass device = qk::DeviceClass::Phone4;
        std::string dateTime = "2020-05-23 10:00:00";
        bool pages = true; // register stand-ins for every page
        std::function<void()> before = {};
        bool awaitNetwork = true; // false: answers land whenever the server sends them
    };

    MainScreenStage()
        : MainScreenStage(Options {})
    {
    }
    explicit MainScreenStage(Options options)
        : m_sandbox(qk::SandboxGuard::Options { builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        qk::AdNetwork::reset();
        PageRegistry::forgetAll();
        QKRootViewController::setOnTimer({});
        qk::files::copy(builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        server.useAsContentServer();
        if (options.pages)
            registerStandIns();
        if (options.before)
            options.before();
        qk::testing::AppHarness::Options host;
        host.device = options.device;
        host.dateTime = options.dateTime;
        host.awaitNetwork = options.awaitNetwork;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<MainScreenApp>(); }, host);
    }
    ~MainScreenStage()
    {
        // Animations still running hold the screens they move; they end before the screen goes.
        if (app)
            harness->advance(1);
        harness.reset();
        PageRegistry::forgetAll();
        QKRootViewController::setOnTimer({});
        qk::AdNetwork::reset();
        QKGlobal::ResetGlobalDictionaries();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }

    bool launch()
    {
        bool launched = harness->launch();
        harness->advance(0.5);
        return launched;
    }
    QKRootViewController& root() { return *app->root; }
    qk::View& rootView() { return *app->root->view(); }
    qk::View* named(std::string_view name) { return app->root->view()->viewNamed(name); }

    void registerStandIns()
    {
        mainscreen::registerStandIns([this](const Opened& page) { opened.push_back(page); });
    }

    // Waits (in real time, the clock standing still) for an answer from the HTTP client's own thread;
    // work on the worker pool needs no waiting, advancing the clock settles it.
    bool waitFor(const std::function<bool()>& done) { return qk::testing::pumpUntil(done); }

    qk::SandboxGuard m_sandbox;
    qk::testing::LocalContentServer server;
    std::shared_ptr<MainScreenApp> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::vector<Opened> opened;
};

} // namespace mainscreen
