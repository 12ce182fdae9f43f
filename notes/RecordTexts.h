#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/BmemoRow.h"

#include <string>

// The texts the record editor and the cards show for a start instant.
namespace RecordTexts {

// "公历  2020年1月1日".
std::string solarLine(qk::Date start);
// The lunar caption, two blanks and the lunar date of the start's day, a leap month with its
// leap mark (闰冬月初五); the caption alone outside the lunar table.
std::string lunarLine(qk::Date start);
// "上午9:05" in the current script.
std::string timeText(qk::Date start);
// The reminder text after the start moved: the time and lead picker's own text once it gave one;
// else the lead word of `lead` (the stored lead, or the text shown so far) with the start's time;
// else one day before at the start's time.
std::string reminderText(const std::string& getBackContent, const std::string& lead, qk::Date start);

} // namespace RecordTexts

// Where the record form's rows sit: the photo and phone rows of a birthday, and the rows a kind
// hides move those below them up.
namespace RecordFormLayout {

inline constexpr double kPhotoRowHeight = 84;
inline constexpr double kPhoneRowHeight = 45;
inline constexpr double kContentHeight = 524;

// How far the rows below the photo row (and below the phone row) move up for the kind.
double shiftBelowPhoto(MemoType kind);
double shiftBelowPhone(MemoType kind);
// The top of the marker beside the solar (cycle 4) or the lunar (cycle 6) line.
double markerY(MemoType kind, MemoCycle cycle);

} // namespace RecordFormLayout
