#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Damage that SQLite itself finds in a database file while the program runs: a statement answered
// SQLITE_CORRUPT or SQLITE_NOTADB, or a look at the whole file found it. That is SQLite's verdict on
// the bytes, which reading them again would only repeat. A file found damaged takes nothing more:
// every call of the gateway on it (DatabaseFile) fails at once, as its statement did, until another
// file takes its place at the path.
namespace DatabaseDamage {

// Whether a SQLite result code (primary or extended) says the file is damaged.
bool isDamage(int code);

// Counts, for the calling thread, a code a statement met; what DatabaseFile asks around its calls.
void note(int code);
int metOnThisThread();

// The file at `path` with that device and inode is damaged.
void mark(const std::string& path, std::uint64_t device, std::uint64_t inode);
bool isMarked(const std::string& path, std::uint64_t device, std::uint64_t inode);

// A statement on the file met damage: marks it, and tells whoever listens (on that thread, with no
// lock of the file held).
void met(const std::string& path, std::uint64_t device, std::uint64_t inode);
using Found = std::function<void(const std::string& path, std::uint64_t device, std::uint64_t inode)>;
// Answers the one it replaces.
Found setFound(Found found);

} // namespace DatabaseDamage
