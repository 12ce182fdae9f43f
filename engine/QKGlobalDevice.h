#pragma once

#include "platform/foundation/PropertyList.h"

#include <string>
#include <vector>

// Device classes that choose the screens' layouts, shared layout constants, and the public days
// off and make-up working days that the month grid marks.
namespace QKGlobal {

// YES when the screen's current mode is 640 x 960 pixels.
bool isRetina();
// 320 points wide and taller than 500 points.
bool isIPhone5();
bool isIPhone6(); // 375 points wide
bool isIPhone6Plus(); // 414 points wide
// The system version read as a number (8.2).
double isDeviceVersion();
// A marketing name for the hardware model; unknown models as they are.
std::string deviceString();

double GetAnimationTime();
int GetiAdRefreshTime();
std::string GetiAdStringKey();

// Holiday region key → array of days off ("yyyyMMdd"), and of make-up working days.
qk::Plist GetGlobalJiaQiList();
qk::Plist GetGlobalJiaQiTxList();
// A day off of the holiday region chosen in the settings.
bool GetDayIsJiaQi(int year, int month, int day);
// A make-up working day of that region; only while mainland China's festivals are shown.
bool GetDayIsJiaQiTx(int year, int month, int day);

// The two badges for every day of a month (index day - 1), as the two calls above answer them day
// by day, with the settings read once for the month.
struct MonthHolidayBadges {
    std::vector<bool> dayOff;
    std::vector<bool> makeUpDay;
};
MonthHolidayBadges holidayBadgesOfMonth(int year, int month, int dayCount);

} // namespace QKGlobal
