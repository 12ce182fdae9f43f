#pragma once

#include <optional>
#include <string>

namespace qk {

// Which data network the device is on. The status bar's network item is read from the text file
// "network.txt" in the sandbox's device folder, which a test or the user edits: an integer, the
// type the item shows, or "none" (or an empty file) for a status bar without a network item.
// Without the file the device is on a usable network, so a desktop run fetches from its content
// server without any set-up.
namespace NetworkProbe {

inline constexpr const char* fileName = "network.txt";
// What the status bar shows when the device folder says nothing: a usable network.
inline constexpr int defaultStatusBarType = 5;

// The type the status bar's network item shows; nothing when there is no item.
std::optional<int> statusBarNetworkType();
std::optional<int> statusBarNetworkType(const std::string& deviceFolder);

// The status bar's item as a network code: 0 no data network (no item, or type 0), 3 for type 1,
// 2 for type 2, 1 for any other type.
int dataNetworkTypeFromStatusBar();
int codeForStatusBarType(std::optional<int> type);

// Writes the device file: a type, or none for a status bar without a network item.
bool setStatusBarNetworkType(const std::string& deviceFolder, std::optional<int> type);

} // namespace NetworkProbe

} // namespace qk
