#pragma once

#include "engine/QKGlobalDatabase.h"
#include "platform/foundation/Dates.h"

#include <optional>

// Today's reminder lists: the memos due at their start today and those reminded ahead of it. The
// memo store rebuilds both after every change that landed; the main screen's tick tests them and
// rebuilds them when the day moved on.
namespace QKGlobal {

// Each replaced by a new query for today; both are always rebuilt together.
void setReminderBmemoArray();
void setReminderTiQianBmemoArray();
// Empty before the first rebuild.
const std::optional<Rows>& getReminderBmemoArray();
const std::optional<Rows>& getReminderTiQianBmemoArray();
// Rebuilds each list that describes another day than `day`.
void rebuildReminderListsWhenStale(qk::CivilDate day);

} // namespace QKGlobal
