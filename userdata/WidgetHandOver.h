#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the application hands to the today widget through the app group: copies of the user
// database and of the daily words in the group's Library/Caches (beside the first, a note of which
// state of the user database it holds), and three keys in the group's shared defaults.
namespace WidgetHandOver {

inline constexpr const char* kAppGroup = "group.quillfen.QKCanlendarRurEdurExtension";

// The launch-time hand-over: the region key at once; on the worker pool, the database copy when it
// is missing or damaged or when it misses changes of a run that ended before their copy, and the
// daily words with the first copy and once more at the next launch.
void copyDataBaseFromMainBundleToAppGroupApp();
// Replaces the container's daily words by the bundle's.
bool copyDailyWordFromMainBundleToAppGroup();
// After a change of the memo row with that creation second (inserted, rewritten or deleted) that
// landed in one commit of its own. The copy follows on the worker pool, together with every other
// change made meanwhile: their rows are written into it in one transaction when it held the user
// database as it stood right before the first of them and nobody else committed since; else the
// database is copied whole. The caller never waits for a copy under way.
void followRowChange(std::int64_t createSecond);
// After a change of the user database that its rows cannot tell (many memos at once): the copy is
// replaced whole on the worker pool.
void followChange();
// The tables the widget reads from its copy. The copy follows them alone: the other tables it
// holds are as they were at its last whole copy.
inline constexpr std::string_view kTablesReadByTheWidget[] = { "bmemo" };
// After a commit of this process to the user database that wrote none of the tables the widget
// reads (the information page's caches, a category): it is taken into the chain of changes that
// wait, so that the next change of a memo is still written into the copy in place instead of the
// database being copied whole. Nothing is written for it; the changes after it are followed as
// usual.
void followUnreadCommit();
// Waits for the copy under way and brings the copy up to date with the user database, on the
// calling thread: the changes still waiting, and a whole copy when the copy's record shows that the
// user database moved on otherwise. When the program goes to the background and as it ends. False
// when the copy could not be brought up to date.
bool followPendingChanges();
// On entering the background: JTTYPE, COUNTRY and WeatherCity.
void writeSuiteKeys();

// The festival region codes shown, each followed by a comma; "1," when none is shown.
std::string countryString();

// Where the copies go.
std::string sharedDatabasePath();
std::string sharedDailyWordsPath();

} // namespace WidgetHandOver
