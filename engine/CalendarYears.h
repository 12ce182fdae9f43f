#pragma once

namespace QKGlobal {

// The years the calendar shows: the month grid and the day page, and the program's clock.
inline constexpr int kFirstCalendarYear = 1901;
inline constexpr int kLastCalendarYear = 2099;

} // namespace QKGlobal
