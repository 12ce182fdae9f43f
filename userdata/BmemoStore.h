#pragma once

#include "userdata/BmemoRow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes and reads single memo rows of bmemo through the gateway, every value bound. After each
// change that landed, today's reminder lists are rebuilt, the widget's copy of the database is
// refreshed and the change is announced.
namespace BmemoStore {

struct Result {
    enum class Status {
        Saved,
        NotFound, // no row with that creation second
        Failed, // the database refused the change; nothing was written
    };
    Status status = Status::Failed;
    // The identity the row has in the table: for an insert, the second it was stored under.
    std::int64_t createSecond = 0;
    // Why a change failed, in SQLite's words (a full disk, a read-only file, a lock).
    std::string reason;

    bool saved() const { return status == Status::Saved; }
};

// The condition that picks the rows whose createtime/1000 is ?1. The range before the exact test
// lets SQLite find them through the key's index instead of reading every row; it holds every
// createtime that divides to the second, of either sign.
inline constexpr const char* kRowOfSecond = "createtime between ?1*1000-999 and ?1*1000+999 and createtime/1000=?1";

// Stores a new row. When its creation second is taken, it goes under the next free second, so two
// memos made within one second both land.
Result insert(const BmemoRow& row);
// Rewrites every column but the identity of the row with the same creation second.
Result update(const BmemoRow& row);
// The same for a birthday, anniversary or own festival, which leaves the row's pictures,
// recordings, rweeks and interval as they are.
Result updateRecord(const BmemoRow& row);
// Deletes the row with that creation second.
Result remove(std::int64_t createSecond);

// The row whose createtime/1000 is the second, all 37 columns; empty when there is none.
std::optional<QKGlobal::Row> findRow(std::int64_t createSecond);
std::optional<BmemoRow> find(std::int64_t createSecond);
// The rows of bmemo that `condition` picks (what follows "where", its values bound as ?1, ?2 …),
// decoded, in the order the statement gives; empty when the read fails (the gateway logs why).
std::vector<BmemoRow> findWhere(const std::string& condition, const QKGlobal::SqlParameters& parameters = {});

// Posted on the default notification centre after every change of bmemo that landed, once the
// reminder lists and the widget's copy follow it, and after the device calendar's events were
// imported anew: pages that show memos listen to it instead of being told by the page that wrote.
inline constexpr const char* kDidChangeNotification = "BmemoStoreDidChange";

// Compiles the statements a save, an edit or a delete of one row runs, with those that follow it
// (today's reminder lists, the repaint's reads of the kept memos and festivals), on the connection
// they run on, for good; for the worker pool after the launch, so that the first 保存 costs the
// main loop no more than the next.
void prepareStatements();

// What follows every change of bmemo that landed: today's reminder lists are rebuilt and the
// widget's copy refreshed. For writers of several rows at once.
void rowsChanged();
// The same for a change that has refreshed the widget's copy itself, on the worker pool (a
// restore of the whole file, whose copy would hold the main loop too long).
void rowsReplaced();

} // namespace BmemoStore
