#pragma once

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalRows.h"
#include "platform/foundation/Dates.h"

#include <string>
#include <vector>

// Everything the calendar celebrates on one solar day: solar terms, nines and dog days, the
// festivals tied to terms, and the built-in festival rows of the chosen regions.
namespace QKGlobal {

// The day's caption keys without repeats, in the order found; festival rows of the shown regions.
std::vector<std::string> GetJrRi(int year, int month, int day, int firstWeekIndex);
// The same, festival rows of the regions chosen for reminders.
std::vector<std::string> GetJrRiTiXing(int year, int month, int day, int firstWeekIndex);
// GetJrRiTiXing of each of `count` days from `first` on ([k]: the k-th day after it, each with the
// first weekday of its own month), their festival rows read at once.
std::vector<std::vector<std::string>> GetJrRiTiXingOfDays(qk::CivilDate first, int count);

// The same from festival rows read elsewhere (the widget reads its own copy of the user
// database), their keys found back from their titles through `captions`.
std::vector<std::string> GetJrRi(
    int year, int month, int day, int firstWeekIndex, const Rows& festivalRows, const CaptionSource& captions);

// The query of the festival rows (35 fields) of a day in the regions with those codes: the
// date's values are bound, the codes (numbers) stand in its region clause.
SqlStatement dayFestivalRowsQuery(int year, int month, int day, const std::vector<int>& regionCodes);
// The same for `count` days from `first` on in one query: each row is a festival row (every
// column of bmemo) followed by the number of its day (0 for `first`). A day's rows, in the order
// found, are those dayFestivalRowsQuery finds for it, in its order.
SqlStatement daysFestivalRowsQuery(qk::CivilDate first, int count, const std::vector<int>& regionCodes);

// The festival rows (35 fields) of a day for the shown (or reminded) regions. `noRegionShown`
// is set, with no rows, when the user has chosen no region at all.
struct DayFestivalRows {
    bool noRegionShown = false;
    Rows rows;
};
DayFestivalRows getSqlArray(int year, int month, int day);
DayFestivalRows getSqlArrayTiXing(int year, int month, int day);

// The region codes of the shown regions, each followed by ","; "1," when none is shown.
std::string GetCountryString();
// Day of the month's first solar term; 0 outside the term table.
int getJieQiOfMonth(int year, int month);

// Adds (without repeats) the keys of the festival rows that fall on the day: by their fixed date,
// their yearly solar date, their n-th weekday or their lunar date (never on a day of a leap
// month). A row dated in another year matches nothing.
void appendFestivalKeysOfDay(std::vector<std::string>& list, const Rows& rows, int year, int month, int day,
    int firstWeekIndex, const CaptionSource& captions = ApplicationCaptions());

// Whether a festival row (35 fields) is kept in a solar year: a row of one date (cycle 0) only in
// its own year (syear); a repeating row from its syear on, or in every year when it has none,
// as the rows of older databases have.
bool festivalRowKeptInYear(const Row& row, int year);
// Whether the row names one date (cycle 0 with a year) rather than a repeating one.
bool isOneDateRow(const Row& row);

// The region codes of the keys, each followed by ","; keys without a code add nothing.
std::string festivalCodeList(const std::vector<std::string>& regionKeys);

} // namespace QKGlobal
