#pragma once

#include "userdata/BmemoRow.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

// A memo row from a database made elsewhere (a restored backup), made to show where the program
// looks for it. An older table lacks columns that every query of the memo list, the grid and the
// search asks for (country=0, cycle, the start's date columns), and any table may hold dates that
// are no dates (a 13th month): such a row was restored but never shown. A column the backup lacks
// takes what a new memo gets for it; a date that is no date is set again from the memo's time, or
// the time from the date; a memo that has neither is left out.
namespace RestoredMemoRows {

// The number columns of one bmemo row (positions of BmemoColumn), empty for NULL. The text
// columns keep what the copy gave them; `time` holds the digits of the festival rows' "…l" form.
using Numbers = std::array<std::optional<std::int64_t>, BmemoColumn::Count>;
// Which columns the backup's table lacks.
using Missing = std::bitset<BmemoColumn::Count>;

enum class Outcome {
    Kept, // as it was, apart from the columns the backup lacks
    Mended, // its date or time were not usable and were set again from the other
    LeftOut, // neither its date nor its time is usable: it could show nowhere
};

// The festival row of that createtime the program ships; none when it ships none.
using ShippedFestival = std::function<const Numbers*(std::int64_t createtime)>;

// Fills the columns in `missing` and mends the dates of a memo of the user's (country 0, types
// 0 to 4). A festival row takes what it lacks from the row the program ships, and keeps it
// empty when the program ships none.
Outcome mend(Numbers& row, const Missing& missing, const ShippedFestival& shipped = {});

} // namespace RestoredMemoRows
