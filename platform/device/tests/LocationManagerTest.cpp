#include "platform/device/LocationManager.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"
#include "testing/device/DeviceFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qk;

struct Recorder : LocationManagerDelegate {
    void didUpdateHeading(LocationManager&, const Heading& heading) override
    {
        headings.push_back(heading.magneticHeading);
    }
    std::vector<double> headings;
};

using CompassHeading = SandboxTest;

TEST_F(CompassHeading, LinesPlayInTurnOnTheClockAndTheLastOneHolds)
{
    qk::testing::VirtualClockGuard clock;
    fixtures::writeDeviceFile("heading.txt", "90\n\nnorth\n-45\n370.5\n");
    ASSERT_TRUE(LocationManager::headingAvailable());
    Recorder recorder;
    LocationManager manager;
    manager.setDelegate(&recorder);
    manager.startUpdatingHeading();
    // Reported on the main loop, never inside the start call.
    EXPECT_TRUE(recorder.headings.empty());
    clock.advance(0.0);
    EXPECT_EQ(recorder.headings, std::vector<double> { 90 });
    clock.advance(1.0);
    clock.advance(1.0);
    clock.advance(5.0);
    // The word is skipped; readings turn into 0 ≤ h < 360.
    EXPECT_EQ(recorder.headings, (std::vector<double> { 90, 315, 10.5 }));
}

TEST_F(CompassHeading, WithoutTheFileThereIsNoCompassAndStoppingEndsTheReadings)
{
    qk::testing::VirtualClockGuard clock;
    Recorder recorder;
    {
        LocationManager manager;
        manager.setDelegate(&recorder);
        EXPECT_FALSE(LocationManager::headingAvailable());
        manager.startUpdatingHeading();
        clock.advance(3.0);
        EXPECT_TRUE(recorder.headings.empty());
    }
    fixtures::writeDeviceFile("heading.txt", "10\n20\n30\n");
    LocationManager manager;
    manager.setDelegate(&recorder);
    manager.startUpdatingHeading();
    clock.advance(0.0);
    manager.stopUpdatingHeading();
    clock.advance(3.0);
    EXPECT_EQ(recorder.headings, std::vector<double> { 10 });
    // A manager that goes away takes its pending reading with it.
    {
        LocationManager gone;
        gone.setDelegate(&recorder);
        gone.startUpdatingHeading();
    }
    clock.advance(3.0);
    EXPECT_EQ(recorder.headings, std::vector<double> { 10 });
}

} // namespace
