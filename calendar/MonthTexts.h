#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What the month grid writes on each day of a month, gathered once per drawing pass: the
// second-line texts with their kind markers, the memo dots and the day-off badges.
namespace MonthGrid {

// How a cell's second line is drawn.
enum class CellStyle { Plain, Highlighted, Term, Memo, ImportantMemo };

// A second-line entry read for drawing: its style and the text without its marker.
struct CellText {
    CellStyle style = CellStyle::Plain;
    char marker = 0; // the digit that chose the style; 0 for none
    std::string text;
    // The characters of the text its user wrote (a memo's title), shown as written in either
    // script: a count of characters from a first one.
    std::size_t writtenFrom = 0;
    std::size_t writtenLength = 0;
    friend bool operator==(const CellText&, const CellText&) = default;
};

// The first of "1", "0", "6", "2", "3", "4", "5", "7", "8" found anywhere in the entry picks
// the style, and the entry's last character is dropped. The scan looks at the whole text on
// purpose: a memo titled "1号会议" with its memo marker is drawn like a festival. A marked day
// ("4") gets `markPrefix` in front.
CellText parseCellText(const std::string& entry, const std::string& markPrefix);
// A line of the text as it is drawn: the characters its user wrote as written, the program's
// words in the script chosen. `from`: the line's first character in the text.
std::string shownLine(const CellText& text, const std::string& line, std::size_t from);

// The upper and lower line of a second-line text. A text of more than three characters that
// does not fit its column keeps `upperCount` characters above and moves the rest to the lower
// line: at most as many as above, or all with `keepAll` (a search hit).
struct SecondLines {
    std::string upper;
    std::string lower;
    friend bool operator==(const SecondLines&, const SecondLines&) = default;
};
SecondLines splitSecondLine(const std::string& text, bool tooWide, bool keepAll, std::size_t upperCount = 3);

struct MonthData {
    int year = 0;
    int month = 0;
    // One entry per day (index day - 1), each ending in its kind marker unless it is a lunar day.
    std::vector<std::string> texts;
    // Day → 1 when the day's first memo is of an important kind, 0 otherwise; days with memos only.
    std::map<int, int> memoDays;
    // The memos could not be read: the days show no memo, whatever the book holds.
    bool memosUnread = false;
    std::vector<bool> dayOff; // public days off of the chosen holiday region
    std::vector<bool> makeUpDay; // make-up working days
    friend bool operator==(const MonthData&, const MonthData&) = default;
};

// The month's texts by precedence: memo title over day mark over solar term over festival,
// nine-day and dog-day names over lunar month name over lunar day name.
MonthData buildMonthData(int year, int month, int firstWeekday);

} // namespace MonthGrid
