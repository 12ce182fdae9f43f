#pragma once

#include "platform/graphics/UsersText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The people whose birth charts the user saved: table ShengChenTable of the user database. The
// date is always the solar one; GNFlag only says in which calendar it was entered. Names and time
// texts are bound, so a quote in a name is stored as typed.
namespace ShengChenTable {

// Makes the table when it is missing; logs whether it existed, was made or could not be made.
// True when the table is there afterwards.
bool ensureExists();

struct Record {
    qk::UsersText name;
    int year = 0, month = 0, day = 0; // solar
    int hour = 0; // 0-23
    std::string hourString; // the time text the chart showed
    int gnFlag = 0; // 0 solar, 1 lunar entry
    friend bool operator==(const Record&, const Record&) = default;
};
bool insert(const Record& record);
// Saves a chart again under a name: the saved record `id`, while it is there, takes the record's
// name and keeps its date, hour and flag; once deleted, the record is stored anew, so that a save
// never reports success with nothing stored. The id that holds the record afterwards, or none
// when it could not be saved.
std::optional<std::int64_t> renameOrInsert(std::int64_t id, const Record& record);
bool remove(std::int64_t id);

// A record as the table keeps it, under its ID.
struct Saved {
    std::int64_t id = 0;
    Record record;
};
// Every record in the table's own order; none when the table is missing.
std::vector<Saved> all();

} // namespace ShengChenTable
