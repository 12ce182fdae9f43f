#pragma once

#include "app/EverySubsystem.h"
#include "app/QKCalendarAppDelegate.h"
#include "app/QKRootViewController.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

// The whole program with every subsystem registered as the program registers them, over the
// shipped sample content and a copy of the seed user database (a new home), in the script given (1 traditional), on the
// device given, at the moment given. Launched by its harness.
struct WholeProgramRun {
    struct Options {
        int script = 1;
        std::string dateTime = "2026-05-20 10:00:00";
        qk::DeviceClass device = qk::DeviceClass::Phone47;
    };

    explicit WholeProgramRun(Options options)
        : sandbox(qk::SandboxGuard::Options { qk::builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        qk::Keyboard::shared().reset();
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        std::filesystem::copy(qk::builtBundle() + "/../sample-content", server.folder(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        server.server().setFillsOwnAddress(true);
        server.useAsContentServer();
        for (auto [service, path] : { std::pair { qk::Service::Weather, "/outside/weather" },
                 std::pair { qk::Service::WarningFeed, "/outside/warning" },
                 std::pair { qk::Service::News, "/outside/news" },
                 std::pair { qk::Service::Partners, "/outside/partners" },
                 std::pair { qk::Service::AppStore, "/outside/store" } })
            qk::ServiceURLs::setBase(service, server.url(path));
        registerEverySubsystem();
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(options.script));
        EXPECT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
        QKGlobal::ResetGlobalDictionaries();
        qk::testing::AppHarness::Options harnessOptions;
        harnessOptions.device = options.device;
        harnessOptions.dateTime = std::move(options.dateTime);
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<QKCalendarAppDelegate>(); }, harnessOptions);
    }
    ~WholeProgramRun()
    {
        for (auto* alert : qk::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
        if (app)
            harness->advance(1);
        harness.reset();
        QKRootViewController::setOnTimer({});
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        qk::ServiceURLs::reset();
        QKGlobal::ResetGlobalDictionaries();
        qk::Keyboard::shared().reset();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }
    WholeProgramRun(const WholeProgramRun&) = delete;
    WholeProgramRun& operator=(const WholeProgramRun&) = delete;

    // Script lines (AppHarness::runScript); false, with what the script printed, when one failed.
    bool steps(const std::string& lines)
    {
        std::istringstream script(lines);
        std::ostringstream out;
        bool done = harness->runScript(script, out);
        EXPECT_TRUE(done) << out.str();
        return done;
    }

    qk::SandboxGuard sandbox;
    qk::testing::LocalContentServer server;
    std::shared_ptr<QKCalendarAppDelegate> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
};
