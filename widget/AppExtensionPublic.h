#pragma once

#include "engine/QKGlobalCaptions.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"
#include "userdata/QKGlobalDatabase.h"

#include <string>
#include <vector>

// The widget's own services: what it reads of the application's hand-over in the app group (the
// script and region keys, the copies of the user database and of the daily words), the caption
// lists of its script, its weather cache, and the double hour of a moment. The calendar, caption,
// festival and memo operations are the engine's, called here with the widget's sources. Main
// thread only: the caches are not locked.
namespace AppExtensionPublic {

using QKGlobal::Row;
using QKGlobal::Rows;
using QKGlobal::SqlParameters;

// The double hour of the moment's local hour: 子时 for 23 and 0, 丑时 for 1 and 2, … 亥时 for 21
// and 22.
std::string getShiChen(qk::Date date);

// The caption list of the script the application handed over (JTTYPE missing or "0":
// simplified), chosen once per process; the simplified list, loaded once.
qk::Plist GetGlobalDictJTCaption();
qk::Plist GetGlobalDictJTCaptionAgain();
std::string GetCaptionByKey(const std::string& key);
std::string GetCaptionByValue(const std::string& value);
// The two lists as the engine's functions take them.
const QKGlobal::CaptionSource& captions();

// The weather cache Extension.plist: loaded once per process from the widget's own copy, else
// from the seed it ships with. The value of a key, or Null; the dictionary itself (Null when no
// cache could be read), which callers change in place.
qk::Plist getExtensionPlist(const std::string& key);
qk::Plist getExtensionPlist();
// Writes the dictionary to the widget's own copy, atomically; false (and a log line) when it fails.
bool writeDataToExtension(const qk::Plist& dictionary);
// Where the widget keeps its copy.
std::string extensionPlistPath();

// The region codes handed over in COUNTRY ("1,2,100,"): only digits each followed by a comma
// count; anything else, or nothing, stands for mainland China alone (1).
std::vector<int> countryCodes();
// The built-in festival rows (35 fields) of the handed-over regions on the solar date.
Rows getSqlArray(int year, int month, int day);

// Queries on the container's copies, opened read-only for each call; rows of exactly
// `fieldCount` texts ("" for NULL), no rows when the file cannot be opened or the query fails.
Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters = {});
Rows SelectExtensionDataBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters = {});

// The day's caption keys (terms, nines, festivals of the handed-over regions), in the widget's
// script. `firstWeekIndex` is the weekday of the month's 1st, 1 Monday … 7 Sunday.
std::vector<std::string> GetJrRi(int year, int month, int day, int firstWeekIndex);
// The user's memos of the day from the container's copy: every repeat rule but the lunar
// monthly one, which the widget does not show.
Rows getYiJiRurEdur(int year, int month, int day);
// The lunar date text in the widget's script: 2020年四月初一 and a blank; with the leap-month
// name (2020年闰四月初一) for a day of a leap month.
std::string FormatNLDateTextt(int year, int month, int day);
std::string FormatNLDateTexttt(int year, int month, int day);

// Drops the caption lists and the weather cache (tests, and a host that changes the sandbox).
void ForgetCaches();

} // namespace AppExtensionPublic
