#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/BmemoRow.h"

#include <optional>
#include <string>
#include <vector>

// What the memo editor decides without its views: where a stored row starts and ends, which
// reminder row a stored memo was saved with, how the repeat rule bounds the end, and when a new
// memo is not worth keeping.
namespace MemoEditorRules {

// The start and end a stored memo opens with: a row without `time` starts at its creation
// second, one without `lastTimeSet` ends at its start.
qk::Date storedStart(const BmemoRow& row);
qk::Date storedEnd(const BmemoRow& row);

// The start of an imported calendar event (a row of systemBmemo, read as that table, with its own
// hour and minute); nothing when its fields do not make a time.
std::optional<qk::Date> importedEventStart(const BmemoRow& row);

// The reminder picker's row of a stored memo, from the wall-clock distance between its start
// and its reminder columns: a minute lead is read below the whole hour, an hour lead below the
// whole day, a day lead from the whole distance; none of them means "at the start". A row saved
// without a reminder (hour -1) is row None.
ReminderOffset reminderRowOf(const BmemoRow& row);

// The end a rule leaves: only a daily memo keeps an end apart from its start.
qk::Date endAfterRule(MemoCycle rule, qk::Date start, qk::Date end);

// A new memo with no title, no content, no picture and no recording is dropped on Done.
bool isEmptyMemo(const std::string& title, const std::string& content, std::size_t pictures, std::size_t records);

// A category name as pages that sort memos by category leave it (a line break after its first
// character) turned back into the name.
std::string categoryName(std::string handedOver);

} // namespace MemoEditorRules
