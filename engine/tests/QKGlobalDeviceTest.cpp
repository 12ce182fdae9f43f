#include "engine/QKGlobalDevice.h"

#include "engine/tests/FestivalTestSupport.h"
#include "platform/foundation/DeviceInfo.h"

#include <gtest/gtest.h>

using namespace QKGlobal;

namespace {

// Puts the host's device back after each test.
class DeviceGuard {
public:
    DeviceGuard()
        : m_previous(qk::deviceInfo())
    {
    }
    ~DeviceGuard() { qk::setDeviceInfo(m_previous); }

private:
    qk::DeviceInfo m_previous;
};

} // namespace

TEST(QKGlobalDevice, ScreenClasses)
{
    DeviceGuard guard;
    struct Case {
        double width, height, scale;
        bool retina, iPhone5, iPhone6, iPhone6Plus;
    };
    const Case cases[] { { 320, 480, 2, true, false, false, false }, { 320, 480, 1, false, false, false, false },
        { 320, 568, 2, false, true, false, false }, { 375, 667, 2, false, false, true, false },
        { 414, 736, 3, false, false, false, true } };
    for (const auto& c : cases) {
        qk::setDeviceInfo({ .screenWidth = c.width, .screenHeight = c.height, .scale = c.scale });
        EXPECT_EQ(isRetina(), c.retina) << c.width << "x" << c.height;
        EXPECT_EQ(isIPhone5(), c.iPhone5) << c.width << "x" << c.height;
        EXPECT_EQ(isIPhone6(), c.iPhone6) << c.width << "x" << c.height;
        EXPECT_EQ(isIPhone6Plus(), c.iPhone6Plus) << c.width << "x" << c.height;
    }
    qk::setDeviceInfo({ .screenWidth = 320, .screenHeight = 480, .scale = 2, .hasScreenMode = false });
    EXPECT_FALSE(isRetina());
}

TEST(QKGlobalDevice, SystemVersionAndModelNames)
{
    DeviceGuard guard;
    qk::setDeviceInfo({ .systemVersion = "8.2" });
    EXPECT_DOUBLE_EQ(isDeviceVersion(), 8.2);

    struct Case {
        const char* machine;
        const char* name;
    };
    const Case cases[] { { "iPhone1,1", "iPhone 1G" }, { "iPhone1,2", "iPhone 3G" }, { "iPhone2,1", "iPhone 3GS" },
        { "iPhone3,1", "iPhone 4" }, { "iPhone4,1", "iPhone 4S" }, { "iPhone5,2", "iPhone 5" },
        { "x86_64", "Simulator" }, { "i386", "Simulator" }, { "iPad4,1", "iPad4,1" }, { "iPhone7,2", "iPhone7,2" } };
    for (const auto& c : cases) {
        qk::setDeviceInfo({ .machine = c.machine });
        EXPECT_EQ(deviceString(), c.name) << c.machine;
    }
    EXPECT_DOUBLE_EQ(GetAnimationTime(), 0.3);
    EXPECT_EQ(GetiAdRefreshTime(), 60);
}

TEST_F(FestivalRegionsTest, DaysOffAndWorkingDaysOfTheHolidayRegion)
{
    // A month's badges are what the day-by-day calls answer under the settings of the moment.
    auto expectMonthAsDays = [] {
        struct Month {
            int year, month, dayCount;
        };
        for (const Month m : { Month { 2015, 2, 28 }, Month { 2015, 10, 31 }, Month { 2015, 3, 31 } }) {
            auto badges = holidayBadgesOfMonth(m.year, m.month, m.dayCount);
            ASSERT_EQ(badges.dayOff.size(), std::size_t(m.dayCount));
            ASSERT_EQ(badges.makeUpDay.size(), std::size_t(m.dayCount));
            for (int day = 1; day <= m.dayCount; ++day) {
                EXPECT_EQ(badges.dayOff[std::size_t(day - 1)], GetDayIsJiaQi(m.year, m.month, day))
                    << m.year << "-" << m.month << "-" << day;
                EXPECT_EQ(badges.makeUpDay[std::size_t(day - 1)], GetDayIsJiaQiTx(m.year, m.month, day))
                    << m.year << "-" << m.month << "-" << day;
            }
        }
    };

    show({ 0 });
    SetQKSettingsValue("QKSettings_RLJRXSYX", qk::Plist(0));
    EXPECT_TRUE(GetDayIsJiaQi(2015, 2, 19));
    EXPECT_FALSE(GetDayIsJiaQi(2015, 3, 19));
    EXPECT_TRUE(GetDayIsJiaQiTx(2015, 2, 15));
    EXPECT_FALSE(GetDayIsJiaQiTx(2015, 2, 19));
    EXPECT_TRUE(holidayBadgesOfMonth(2015, 2, 28).dayOff[18]);
    EXPECT_TRUE(holidayBadgesOfMonth(2015, 2, 28).makeUpDay[14]);
    expectMonthAsDays();

    // Without the mainland's festivals shown, working days are not marked; days off still are.
    show({ 3 });
    EXPECT_FALSE(GetDayIsJiaQiTx(2015, 2, 15));
    EXPECT_TRUE(GetDayIsJiaQi(2015, 2, 19));
    expectMonthAsDays();

    // A holiday setting outside the holiday index marks nothing.
    show({ 0 });
    SetQKSettingsValue("QKSettings_RLJRXSYX", qk::Plist(11));
    EXPECT_FALSE(GetDayIsJiaQi(2015, 2, 19));
    EXPECT_FALSE(GetDayIsJiaQiTx(2015, 2, 15));
    expectMonthAsDays();
}
