#include "platform/net/NetworkProbe.h"

#include "platform/foundation/Sandbox.h"
#include "testing/LocalContentServer.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

TEST(NetworkProbeTest, CodesFromTheDeviceFile)
{
    testing::LocalContentServer scratch; // only for its temporary folder
    auto device = scratch.folder() + "/Device";
    struct Case {
        std::optional<std::string> file; // none: no file at all
        std::optional<int> type;
        int code;
    };
    const Case cases[] = {
        { std::nullopt, NetworkProbe::defaultStatusBarType, 1 },
        { "0", 0, 0 },
        { "1", 1, 3 },
        { "2\n", 2, 2 },
        { " 5 ", 5, 1 },
        { "3", 3, 1 },
        { "none", std::nullopt, 0 },
        { "", std::nullopt, 0 },
        { "2g", std::nullopt, 0 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file.value_or("(no file)"));
        auto path = files::join(device, NetworkProbe::fileName);
        files::remove(path);
        if (c.file) {
            files::createDirectories(device);
            ASSERT_TRUE(files::write(path, *c.file));
        }
        auto type = NetworkProbe::statusBarNetworkType(device);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(NetworkProbe::codeForStatusBarType(type), c.code);
    }
}

TEST(NetworkProbeTest, WrittenTypesReadBack)
{
    testing::LocalContentServer scratch;
    auto device = scratch.folder() + "/Device";
    for (std::optional<int> type : { std::optional<int>(1), std::optional<int>(), std::optional<int>(7) }) {
        ASSERT_TRUE(NetworkProbe::setStatusBarNetworkType(device, type));
        EXPECT_EQ(NetworkProbe::statusBarNetworkType(device), type);
    }
}

} // namespace
} // namespace qk
