#pragma once

#include "platform/foundation/PropertyList.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings dictionary (Documents/QKSettings.plist completed with defaults), the festival
// region tables and the user's day marks (Documents/jrbs.plist).
namespace QKGlobal {

// The one shared, mutable settings dictionary; Null while no Documents folder can be formed.
// Loading never writes the file: defaults live in memory until a settings screen saves.
qk::Plist GetGlobalDictQKSettings();
// Writes the whole dictionary to Documents/QKSettings.plist atomically, before it returns.
bool SaveGlobalDictQKSettings();
// The same for the main loop: the dictionary as it is now goes to the worker pool to be written
// (the replace and its fsync would hold the loop for milliseconds). A later save, of either kind,
// lands after it, and one not yet begun gives way to the later one; the background and the
// program's end wait for it (qk::UserDefaults::flushAll). False when the last write of the file
// failed (already logged).
bool SaveGlobalDictQKSettingsSoon();

// The settings are shared with worker queues (the weather-warning refresh keeps its keys
// there). Code off the main thread reads and writes entries through these, or holds the lock
// for longer work on the dictionary.
std::unique_lock<std::mutex> LockGlobalDictQKSettings();
qk::Plist GetQKSettingsValue(const std::string& key);
void SetQKSettingsValue(const std::string& key, qk::Plist value);

// Documents folder joined with the name.
std::string filePath(const std::string& name);

// Integer settings; a missing entry reads as 0.
int GetJTType(); // script: 1 traditional, anything else simplified
int Getxiala();
int GetFlag();
int GetLSType();
int GetZSRType();
int GetHQTPType();
int GetNEWType();

// Festival regions in the order of the settings' region lists (the region index).
inline constexpr std::array<std::string_view, 13> kRegionKeys { "QKGJ_CN", "QKGJ_FJ", "QKGJ_YSLJ", "QKGJ_HK", "QKGJ_TW",
    "QKGJ_XJP", "QKGJ_USA", "QKGJ_ENG", "QKGJ_ADLY", "QKGJ_JND", "QKGJ_AM", "QKGJ_MLXY", "QKWorldFestval" };
// Regions whose public holidays can be marked (the holiday index).
inline constexpr std::array<std::string_view, 11> kHolidayKeys { "QKGJ_CN", "QKGJ_HK", "QKGJ_TW", "QKGJ_XJP",
    "QKGJ_USA", "QKGJ_ENG", "QKGJ_ADLY", "QKGJ_JND", "QKGJ_AM", "QKGJ_MLXY", "QKWorldFestval" };

// The value festival rows carry in bmemo.country for a region key; none for an unknown key.
std::optional<int> FestivalRegionCode(std::string_view regionKey);

// Holiday key of QKSettings_RLJRXSYX; "NONE" outside the holiday index.
std::string GetFirstGJJIAQI();
// Region key of QKSETTINGS_RLJRYX; QKGJ_CN outside 1-12.
std::string GetFirstGJ();
// Region keys of QKSettings_RLJRXS (shown) and QKSettings_RLJRXSTQ (reminded), in stored order;
// indexes outside the region index are skipped.
std::vector<std::string> GetShowJRGJS();
std::vector<std::string> GetShowJRGJSTQ();

// The user's day marks: "yyyyMMdd" → "YJX_" activity key. Null while no Documents folder can
// be formed; an empty dictionary when the file is missing or unreadable.
qk::Plist GetGlobalJRBS();
bool SaveGlobalJRBS();

// Forgets the loaded settings, day marks, captions and festival names so the next use reads the
// files again (tests, and the host after changing the sandbox).
void ResetGlobalDictionaries();

} // namespace QKGlobal
