// The first 保存 of a launch, through the whole program as it starts (every subsystem registered as
// the program registers them, the real application delegate) over a new home: the launch's one-time
// upgrades write their rows a few seconds in, the information page (资讯) writes its caches.
#include "app/QKCalendarAppDelegate.h"
#include "app/QKRootViewController.h"
#include "app/WallPages.h"
#include "engine/QKGlobalSettings.h"
#include "memo/QKGlobalReminders.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "testing/AppHarness.h"
#include "testing/CompiledStatements.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserFestivalIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The program over a copy of the seed user database, as a new home has it, the services answering
// from the shipped sample content.
struct ProgramRun {
    ProgramRun()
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
        for (auto service : { qk::Service::Weather, qk::Service::WarningFeed, qk::Service::AppStore })
            qk::ServiceURLs::setBase(service, server.url("/outside"));
        qk::ServiceURLs::setBase(qk::Service::News, server.url("/outside/news"));
        qk::ServiceURLs::setBase(qk::Service::Partners, server.url("/outside/partners"));
        // As the program registers its subsystems.
        UserFestivalIndex::install();
        registerAlmanacPages();
        registerCalendarPages();
        registerMemoBook();
        QKRootViewController::setOnTimer([](QKRootViewController& mainScreen) { QKGlobal::onTimer(mainScreen); });
        registerWallPages();
        registerAboutPage();
        registerFestivalPages();
        registerNotesPages();
        registerWeatherPages();
        registerToolsPages();
        registerSettingsPages();
        registerFortunePages();
        registerBirthChartPages();
        registerInfoPages();
        qk::testing::AppHarness::Options options;
        options.dateTime = "2026-05-20 10:00:00";
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
    }
    ~ProgramRun()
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
    }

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

// Compiling a statement takes longer than running it: the statements the first 保存 runs on the
// main loop, the save's and its repaint's (the kept memos and festivals read again once the
// launch's upgrades have written theirs), were compiled before it, and stayed compiled through
// the long runs of one-off statements of the upgrades and of the information page's caches.
TEST(FirstSaveFlow, TheFirstSaveOfALaunchRunsOnlyStatementsCompiledBefore)
{
    struct Case {
        const char* name;
        const char* before; // the steps from the launch to the add button
    };
    const Case cases[] = {
        // The festival rows land two seconds in, the next upgrade four seconds in.
        { "the upgrades land while the memo is typed", "launch\nadvance 0.5\n" },
        { "the upgrades have landed", "launch\nadvance 9\n" },
        { "after 资讯", "launch\nadvance 9\ntap btntianqi\nadvance 1\ntap pressback\nadvance 1\n" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ProgramRun run;
        ASSERT_TRUE(run.steps(std::string(each.before) + "tap AddActrionButton\nadvance 1\ntype 午饭\nadvance 1\n"));
        auto compiled = qk::testing::compiledStatements();
        std::vector<std::string> ran;
        {
            qk::testing::StatementsRun statements;
            ASSERT_TRUE(run.steps("tap btnDone\nadvance 1\n"));
            ran = statements.texts();
        }
        EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select * from bmemo where content=?1", 1, { "午饭" }).size(), 1u);
        EXPECT_FALSE(ran.empty());
        std::set<std::string> compiledBySave;
        for (const auto& sql : ran) {
            if (!compiled.contains(sql))
                compiledBySave.insert(sql);
        }
        EXPECT_EQ(compiledBySave, std::set<std::string> {});
    }
}

} // namespace
