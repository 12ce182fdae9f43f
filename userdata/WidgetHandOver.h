#pragma once

#include <cstdint>
#include <string>

// What the application hands to the today widget through the app group: copies of the user
// database and of the daily words in the group's Library/Caches, and three keys in the group's
// shared defaults.
namespace WidgetHandOver {

inline constexpr const char* kAppGroup = "group.quillfen.QKCanlendarRurEdurExtension";

// The launch-time hand-over: the region key, the database copy when it is missing or damaged, and
// the daily words once more at the second launch.
void copyDataBaseFromMainBundleToAppGroupApp();
// Replaces the container's daily words by the bundle's.
bool copyDailyWordFromMainBundleToAppGroup();
// After a change of the memo row with that creation second (inserted, rewritten or deleted) that
// landed in one commit of its own: the copy follows on the main loop's next pass, after the pages
// have drawn the change, together with every other change made meanwhile (see
// followPendingChanges).
void followRowChange(std::int64_t createSecond);
// Brings the copy up to date with the changes waiting: writes their rows into it in one
// transaction when the copy held the user database as it stood right before the first of them
// and nobody else committed since; else copies the database whole. False when the copy could not
// be brought up to date. Also run when the program goes to the background.
bool followPendingChanges();
// On entering the background: JTTYPE, COUNTRY and WeatherCity.
void writeSuiteKeys();

// The festival region codes shown, each followed by a comma; "1," when none is shown.
std::string countryString();

// Where the copies go.
std::string sharedDatabasePath();
std::string sharedDailyWordsPath();

} // namespace WidgetHandOver
