#pragma once

#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <string>

// The people whose birth charts the user saved: table ShengChenTable of the user database. The
// date is always the solar one; GNFlag only says in which calendar it was entered. Names and time
// texts are bound, so a quote in a name is stored as typed.
namespace ShengChenTable {

// Makes the table when it is missing; logs whether it existed, was made or could not be made.
// True when the table is there afterwards.
bool ensureExists();

struct Record {
    std::string name;
    int year = 0, month = 0, day = 0; // solar
    int hour = 0; // 0-23
    std::string hourString; // the time text the chart showed
    int gnFlag = 0; // 0 solar, 1 lunar entry
};
bool insert(const Record& record);
// Gives the saved record `id` a new name; its date, hour and flag stay.
bool rename(std::int64_t id, const std::string& name);
bool remove(std::int64_t id);

// Every record as the eight columns ID, Name, Year, Month, Day, Hour, HourString, GNFlag, in the
// table's own order; none when the table is missing.
QKGlobal::Rows all();

} // namespace ShengChenTable
