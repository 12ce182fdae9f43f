#pragma once

#include "platform/foundation/PropertyList.h"

#include <set>
#include <string>
#include <vector>

// The recipe favourites, Documents/HaoDouShouCang.plist: a dictionary from the day key
// "yyyyMMdd" of the recipe list that held a recipe to the whole records the user kept from it,
// in the order they were added. A recipe is known by its "Url". Every call reads the file
// afresh; a change writes it whole and atomically.
namespace HaoDouShouCang {

inline constexpr const char* kName = "HaoDouShouCang";

std::string path();
// Copies the bundle's starting file when Documents has none.
void isFileExsite();
// The store as it stands: an empty dictionary when the file is missing or damaged (a damaged
// file is kept aside first).
qk::Plist load();
// The "Url" of every favourite of every day.
std::set<std::string> favouriteUrls();
// Appends the record to the day's favourites. False (and logged) when the file cannot be
// written; the store is then as it was.
bool add(const std::string& dayKey, const qk::Plist& record);
// Takes the day's first favourite with that address out; a day left without favourites loses
// its key. An address the day does not hold changes nothing (the file is written all the same).
bool takeOut(const std::string& dayKey, const std::string& url);

} // namespace HaoDouShouCang
