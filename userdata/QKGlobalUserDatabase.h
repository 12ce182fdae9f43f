#pragma once

// The user database's upkeep that other subsystems call: the column repair after a backup restore
// and the refresh of the widget's copy after a memo changes.
namespace QKGlobal {

// Column repair of bmemo, then (unless the table was rebuilt) the millisecond fixes.
void setBackUpRestore();
// Column repair only: brings bmemo to its 37 columns, each change in one transaction.
void setBackUpRestoreForQKRootView();

// Replaces the app-group container's copy of the user database by a fresh one.
bool copyDataBaseFromMainBundleToAppGroup();

} // namespace QKGlobal
