// The first 保存 of a launch, through the whole program as it starts (every subsystem registered as
// the program registers them, the real application delegate) over a new home: the launch's one-time
// upgrades write their rows a few seconds in, the information page (资讯) writes its caches.
#include "WholeProgramRun.h"
#include "app/QKCalendarAppDelegate.h"
#include "testing/AppHarness.h"
#include "testing/CompiledStatements.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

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
        WholeProgramRun run({ .script = 0, .device = qk::DeviceClass::Phone4 });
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
