#pragma once

#include "platform/foundation/Clock.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where an entry of the memo list stands: its occurrence in seconds, then, among entries of the
// same second, what it is and which one. Every record keeps an entry of its own, however many
// fall on one second, and keys order by time also past 2038 and 2286.
struct DiaryEntryKey {
    enum class Source { Record, ImportedEvent, Festival };

    std::int64_t second = 0;
    Source source = Source::Record;
    std::string id; // createtime of a record; createtime and title of an event; a festival's key

    auto operator<=>(const DiaryEntryKey&) const = default;
};

// What an entry shows: a memo row, or in the festival overlay a festival caption key.
struct DiaryEntry {
    // Shared with the memos kept in memory: a list of thousands copies no rows.
    std::shared_ptr<const BmemoRow> memo;
    BmemoRow::Table table = BmemoRow::Table::Bmemo; // where the row lives
    std::string festivalKey;

    bool isFestival() const { return !festivalKey.empty(); }
    // The memo row; an empty row for a festival.
    const BmemoRow& row() const;
};

using DiaryEntries = std::map<DiaryEntryKey, DiaryEntry>;

// The memo list's entries: every user record (memos, birthdays, anniversaries, own festivals)
// and every imported event title at its next occurrence, or for a series under way at the
// occurrence of today. "Now" is read once per load from the clock it was given.
class MemoNextOccurrence {
public:
    explicit MemoNextOccurrence(std::shared_ptr<const qk::Clock> clock = qk::Clock::current());

    // The current time in whole seconds.
    std::int64_t now() const;

    // The start, end and rule of one record, as the list reads them. The end only counts for
    // records of bmemo: imported rows keep a birth year in that column.
    struct Series {
        std::int64_t start = 0; // seconds
        std::int64_t end = 0; // seconds; 0: no end
        int cycle = 0;
        int interval = 0;

        static Series of(const BmemoRow& row, BmemoRow::Table table);
    };
    // When the series occurs next as seen at `now`: its start while that lies ahead, else the
    // first occurrence from today on whose time has not passed. A daily series with an end and
    // the lunar rules keep today's occurrence for the rest of the day. Empty for a once-only
    // record that has passed, a series that has ended, and rules without a next day.
    static std::optional<std::int64_t> nextOccurrence(const Series& series, std::int64_t now);

    // The entries of the user's records and of the imported events ("开始查询" … "结束查询").
    DiaryEntries getBmemoDictionary() const;
    DiaryEntries getSystemBmemoDictionary() const;

    // The list's entries: the records, with the imported events when their import is on, and
    // their keys in order.
    struct Keys {
        DiaryEntries FutureDic;
        std::vector<DiaryEntryKey> FutureArray;
        // A list read in part holds every entry up to this second and none after it; empty when
        // it holds them all.
        std::optional<std::int64_t> through;
        // The book could not be read: entries are missing, and which ones is not known.
        bool failed = false;
    };
    Keys SetKeysArray(bool withImportedEvents) const;
    // The first entries of SetKeysArray, in its order: about `count` of them, more where several
    // share the last second. A list shows its first screen from them and reads more as it is
    // scrolled; the one-off memos further ahead stay unread.
    Keys firstKeys(bool withImportedEvents, std::size_t count) const;

    // The festivals of today and the next 29 days, each at the current time of day on its day,
    // one second apart within a day.
    DiaryEntries getJieRiMutableDictionary() const;

    static std::vector<DiaryEntryKey> keysOf(const DiaryEntries& entries);

private:
    qk::Result<DiaryEntries> readImportedEvents() const;
    Keys readKeys(bool withImportedEvents, std::optional<std::size_t> count) const;

    std::shared_ptr<const qk::Clock> m_clock;
};
