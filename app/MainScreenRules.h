#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

// What the main screen decides apart from its views: the pane's transparency, the server
// parameters it keeps in the settings, the rating counter and when the recommended-apps entry,
// its red dot and the native-ad strip show.
namespace MainScreenRules {

// Pane transparency, from the levels of Documents/jmyy.plist ("不透" … "全透", "0" or "1").
inline constexpr double kPaneAlphaAppearing = 0.88;
inline constexpr double kPaneAlphaRefreshing = 0.7;
// The alpha of the first level set to "1"; `fallback` when none is (or the file is unreadable).
double paneAlpha(const qk::Plist& levels, double fallback);
// Documents/jmyy.plist, Null when missing or unreadable.
qk::Plist readPaneLevels();
// Copies the application's jmyy.plist to Documents when that file is missing.
void copyPaneLevelsWhenMissing();
// Reads the Documents file as the screen's loading does: a file that is missing or lacks the
// level "不透" is replaced by the application's copy. Gives what was read before replacing.
qk::Plist loadPaneLevelsReplacingIncomplete();

// The server parameter file "/apk/canshu.txt". Applies a response body to the settings and
// writes the whole settings dictionary to its file, whatever the body holds; gives the
// `kaiping` object when there is one.
std::optional<qk::Json> applyServerParameters(std::string_view body);

// The rating prompt's launch counter (setting QKSETTINGS_FLAG).
inline constexpr int kRatingCounterDone = 32;
enum class RatingStep { Finished, Counted, Prompt };
// Counts one launch: nothing once the counter is above 32; otherwise stores counter + 1 and
// asks for the prompt on the counter values 5, 9, … 29.
RatingStep countLaunchForRating();
// Stores the counter in the settings file when there is one, else in the settings in memory.
void storeRatingCounter(int value);

// The appearance rule of the recommended-apps entry ("jinPin" the last visit's date text,
// "flag" "1" after a visit, `today` as "yyyy-MM-dd").
struct EntryInputs {
    std::string jinPin;
    std::string flag;
    std::string today;
    int appleAdID = 0;
    bool zheji = false;
};
// Each optional is a change to that view's hidden state; none leaves it as it is.
struct EntryChanges {
    bool storeToday = false; // "jinPin" gets today
    std::optional<bool> nativeViewHidden;
    std::optional<bool> redDotHidden;
    std::optional<bool> entryHidden;
    bool operator==(const EntryChanges&) const = default;
};
EntryChanges appearanceRule(const EntryInputs& inputs);

} // namespace MainScreenRules
