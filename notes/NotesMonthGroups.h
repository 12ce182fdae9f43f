#pragma once

#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

// The notes list's rows: the user's started memos (country 0, types 0 and 1, dated `now` or
// earlier) in groups by the month of their start, newest month first and newest memo first
// within it.
namespace NotesMonthGroups {

// A memo of the list, decoded once as it is read. Its createtime stays as stored: rows made
// within one second differ only there, and a delete names them by it.
struct Note {
    std::string createtime;
    BmemoRow row;
    friend bool operator==(const Note&, const Note&) = default;
};
using Group = std::vector<Note>;

std::vector<Group> read(std::int64_t now);

// The newest notes, no further than the `oneOffs`th one-off memo: the repeating memos come decoded
// from memory and cost nothing to read, the one-off ones are read from the file, so a first
// screen reads only what it shows. The notes are the first ones of what read(now) gives, in its
// order; `complete` says that they are all of them.
struct Newest {
    std::vector<Group> groups;
    bool complete = false;
    bool failed = false; // the book could not be read: no group is here
};
Newest readNewest(std::int64_t now, std::size_t oneOffs);
// The groups as rows of 35 texts, the columns from createtime to country.
std::vector<QKGlobal::Rows> columnsOf(const std::vector<Group>& groups);
// "本月" for a group of the current month, else "2014年3月".
std::string headerText(const Note& first, std::int64_t now);
// The started important memos, newest first.
std::vector<BmemoRow> importantMemos(std::int64_t now);

} // namespace NotesMonthGroups
