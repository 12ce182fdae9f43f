#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

#include <optional>
#include <string>
#include <vector>

// What the memo editor decides without its views: what a stored row fills it with, which
// reminder row a stored memo was saved with, how the repeat rule bounds the end, and when a new
// memo is not worth keeping.
namespace MemoEditorRules {

// The editor's fields of a stored memo (bmemo row, memo_type 0 or 1).
struct StoredMemo {
    qk::Date start;
    qk::Date end; // the start when the row keeps no end
    MemoCycle cycle = MemoCycle::Once;
    int interval = 0;
    int nImportant = 0;
    ReminderOffset reminder = ReminderOffset::AtStart;
    std::string title;
    std::string content;
    std::string file;
    std::vector<std::string> pictures;
    std::vector<std::string> records;
};

// The row's fields, or nothing for a row that is not a whole bmemo row. A row without `time`
// starts at its creation second; one without `lastTimeSet` ends at its start.
std::optional<StoredMemo> storedMemo(const QKGlobal::Row& row);

// The start of an imported calendar event (a systemBmemo row: months 1-12, its own hour and
// minute); nothing when its fields do not make a time.
std::optional<qk::Date> importedEventStart(const QKGlobal::Row& row);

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
