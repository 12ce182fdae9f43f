#pragma once

#include "platform/foundation/PropertyList.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

// Documents/jmyy.plist: how see-through the main screen's white middle pane is, as one of five
// named levels ("1" chosen, "0" not), and the appearance page's style under "Theme". Every
// writer writes all five levels, exactly one "1", and the whole file atomically.
namespace PaneLevels {

inline constexpr const char* kFileName = "jmyy.plist";
inline constexpr const char* kTheme = "Theme";
// The levels in the order readers try them, with the pane's alpha.
inline constexpr std::array<std::pair<const char*, double>, 5> kLevels { {
    { "不透", 1.0 },
    { "微透", 0.92 },
    { "半透", 0.85 },
    { "高透", 0.5 },
    { "全透", 0.0 },
} };
// The alpha without a chosen level: when the main screen loads or appears, and on its refresh.
inline constexpr double kPaneAlphaAppearing = 0.88;
inline constexpr double kPaneAlphaRefreshing = 0.7;

// The first level whose value is "1"; none when no level is.
std::optional<std::string> chosenLevel(const qk::Plist& levels);
// The alpha of the first level set to "1"; `fallback` when none is (or the file is unreadable).
double paneAlpha(const qk::Plist& levels, double fallback);

// Documents/jmyy.plist, Null when missing or unreadable.
qk::Plist readPaneLevels();
// Copies the application's jmyy.plist to Documents when that file is missing.
void copyPaneLevelsWhenMissing();
// The file as the pages read it: copied from the application first when missing.
qk::Plist readCopyingWhenMissing();
// Reads the Documents file as the main screen's loading does: a file that is missing or lacks the
// level "不透" is replaced by the application's copy. Gives what was read before replacing.
qk::Plist loadPaneLevelsReplacingIncomplete();

// Writes the whole dictionary back atomically; false when it could not be written.
bool writePaneLevels(const qk::Plist& levels);
// Chooses `level` ("1") and clears the other four in the file (copied first when missing) and
// writes it; false when there is no file to change or it could not be written.
bool chooseLevel(const std::string& level);

} // namespace PaneLevels
