#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"

#include <filesystem>

using namespace qk;

using LogTest = SandboxTest;

TEST_F(LogTest, WritesOneLinePerCallToTheSandboxLogFile)
{
    NSLog("保存成功");
    NSLog("second");
    EXPECT_EQ(sandbox.logLines(), (std::vector<std::string> { "保存成功", "second" }));
    EXPECT_EQ(sandbox.logFile(), Sandbox::logFile());

    setLogFile("");
    NSLog("only to the console");
    EXPECT_EQ(sandbox.logLines().size(), 2u);
}

// The program's terminal shows warnings and errors only; the log file still gets every line.
TEST_F(LogTest, TerminalShowsOnlyWarningsAndErrorsWhenAskedWhileTheFileKeepsAll)
{
    struct Case {
        TerminalLog terminal;
        std::string expectedTerminal;
    };
    const Case cases[] {
        { TerminalLog::WarningsAndErrors, "warning: cannot write x\nerror: 打开数据库失败\n" },
        { TerminalLog::Everything, "plain\nwarning: cannot write x\nerror: 打开数据库失败\n" },
    };
    for (const auto& c : cases) {
        setTerminalLog(c.terminal);
        setLogFile(sandbox.logFile());
        std::filesystem::remove(sandbox.logFile());
        ::testing::internal::CaptureStderr();
        NSLog("plain");
        logWarning("cannot write x");
        logError("打开数据库失败");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expectedTerminal);
        EXPECT_EQ(sandbox.logLines(), (std::vector<std::string> { "plain", "cannot write x", "打开数据库失败" }));
    }
    setTerminalLog(TerminalLog::Everything);
}
