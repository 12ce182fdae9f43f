#pragma once

#include <map>
#include <string>
#include <vector>

// The greeting library: the read-only copy shipped in the bundle and the working copy
// Documents/SMSBlessing.sqlite that takes every change. The working copy is made from the
// shipped one on first use; the flags "SMSDBFlag" and "SMSDBFlag1" of the standard user defaults
// remember the two one-time replacements by a newer shipped copy. A replacement carries the
// user's own greetings and favourite marks into the new copy, and leaves the old copy untouched
// when it cannot.
namespace SMSBlessingStore {

// The lists of one category by mode: "0" recommended, "1" own (the same for every category),
// "2" favourites.
using Lists = std::map<std::string, std::vector<std::string>>;

std::string shippedPath();
std::string workingPath();

// The text column of the current script: the caption of "QKZhType" when it is "JT" or "FT",
// else empty, and then no text is read.
std::string textColumn();

// The category names in stored order, read from the shipped copy: row 0 the birthday, row n a
// festival whose greetings carry FestivalCategory n - 1.
std::vector<std::string> categoryNames();

// The second one-time replacement; does nothing without a working copy or once "SMSDBFlag1" is set.
void copyDataBase();

// Makes the working copy when it is missing, runs the first one-time replacement, and reads the
// lists of birthday (0) or festival (1) greetings; any other category gives no lists.
Lists CreateFile(unsigned smsCategory, unsigned fesCategory);

// Changes of the working copy, made first when it is missing. True once stored.
// A favourite is matched by its text in either script.
bool FavoriteSMS(const std::string& text);
bool CancleFavorite(const std::string& text);
// Removes every own greeting with exactly this text.
bool DeteleSelfDesignSMS(const std::string& text);

} // namespace SMSBlessingStore
