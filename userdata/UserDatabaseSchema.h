#pragma once

#include "platform/foundation/Result.h"

#include <string>

class SQLiteDatabase;

// The user database from elsewhere (a restored backup) against the shape this program makes
// (UserDatabaseTables). A backup brings rows, never a schema: its tables, keys, constraints,
// collations, indexes and pragmas could turn every later save away or hide the memos from the
// program's queries. So a backup is first checked for things this program never makes, and then
// its rows are copied into a database built afresh from the program's own description.
namespace UserDatabaseSchema {

// The schema version this program writes (PRAGMA user_version).
inline constexpr int kUserVersion = 0;

// The code of an error that refuses the database itself; its message says why, for the user.
inline constexpr int kRefused = -1;

// Whether `database` holds only objects this program makes; why not, as a sentence for the user.
// Older shapes (fewer columns, a table not made yet) pass: the copy fills in what they lack. A
// trigger or view, a table or column of a newer program, or a newer schema version does not.
qk::Status admit(SQLiteDatabase& database);

// Lets `database` read a schema that names collations this program does not have: each compares
// as bytes, so that the integrity check and the copy of its rows can run.
void tolerateUnknownCollations(SQLiteDatabase& database);

// What a rebuild did to memos that would not have shown as they were, a count each
// (RestoredMemoRows::Outcome).
struct Rebuilt {
    int mended = 0; // whose date or time was no date and was set again from the other
    int placed = 0; // with neither a date nor a time: put on the day it was made, or the restore's
    int moved = 0; // whose time fell on another day than its date: set again from the date
    int filled = 0; // with an empty type, region, repeat rule or reminder flag: set as a new memo's
    int retyped = 0; // of a type the memo table never holds: kept as ordinary memos
    int unregioned = 0; // carrying a festival's region: taken off
    int outOfRange = 0; // with a repeat rule, reminder kind, interval or clock time outside its rules
    int garbled = 0; // whose title or text held bytes that are no UTF-8, or NULs: taken as a paste is
    friend bool operator==(const Rebuilt&, const Rebuilt&) = default;
};

// Writes a new database at `to` (replacing any file there) with the program's tables and indexes,
// holding the rows of `from`: the known columns of the known tables, missing columns filled as the
// upgrades fill them, and in bmemo, with the ones it left empty, as a new memo has them
// (RestoredMemoRows), its types and dates mended, its titles and texts taken as text.
// A value of the wrong type is converted where that loses nothing (a number written as text, a
// whole real); otherwise, or when rows break the program's keys, nothing is written and the
// error says why, for the user.
qk::Result<Rebuilt> rebuild(const std::string& from, const std::string& to);

} // namespace UserDatabaseSchema
