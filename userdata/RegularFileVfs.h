#pragma once

// The files SQLite opens for the user's databases (the file, its journal, its log) are opened only
// when they are regular files or not there yet. A FIFO made as a journal held SQLite's open of it
// for ever (the hot-journal check opens it to read, and waits for a writer), a FIFO as the log held
// its first read; a look before the open (SQLiteDatabase::notAFile) leaves the moment between the
// look and SQLite's own open. So the check is made at SQLite's own open, on the descriptor it gets:
// the open cannot wait, follows no link, and what it finds that is not a regular file is closed
// again and refused with SQLITE_CANTOPEN.
namespace RegularFileVfs {

// Registers the VFS as the default one, over the default it finds (which does the work), so that
// every connection of the process opens its files through it. Done once, before main, in every
// program that opens databases; later calls do nothing.
void install();

} // namespace RegularFileVfs
