#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

// The festival rows of the user database (memo_type 5) of one choice of regions, read once and
// kept, so that a month's festival texts need no query. Kept until the rows or the choice change:
// a write through the gateway, a commit by any other connection, a file replaced on disk or
// QKGlobal::FestivalRowsChanged() each make the next look-up read them again.
class UserFestivalIndex {
public:
    // One row as the month writer reads it: numbers are the integer value of the stored text.
    struct Festival {
        std::string title;
        bool hasYear = false; // syear holds a year
        bool fixedDate = false; // a year and cycle 0: the row is for that one day only
        int syear = 0; // the one day's year, else the year the festival was founded
        int smonth = 0; // 0-based
        int sdate = 0;
        int nmonth = 0;
        int ndate = 0;
        int weekOfMonth = 0;
        int dayOfWeek = 0; // 1 Sunday … 7 Saturday
    };

    // The rows a month's festival query finds: fixed-date rows of that month of that year, yearly
    // solar rows and weekday rules of the solar month, yearly lunar rows of the lunar months of
    // `lunarWindow`, of the regions `codeList` names ("1,2,100"), ascending by createtime.
    struct MonthRows {
        std::shared_ptr<const void> keep; // holds the rows below while the index is rebuilt
        std::vector<const Festival*> rows;
    };
    static MonthRows ofMonth(const std::string& codeList, int year, int month, const std::array<int, 3>& lunarWindow);

    // Drops what is kept; the next look-up reads the rows again.
    static void forget();
};
