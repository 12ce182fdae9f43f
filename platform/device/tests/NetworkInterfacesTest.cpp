#include "platform/device/NetworkInterfaces.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"

#include <gtest/gtest.h>

namespace {

using namespace qk;

TEST(NetworkInterfaces, MachineNamesBecomeThePhonesNames)
{
    struct Case {
        const char* machine;
        const char* phone;
    } cases[] = { { "wlan0", "en0" }, { "wlp2s0", "en0" }, { "eth0", "en1" }, { "enp3s0", "en1" }, { "eno1", "en1" },
        { "lo", "lo" }, { "docker0", "docker0" } };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkInterfaces::phoneName(c.machine), c.phone) << c.machine;
}

TEST(NetworkInterfaces, TheDeviceFileKeepsOnlyNamedDottedQuads)
{
    auto parsed = NetworkInterfaces::parseDeviceFile(
        "en0 = 127.0.0.1\n en1=10.0.0.7 \nbroken\nen2 = 300.1.1.1\n = 1.2.3.4\nen3 = ::1\nen1 = 10.0.0.8\n");
    EXPECT_EQ(parsed, (std::map<std::string, std::string> { { "en0", "127.0.0.1" }, { "en1", "10.0.0.8" } }));
}

class NetworkInterfacesSandbox : public SandboxTest { };

TEST_F(NetworkInterfacesSandbox, TheDeviceFileReplacesTheMachinesList)
{
    // Without the file: the machine's own list, which always holds its loopback.
    auto machine = NetworkInterfaces::ipv4Addresses();
    ASSERT_TRUE(machine) << machine.error();
    EXPECT_EQ(machine->count("lo"), 1u);

    ASSERT_TRUE(NetworkInterfaces::setDeviceInterfaces(Sandbox::device(), { { "en1", "192.168.3.4" } }));
    auto stored = NetworkInterfaces::ipv4Addresses();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (std::map<std::string, std::string> { { "en1", "192.168.3.4" } }));

    ASSERT_TRUE(NetworkInterfaces::setDeviceInterfaces(Sandbox::device(), {}));
    EXPECT_TRUE(NetworkInterfaces::ipv4Addresses()->empty());
}

} // namespace
