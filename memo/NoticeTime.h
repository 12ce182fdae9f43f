#pragma once

#include <array>
#include <optional>
#include <string>

// The festival-notice time of the settings ("当天 上午 9:02": a lead, a half-day, the hour 1-12 and
// a two-digit minute) as the rows of the date picker's four columns, and back.
namespace NoticeTime {

inline constexpr std::array<const char*, 4> kLeads { "当天", "提前一天", "提前两天", "提前三天" };
inline constexpr std::array<const char*, 2> kHalfDays { "上午", "下午" };

struct Choice {
    int lead = 0; // row of kLeads
    int halfDay = 0; // 0 上午, 1 下午
    int hour = 9; // 1-12
    int minute = 2;
    friend bool operator==(const Choice&, const Choice&) = default;
};

// The hour of the day a half-day and a 12-hour hour mean, as the application's own time texts
// write them: 上午 12 is just after midnight, 下午 12 is noon.
int hourOfDay(bool afternoon, int hour12);

// The rows of a stored notice time; nothing when its length is not 10 to 13 characters. A lead
// that is none of the four keeps row 0.
std::optional<Choice> parse(const std::string& text);
// "%@ %@:%@" of half-day, hour and minute.
std::string timeText(const Choice& choice);
// The lead, a space and the time text.
std::string text(const Choice& choice);

} // namespace NoticeTime
