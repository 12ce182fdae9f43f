#pragma once

// The seed user database of the built bundle as a launch leaves it before the first page: copied
// into the sandbox's Documents, its columns repaired and the memo indexes made (see
// QKCalendarAppDelegate). Benchmarks of pages and queries start from it, as the program does.
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"

#include <string>

namespace launchedseed {

inline bool place(const std::string& bundle)
{
    QKGlobal::ResetGlobalDictionaries();
    qk::files::copy(bundle + "/vazodezad.db", QKGlobal::UserDatabasePath());
    return DatabaseUpgrades::repairSchema() != DatabaseUpgrades::ColumnRepair::Failed
        && DatabaseUpgrades::addMemoIndexes();
}

} // namespace launchedseed
