// The program killed at any moment of the writes a launch makes must leave settings and
// defaults that the next launch reads. The killing is done by a small program of its own
// (tests/helpers/SettingsCrashWriter.cpp), in this test's sandbox.
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(SettingsCrash, KillingALaunchAtRandomMomentsLeavesReadableFiles)
{
    const char* build = std::getenv("QK_BUILD_DIR");
    ASSERT_TRUE(build) << "run through CTest";
    qk::SandboxGuard sandbox;
    std::string command = std::string(build) + "/app/qk_settings_crash_writer '" + sandbox.home() + "' 3 200";
    std::unique_ptr<FILE, int (*)(FILE*)> output(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_TRUE(output);
    std::string said;
    std::array<char, 256> buffer {};
    while (std::fgets(buffer.data(), int(buffer.size()), output.get()))
        said += buffer.data();
    int status = ::pclose(output.release());
    EXPECT_EQ(said, "ok\n");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(qk::keptAside(qk::files::join(qk::Sandbox::documents(), "QKSettings.plist")).empty());
}

} // namespace
