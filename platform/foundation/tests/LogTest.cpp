#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"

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
