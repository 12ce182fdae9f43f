// The rating prompt met the way a script meets it: the program launched again and again on one
// home, headless, each run following the same script, with the content server's parameter answer
// coming late in real time.
#include "app/QKCalendarAppDelegate.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Sandbox.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPromptTitle = "请给予评价，您的认可是我们前进的动力！";

// One run of the program on the sandbox's home: a fresh delegate over the files the runs before
// left, the settings read again from the file as a new process reads them.
struct ScriptRun {
    bool ran = false;
    std::string out;
};

ScriptRun runOnce(const std::string& script)
{
    QKGlobal::ResetGlobalDictionaries();
    std::shared_ptr<QKCalendarAppDelegate> app;
    qk::testing::AppHarness::Options options;
    options.dateTime = "2020-05-23 10:00:00";
    ScriptRun run;
    {
        qk::testing::AppHarness harness([&] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
        std::istringstream lines(script);
        std::ostringstream out;
        run.ran = harness.runScript(lines, out);
        run.out = out.str();
        harness.advance(1);
    }
    QKGlobal::ResetGlobalDictionaries();
    return run;
}

} // namespace

// The parameter answer lands at the same point of every run's clock however late it comes in real
// time, so a home with a settings file shows the prompt on its 5th launch and on no other, and the
// script of that launch taps "下次再说" and goes on as every other launch does.
TEST(RatingPromptFlow, TheSameScriptMeetsThePromptOnTheFifthLaunchWhateverTheAnswerDelay)
{
    for (auto delay : { std::chrono::milliseconds(0), std::chrono::milliseconds(400) }) {
        SCOPED_TRACE(delay.count());
        qk::SandboxGuard sandbox(qk::SandboxGuard::Options { qk::builtBundle() });
        qk::testing::LocalContentServer server;
        server.useAsContentServer();
        server.setFixture("/apk/canshu.txt", { 200, R"({"kaiping":{"canshu":"late"}})", "text/plain", delay });
        registerFestivalPages();
        struct ForgetPages {
            ~ForgetPages() { PageRegistry::forgetAll(); }
        } forgetPages;
        std::vector<int> prompted;
        for (int launch = 1; launch <= 6; ++launch) {
            SCOPED_TRACE(launch);
            bool fifth = launch == 5;
            ScriptRun run = runOnce(std::string("launch\n"
                                                "advance 9\n"
                                                "dump\n")
                + (fifth ? "tap 下次再说\n" : "")
                + "tap btnJR\n"
                  "advance 1\n"
                  "dump\n");
            ASSERT_TRUE(run.ran) << run.out;
            // The festivals button opened its page over the main screen: no alert took the tap.
            EXPECT_NE(run.out.find("\"QKFestivalView\""), std::string::npos);
            if (run.out.find(kPromptTitle) != std::string::npos)
                prompted.push_back(launch);
        }
        EXPECT_EQ(prompted, std::vector<int> { 5 });
        // Every run had the answer, and the counter kept every launch's step.
        auto lines = sandbox.logLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "canshu==late"), 6);
        EXPECT_EQ(QKGlobal::GetFlag(), 7);
    }
}
