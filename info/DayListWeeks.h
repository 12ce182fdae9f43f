#pragma once

#include "platform/foundation/Dates.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The arithmetic of the day lists under a week strip (history of today, recipes): weeks run
// Sunday to Saturday and step by whole civil days, so no daylight-saving change or leap second
// moves a strip off its days.
namespace DayListWeeks {

using Week = std::array<qk::CivilDate, 7>;

// Sunday to Saturday of the week that holds the date.
Week weekOf(qk::CivilDate date);
// The date's column on a strip: 1 Sunday … 7 Saturday.
int columnOf(qk::CivilDate date);
// The date's column in that week, 0 when the week does not hold it.
int columnIn(const Week& week, qk::CivilDate date);

// The three anchors of a strip's pages, a week apart: previous, shown, next.
struct Cycle {
    std::array<qk::CivilDate, 3> anchors;

    static Cycle around(qk::CivilDate date);
    qk::CivilDate shown() const { return anchors[1]; }
    Week shownWeek() const { return weekOf(anchors[1]); }
    // The week a strip that came to rest on page 0, 1 or 2 would show.
    Week weekOnPage(int page) const;
    // The strip turned to page 0 (back) or 2 (forward); page 1 changes nothing.
    void turn(int page);
};

// The page (0, 1, 2) a paging strip of that width rests on at that offset.
int pageAt(double offsetX, double width);
// The x of the 32-point day circle over the column (1-7) of a strip that wide; column 0 puts it
// out of sight, left of the strip.
double circleX(double stripWidth, int column);

// "MMdd" read as a number (0101 → 101); the same for "yyyyMMdd". None for text that is not all
// digits of that length.
std::optional<int> monthDayNumber(const std::string& monthDay);
std::optional<long long> keyNumber(const std::string& key);
int monthDayNumber(qk::CivilDate date);

std::string monthDayText(qk::CivilDate date); // "MMdd"
std::string keyText(qk::CivilDate date); // "yyyyMMdd"

// The date of a day text "MMdd" in that year. 29 February of a year without it falls in the
// nearest leap year (the earlier one on a tie), so the day still has a place on the strip. None
// for text that names no day of any year.
std::optional<qk::CivilDate> dateOfMonthDay(const std::string& monthDay, int year);
// The date of a day key "yyyyMMdd"; none for a key that names no real day.
std::optional<qk::CivilDate> dateOfKey(const std::string& key);

// The section to scroll to for a day: the first whose value is at least the day's, else the last
// one (the list has nothing that late), none for an empty list.
std::optional<int> sectionFor(const std::vector<long long>& sectionValues, long long value);

// A history section whose header comes back into view lies before the shown week when its day is
// before the week's Sunday; a January day is never before a December Sunday (the year's wrap).
bool beforeWeek(int day, int sunday);
// A history section whose header leaves the list has reached the shown week's end when its day is
// on or after the week's Saturday; a December day never reaches a January Saturday.
bool reachedWeekEnd(int day, int saturday);

} // namespace DayListWeeks
