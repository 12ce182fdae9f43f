#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/QKGlobalDatabase.h"

#include <functional>

// Where the day page's memo rows come from. The memo book owns the memo rows and their repeat
// rules; it hands the day page its two questions here when it registers at start-up. Until it
// does, days have no memo rows.
namespace DayMemoSource {

// The user's memo rows (37 bmemo columns as strings) that occur on the day.
using RowsOfDay = std::function<QKGlobal::Rows(qk::CivilDate day)>;
// YES while the row's daily series has not ended by its occurrence on the day.
using DateBool = std::function<bool(const QKGlobal::Row& row, qk::CivilDate day)>;

// Empty functions forget the source again (tests).
void setSource(RowsOfDay rows, DateBool dateBool);

QKGlobal::Rows getYiJiRurEdur(qk::CivilDate day);
bool getDateBool(const QKGlobal::Row& row, qk::CivilDate day);

} // namespace DayMemoSource
