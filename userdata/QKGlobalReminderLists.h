#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <optional>

// Today's reminder lists: the memos due at their start today and those reminded ahead of it. The
// memo store rebuilds both after every change that landed; the main screen's tick tests them and
// rebuilds them when the day moved on.
namespace QKGlobal {

// Each replaced by a new query for today; both are always rebuilt together.
void setReminderBmemoArray();
void setReminderTiQianBmemoArray();
// The same read on the worker pool, so that the main loop stays free (the launch, a return to the
// foreground): the main loop puts the list in place unless it was rebuilt or followed a change
// meanwhile, or the day moved on.
void readReminderBmemoArrayOnWorkerPool();
void readReminderTiQianBmemoArrayOnWorkerPool();
// After a change of the memo rows of one creation second that landed: each list of today takes
// that second's rows out and puts in those its query finds now; a list of another day is rebuilt.
void followReminderRowChange(std::int64_t createSecond);
// Empty before the first rebuild.
const std::optional<Rows>& getReminderBmemoArray();
const std::optional<Rows>& getReminderTiQianBmemoArray();
// Rebuilds each list that describes another day than `day`.
void rebuildReminderListsWhenStale(qk::CivilDate day);

} // namespace QKGlobal
