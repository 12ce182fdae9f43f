#pragma once

// A memo book of 10,000 memos over the seed user database of the built bundle, for the
// benchmarks that ask how the pages fare with a large book: 9,500 one-off memos spread over ten
// years (2020-2029) and 500 repeating ones, every rule of the editor among them.
#include "LaunchedSeed.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/BmemoRow.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace largebook {

inline constexpr int kOneOff = 9500;
// The years the one-off memos fall in; the repeating ones start in the first seven.
inline constexpr int kFirstYear = 2020;
inline constexpr int kLastYear = 2029;
inline constexpr int kRepeating = 500;
inline constexpr std::int64_t kFirstCreateSecond = 1600000000;

inline std::string bundlePath()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
}

inline MemoInput memo(int i)
{
    static constexpr MemoCycle kRules[] = { MemoCycle::Daily, MemoCycle::Weekly, MemoCycle::Monthly, MemoCycle::Yearly,
        MemoCycle::LunarMonthly, MemoCycle::LunarYearly, MemoCycle::EveryNDays, MemoCycle::EveryNWeeks };
    static constexpr ReminderOffset kLeads[]
        = { ReminderOffset::None, ReminderOffset::AtStart, ReminderOffset::Minutes10, ReminderOffset::Day1 };
    MemoInput input;
    input.createSecond = kFirstCreateSecond + i;
    bool repeating = i >= kOneOff;
    if (repeating) {
        int r = i - kOneOff;
        input.cycle = kRules[r % std::size(kRules)];
        input.interval = 1 + r % 5;
        input.start = qk::dateFrom(kFirstYear + r % 7, 1 + r % 12, 1 + r % 28, 6 + r % 14, r % 60);
    } else {
        // About two and a half a day over 3,652 days.
        int day = int((std::int64_t(i) * 3652) / kOneOff);
        auto date = qk::addDays({ kFirstYear, 1, 1 }, day);
        input.start = qk::dateFrom(date.year, date.month, date.day, 7 + i % 14, (i * 7) % 60);
    }
    input.end = input.start;
    input.reminder = kLeads[i % std::size(kLeads)];
    input.memoType = i % 7 == 0 ? MemoType::ImportantMemo : MemoType::Memo;
    input.title = (repeating ? "例行 " : "备忘 ") + std::to_string(i);
    input.content = "内容 " + std::to_string(i);
    input.savedAt = input.start;
    return input;
}

// A book wholly ahead of the day the launch benches start the program on (2026-05-20): one-off
// memos from the next day on, 25 a day, 20 minutes apart from 08:00, so that every list of what
// lies ahead (the reminders, the widget's upcoming memos, the memo list) meets thousands of them.
inline constexpr qk::CivilDate kFutureFirstDay { 2026, 5, 21 };
inline constexpr int kFuturePerDay = 25;

inline MemoInput futureMemo(int i)
{
    MemoInput input = memo(i % kOneOff);
    input.createSecond = kFirstCreateSecond + i;
    auto date = qk::addDays(kFutureFirstDay, i / kFuturePerDay);
    int minutes = 8 * 60 + (i % kFuturePerDay) * 20;
    input.start = qk::dateFrom(date.year, date.month, date.day, minutes / 60, minutes % 60);
    input.end = input.start;
    input.title = "将来 " + std::to_string(i);
    input.content = "内容 " + std::to_string(i);
    input.savedAt = input.start;
    return input;
}

// The memo `i` of the book with a text of about kLongTextBytes, as a diary kept for years has them:
// 10,000 of them make a book of about 100 MB.
inline constexpr std::size_t kLongTextBytes = 10000;

inline MemoInput longMemo(int i)
{
    MemoInput input = memo(i);
    std::string text = "日记 " + std::to_string(i) + "：";
    for (int line = 0; text.size() < kLongTextBytes; ++line)
        text += "今天是第" + std::to_string(line) + "行，天气晴，去公园散步，晚上读书。";
    input.content = text;
    return input;
}

// Fills the user database of the current sandbox (a fresh copy of the seed) with the memos
// `first` to `first + count - 1` of the book's numbering, each made by `make`; with `memo`,
// memos from kOneOff on repeat, each by one of the editor's rules, however many are asked.
inline bool fill(int first = 0, int count = kOneOff + kRepeating, MemoInput (*make)(int) = memo)
{
    if (!launchedseed::place(bundlePath()))
        return false;
    std::string insert = "INSERT INTO bmemo VALUES(?1";
    for (int i = 2; i <= BmemoColumn::Count; ++i)
        insert += ",?" + std::to_string(i);
    insert += ")";
    std::vector<QKGlobal::SqlStatement> statements;
    statements.reserve(std::size_t(count));
    for (int i = first; i < first + count; ++i)
        statements.push_back({ insert, BmemoRow::derive(make(i)).parameters() });
    return QKGlobal::SaveTovazodezadDataBaseInTransaction(statements).committed;
}

} // namespace largebook
