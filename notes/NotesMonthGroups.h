#pragma once

#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

// The notes list's rows: the user's started memos (country 0, types 0 and 1, dated `now` or
// earlier) in groups by the month of their start, newest month first and newest memo first
// within it, 35 columns each.
namespace NotesMonthGroups {

std::vector<QKGlobal::Rows> read(std::int64_t now);
// "本月" for a group of the current month, else "2014年3月".
std::string headerText(const QKGlobal::Row& firstRow, std::int64_t now);
// The started important memos, newest first.
QKGlobal::Rows importantMemos(std::int64_t now);

} // namespace NotesMonthGroups
