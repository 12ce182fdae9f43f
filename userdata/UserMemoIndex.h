#pragma once

#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The user's own memo rows (country 0) as the month grid, the day page and the memo list ask
// them. Every memo but the one-off ones is read once and kept in memory; the one-off memos of a
// month and those still ahead are read through the indexes by rule and start (see
// DatabaseUpgrades) when first asked and kept too (the months last asked, and what lies ahead of
// the day first asked), those of a day are read each time. A change made through BmemoStore is
// followed row by row; a change from anywhere else (another connection, a restored file) makes
// the next look-up read the kept rows again (see KeptRows).
class UserMemoIndex {
public:
    // What the pages ask of a row's stored texts beyond its decoded row: what a NULL, a fraction
    // of a second or a text the row reads by its leading digits tells apart. A book of thousands
    // of memos keeps these few values a memo rather than every column's text beside the row.
    struct Stored {
        Stored() = default;
        explicit Stored(const QKGlobal::Row& texts);

        std::string createtime; // as stored: rows made within one second differ only there
        long long order = 0; // createtime read as a number, the order of creation
        long long time = 0; // `time` read as a number, in milliseconds
        long long memoType = 0; // `memo_type` read as a number
        int startMonth = 0; // year * 12 + month - 1 of syear and smonth (0-based) as stored
        bool hasTime = false; // `time` is neither NULL nor empty
        bool hasMemoType = false; // `memo_type` is neither NULL nor empty

        friend bool operator==(const Stored&, const Stored&) = default;
    };
    struct Memo {
        Stored stored;
        BmemoRow row;
    };
    // The rows the month query finds, in its order: each memo that can occur on a day of the month
    // by its rule, before the day tests.
    struct MonthRows {
        std::shared_ptr<const void> keep; // holds the rows below while the index is read again
        std::vector<const Memo*> memos;
    };
    static MonthRows ofMonth(int year, int month);

    // The first of the month's rows (in the order of ofMonth) that occurs on each day: what the
    // grid marks. While nothing is kept (at launch) the month is read by itself, stopping once
    // every day has its memo, so that the first frame needs no read of the whole book. Once the
    // book is kept, only the first one-off memo of each day is read and kept, by month.
    struct FirstOfDays {
        std::shared_ptr<const void> keep; // holds the rows below
        std::vector<const BmemoRow*> days; // day 1 first; null where none occurs
        bool failed = false; // the file could not be read: no day is here
    };
    static FirstOfDays firstOfEachDay(int year, int month);

    // The memos that occur on the day by their rules, in the order of their creation.
    static std::vector<BmemoRow> ofDay(int year, int month, int day);

    // A one-off memo of the user's own kinds (below 5) as the memo list reads it.
    struct OneOff {
        std::string createtime; // as stored: rows made within one second differ only there
        BmemoRow row;
    };
    // The one-off memos of the user's own kinds starting after the second, in the order of their
    // start: all of them, or with a limit the first ones, about that many, and every one that
    // starts no later than `through` (a list that shows only its first screen reads no more).
    struct Ahead {
        std::shared_ptr<const void> keep; // holds the rows below while the index is read again
        std::span<const std::shared_ptr<const OneOff>> memos;
        std::optional<std::int64_t> through; // empty: these are all of them
        bool failed = false; // the file could not be read: none are here, and none are kept
    };
    static Ahead oneOffStartingAfter(std::int64_t second, std::optional<std::size_t> limit = std::nullopt);

    // The memos kept in memory, every one but the one-off ones, in the order of their creation.
    struct Kept {
        std::shared_ptr<const void> keep;
        const std::vector<std::shared_ptr<const Memo>>* memos = nullptr;
        bool failed = false; // the file could not be read: `memos` is null
    };
    static Kept kept();

    // Brings the kept memos up to date after BmemoStore changed the row with that creation
    // second (inserted, rewrote or deleted it) in one commit of its own.
    static void rowChanged(std::int64_t createSecond);
    // The statements rowChanged runs, to compile ahead.
    static std::vector<std::string> rowChangeStatements();
    // The statements a look-up runs once the kept memos were dropped (a commit that rowChanged did
    // not follow: a new home's first launch writes its festival rows a few seconds in), reading
    // them again with the month's one-off memos, to compile ahead.
    static std::vector<std::string> readStatements();

    // Reads the kept memos now unless they are kept and current: the launch reads them after its
    // first frame, so that the pages after it find them.
    static void prepare();
    // The same, and the first one-off memo of each day of the month (the month the grid shows,
    // which it marks from the kept memos from its next reload on, the first save's).
    static void prepare(int year, int month);

    // Drops what is kept; the next look-up reads the rows again.
    static void forget();
};
