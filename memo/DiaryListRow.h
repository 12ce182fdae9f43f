#pragma once

#include "memo/MemoNextOccurrence.h"
#include "platform/foundation/Dates.h"
#include "platform/graphics/Text.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <string>

// What one row of the memo list shows, decided from its entry before anything is drawn.
struct DiaryListRow {
    enum class Bar { Blue, Red };

    std::string date; // month and day of the occurrence
    std::string time;
    std::string week;
    qk::DeclaredText title;
    std::string shiJianCha; // days to go, "今" on the day, else empty
    qk::DeclaredText content;
    bool contentHidden = true;
    bool picturesShown = false;
    bool repeatShown = false;
    bool reminderShown = false;
    bool birthdayMarkShown = false;
    bool titleInBlack = false;
    Bar bar = Bar::Blue;

    // The row of an entry seen at `now` (whole seconds). A festival entry is drawn from the
    // shipped festival row of its title, else from the default festival row.
    static DiaryListRow of(const DiaryEntryKey& key, const DiaryEntry& entry, std::int64_t now);
};

namespace DiaryListRows {

// Whole years from the date to today: the difference of the years, less one while today's month
// and day come before the date's.
int getNianLing(qk::Date date, qk::Date today);

// The shipped festival row (memo_type 5) whose title is the festival's simplified caption; when
// there is none, the default festival row of that title. A key without a simplified caption is
// titled by its caption in the current script, else by the key itself.
QKGlobal::Row festivalRow(const std::string& festivalKey);

} // namespace DiaryListRows
