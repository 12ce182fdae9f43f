#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <string>

// The recipe card's store, Documents/HaoDouList.plist: the day's recipe list as downloaded, under
// the clock date of the download ("yyyyMMdd"); keys are never removed.
namespace HaoDouList {

inline constexpr const char* kName = "HaoDouList";

std::string path();
// The whole store; Null when the file is missing or damaged (and then dropped: a copy of what the
// server said).
qk::Plist stored();
// "yyyyMMdd" of the date in the local time zone.
std::string getFormatDate(qk::Date date);
// The recipe partner's list address for this application.
std::string listURL();

// A non-empty array of dictionaries that each have a "Title": anything else (an error object, an
// empty list) is no recipe list.
bool isRecipeList(const qk::Plist& document);
// Stores the list under the date's key, copying the bundle's seed first when the file is missing;
// written whole and atomically. False when it is no recipe list or cannot be written.
bool isFileExsite(const qk::Plist& recipes, qk::Date date);
// The stored list of the date's key; Null when there is none.
qk::Plist recipesOf(qk::Date date);

} // namespace HaoDouList
