#include "platform/device/DeviceAccess.h"

#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"
#include "testing/device/DeviceFixtures.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

using Status = AuthorizationStatus;

struct PermissionCase {
    const char* file; // nullptr: no permissions file
    Status calendar;
    Status contacts;
    Status photos;
};

class DeviceAccessTest : public SandboxTest, public ::testing::WithParamInterface<PermissionCase> { };

TEST_P(DeviceAccessTest, AnswersFromThePermissionsFile)
{
    const auto& c = GetParam();
    if (c.file)
        fixtures::writeDeviceFile("permissions", c.file);
    EXPECT_EQ(authorizationStatus(DeviceService::Calendar), c.calendar);
    EXPECT_EQ(authorizationStatus(DeviceService::Contacts), c.contacts);
    EXPECT_EQ(authorizationStatus(DeviceService::Photos), c.photos);

    bool answered = false;
    requestAccess(DeviceService::Photos, [&](bool granted) {
        answered = true;
        EXPECT_EQ(granted, c.photos == Status::Authorized);
    });
    EXPECT_TRUE(answered);
}

constexpr auto Yes = Status::Authorized;
constexpr auto No = Status::Denied;

INSTANTIATE_TEST_SUITE_P(Files, DeviceAccessTest,
    ::testing::Values(PermissionCase { nullptr, Yes, Yes, Yes }, PermissionCase { "", Yes, Yes, Yes },
        PermissionCase { "photos denied\n", Yes, Yes, No },
        PermissionCase { "# the user said no\r\nCalendar: DENIED\r\ncontacts=denied\r\n", No, No, Yes },
        // The last word about a service counts; unknown answers and services change nothing.
        PermissionCase { "photos denied\nphotos granted\ncalendar maybe\nmicrophone denied\n", Yes, Yes, Yes },
        PermissionCase { "photos denied # for now\n  calendar   denied  \n", No, Yes, No }));

} // namespace
} // namespace qk
