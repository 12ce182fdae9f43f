#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/BmemoRow.h"

#include <vector>

#include <functional>

// Where the day page's memo rows come from. The memo book owns the memo rows and their repeat
// rules; it hands the day page its two questions here when it registers at start-up. Until it
// does, days have no memo rows.
namespace DayMemoSource {

// The user's memos that occur on the day.
using RowsOfDay = std::function<std::vector<BmemoRow>(qk::CivilDate day)>;
// YES while the memo's daily series has not ended by its occurrence on the day.
using DateBool = std::function<bool(const BmemoRow& memo, qk::CivilDate day)>;

// Empty functions forget the source again (tests).
void setSource(RowsOfDay rows, DateBool dateBool);

std::vector<BmemoRow> getYiJiRurEdur(qk::CivilDate day);
bool getDateBool(const BmemoRow& memo, qk::CivilDate day);

} // namespace DayMemoSource
