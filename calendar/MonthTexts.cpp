/*
 * Collects what the month grid writes on each day and reads it back for drawing. buildMonthData
 * starts from the lunar texts and lets later steps write over them, so the order of its calls is
 * the order of precedence. An entry is a plain string whose last character may be a digit naming
 * its kind; parseCellText turns that digit into a style, and splitSecondLine and shownLine cut the
 * text into lines and choose the script of each part. Positions count UTF-8 characters, not bytes.
 */
#include "calendar/MonthTexts.h"

#include "calendar/MonthGridLayout.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/ShownText.h"
#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalMemoQueries.h"

#include <algorithm>
#include <string_view>

namespace MonthGrid {

CellText parseCellText(const std::string& entry, const std::string& markPrefix)
{
    struct Marker {
        char digit;
        CellStyle style;
    };
    static constexpr Marker kScanOrder[]
        = { { '1', CellStyle::Highlighted }, { '0', CellStyle::Term }, { '6', CellStyle::Highlighted },
              { '2', CellStyle::Highlighted }, { '3', CellStyle::Plain }, { '4', CellStyle::Highlighted },
              { '5', CellStyle::Highlighted }, { '7', CellStyle::Memo }, { '8', CellStyle::ImportantMemo } };
    // The order of the table decides, not the position in the entry: "5月7" holds both '5' and '7'
    // and gets the marker '5', because '5' is tried first.
    for (const Marker& marker : kScanOrder) {
        if (entry.find(marker.digit) == std::string::npos)
            continue;
        std::string text = qk::utf8::substring(entry, 0, qk::utf8::length(entry) - 1);
        CellText cell { marker.style, marker.digit, text };
        // A memo's entry is its title with the memo marker last; an important one's title may
        // be followed by the program's word for its kind.
        char last = entry.back();
        // The last character is tested apart from the digit that won the scan, so a title with a
        // digit in it still counts as the user's words: "1号会议7" has the marker '1' and a
        // writtenLength of 4.
        if (last == '7' || last == '8') {
            std::size_t length = qk::utf8::length(text);
            if (last == '8')
                for (std::string_view kind : { "纪念日", "生日" })
                    if (text.ends_with(kind)) {
                        // "妈妈生日8" leaves a text of 4 characters; the 2 of "生日" are the program's,
                        // so writtenLength is 2.
                        length -= qk::utf8::length(kind);
                        break;
                    }
            cell.writtenLength = length;
        }
        if (marker.digit == '4') {
            cell.text = markPrefix + text;
            cell.writtenFrom = qk::utf8::length(markPrefix);
        }
        return cell;
    }
    // An entry without a digit keeps its full text. An empty entry ends here too, so back() above
    // is not called on an empty string.
    return { CellStyle::Plain, 0, entry };
}

std::string shownLine(const CellText& text, const std::string& line, std::size_t from)
{
    std::size_t length = qk::utf8::length(line);
    // Clamping before subtracting keeps the unsigned values from wrapping. With 4 written
    // characters from 0 and a line of 2 starting at 3, start is 0 and end is 1: one character as
    // written, one in the chosen script.
    std::size_t start = std::clamp(text.writtenFrom, from, from + length) - from;
    std::size_t end = std::clamp(text.writtenFrom + text.writtenLength, from, from + length) - from;
    if (start >= end)
        return qk::shownText(line);
    return qk::shownText(qk::utf8::substring(line, 0, start)) + qk::utf8::substring(line, start, end - start)
        + qk::shownText(qk::utf8::substring(line, end));
}

SecondLines splitSecondLine(const std::string& text, bool tooWide, bool keepAll, std::size_t upperCount)
{
    // With an upperCount of 3, eight characters give lines of 3 and 3 and the last two are
    // dropped, unless keepAll moves all five down.
    if (!tooWide || qk::utf8::length(text) <= upperCount)
        return { text, {} };
    return { qk::utf8::substring(text, 0, upperCount),
        qk::utf8::substring(text, upperCount, keepAll ? std::string::npos : upperCount) };
}

MonthData buildMonthData(int year, int month, int firstWeekday)
{
    // The festivals and the memos are kept rows of one file: it is looked at once for the month.
    DatabaseFile::LookOnce look;
    MonthData data;
    data.year = year;
    data.month = month;
    int dayCount = dayCountOfMonth(year, month);
    auto lunar = QKGlobal::GetNLDates(year, month, 1, dayCount);
    data.texts = std::move(lunar.texts);
    // One entry per day, however many the lunar list held, so the writes by day index below stay
    // in range.
    data.texts.resize(dayCount);
    // The festival writer counts weekdays from Monday.
    int mondayFirstIndex = firstWeekday == 0 ? 6 : firstWeekday - 1;
    QKGlobal::SetJiriToArray(lunar.keys, data.texts, year, month, dayCount, mondayFirstIndex);
    for (const auto& [day, name] : QKGlobal::GetJIEQI(year, month)) {
        if (day >= 1 && day <= dayCount)
            data.texts[day - 1] = name + "0";
    }
    // The user's day marks and memo titles go over these texts; the memo days get their dots.
    QKGlobal::SetYJBSToArray(data.texts, year, month);
    auto memoDays = QKGlobal::readMemoDayMarks(data.texts, year, month);
    // The failure is noted before the result is moved out, because the empty map used in its place
    // looks the same as a month without memos.
    data.memosUnread = !memoDays;
    data.memoDays = std::move(memoDays).valueOr({});
    auto badges = QKGlobal::holidayBadgesOfMonth(year, month, dayCount);
    data.dayOff = std::move(badges.dayOff);
    data.makeUpDay = std::move(badges.makeUpDay);
    return data;
}

} // namespace MonthGrid
