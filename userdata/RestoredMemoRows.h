#pragma once

#include "userdata/BmemoRow.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

// A memo row from a database made elsewhere (a restored backup), made to show where the program
// looks for it. An older table lacks columns that every query of the memo list, the grid and the
// search asks for (country=0, cycle, the start's date columns), or has them empty in the rows it
// held before an ALTER TABLE added them; any table may hold dates that are no dates (a 13th
// month, a year the calendar does not show), a type the memo table never holds, a region on a
// memo of the user's (regions belong to the festival rows), or a date and a time on different
// days: such a row
// was restored but shown nowhere, or on different days by different pages. So may a repeat rule, a
// reminder kind, an interval or a clock time lie outside what the book knows. A column the backup
// lacks or left empty takes what a new memo gets for it; a date that is no date is set again from
// the memo's time, or the time from the date; a memo that has neither is kept on the day it was
// made, or on the restore's day: its title and text are the user's words. A number outside its
// column's rules takes one the book knows.
namespace RestoredMemoRows {

// The number columns of one bmemo row (positions of BmemoColumn), empty for NULL. The text
// columns keep what the copy gave them; `time` holds the digits of the festival rows' "…l" form.
using Numbers = std::array<std::optional<std::int64_t>, BmemoColumn::Count>;
// Which columns the backup's table lacks.
using Missing = std::bitset<BmemoColumn::Count>;

// What mend() did to a row; none of them set: the row shows as it was, apart from the columns the
// backup lacks.
struct Outcome {
    // Neither its date nor its time lies in the calendar's years: it was put on the day of its
    // createtime, or on the restore's day (the clock's) when that is none either.
    bool placed = false;
    bool mended = false; // its date or time was no date and was set again from the other
    // Its date and its time were each usable but fell on different days: the time now falls on
    // the date, at the time of day it showed.
    bool moved = false;
    bool filled = false; // its type, region, repeat rule or reminder flag was empty: set as a new memo's
    bool retyped = false; // a type the memo table never holds: kept as an ordinary memo
    bool unregioned = false; // a festival's region on a memo of the user's: taken off
    // A repeat rule the book does not know (once now), a reminder kind other than on and off, an
    // interval below 1 for every N days or weeks (1 now) or below 0 for another rule (0 now), or a
    // clock time that is no hour and minute of a day (the start's, or the -1 of no reminder).
    bool outOfRange = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The festival row of that createtime the program ships; none when it ships none.
using ShippedFestival = std::function<const Numbers*(std::int64_t createtime)>;

// Fills the columns in `missing` and mends the region and the dates of a memo of the user's
// (types 0 to 4, which take country 0). A festival row takes what it lacks, or holds empty, from
// the row the program ships, and keeps it empty when the program ships none.
Outcome mend(Numbers& row, const Missing& missing, const ShippedFestival& shipped = {});

} // namespace RestoredMemoRows
