#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The rows of the settings list: 20 rows in sections of 2, 4, 1, 1, 5, 2, 2 and 3, each known by
// its caption key, and what a tap on each opens.
namespace SettingsRows {

inline constexpr std::array<int, 8> kSectionSizes { 2, 4, 1, 1, 5, 2, 2, 3 };

inline constexpr std::array<std::string_view, 20> kKeys { "QKSETTINGS_WIFIBACKUP", "QKSETTINGS_PWDGL",
    "QKSETTINGS_HQTP", "QKSETTINGS_LSSZ", "QKSETTINGS_WEATHERLS", "QKSETTINGS_ZSR", "QKSETTINGS_ZDYJR",
    "QKSETTINGS_SYSTEMCal", "QKSETTINGS_JRTX", "QKSettings_RLJRXS", "QKSETTINGS_RLJRYX", "QKSettings_RLJRXSYX",
    "QKSETTINGS_JRTXTIME", "QKDIARY_RLSHBS", "QKSETTINGS_TBHZRQXS", "QKSettings_ZT", "QKSETTINGS_ZTSIZE",
    "QKSETTINGS_ADDPJ", "QKSETTINGS_SENDEMAILTOME", "QKSETTINGS_KVXX" };

enum class Tap {
    Backup, // the backup page, pushed
    Detail, // the detail page of the row's kind, slid in
    OwnFestival, // the own-festival editor, slid in
    CalendarImport, // only a log line: the row's switch does the work
    NoticeTime, // the festival-notice time picker over the list
    Review, // the application's review page
    FeedbackMail,
    About, // the about page, slid in
};

struct Row {
    std::string_view key;
    Tap tap;
    int kind = -1; // the detail page's kind, for Tap::Detail
};

// d = the sizes of the sections before `section` plus `row`; none outside the table.
std::optional<int> rowNumber(int section, int row);
Row rowAt(int d);

// The last section's footer: the maker's mark and the version, a version of exactly seven
// characters ("5.3.0.1") shown by its first five.
std::string footerText(const std::string& bundleVersion);

} // namespace SettingsRows
