#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

// What the main screen decides apart from its views: the server
// parameters it keeps in the settings, the rating counter and when the recommended-apps entry,
// its red dot and the native-ad strip show.
namespace MainScreenRules {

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
// Stores the counter in the settings in memory, and in the settings file when there is one.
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
