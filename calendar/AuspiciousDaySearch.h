#pragma once

#include <string>
#include <vector>

// The auspicious-day search: the activities a user picks from, each with the almanac items that
// make a day suitable for it, and the days of a month whose suitable items hold one of them.
class AuspiciousDaySearch {
public:
    struct Activity {
        // Caption of the row, also the key of the activity's item codes.
        std::string captionKey;
        // One character per item; the same codes the reference table stores per day in `YI`.
        std::string codes;
    };

    // The eight activities in display order.
    static const std::vector<Activity>& activities();

    // The days ("yyyyMMdd", in the database's order) of the month `curDate` ("yyyyMM") whose
    // suitable items contain `code`. The codes include the pattern characters "_" and "\", so the
    // query's LIKE only narrows the rows down and a plain substring test decides.
    static std::vector<std::string> daysOfMonth(const std::string& curDate, const std::string& code);

    // "yyyyMM" of a month.
    static std::string monthKey(int year, int month);
};
