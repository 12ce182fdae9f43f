#pragma once

#include "engine/QKGlobalRows.h"
#include "platform/foundation/Dates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The festivals the user's database keeps (its memo_type 5 rows), as the calendar's festival texts
// read them. The user's data layer installs the source when a program starts; without one the
// calendar shows only the festivals it computes itself.
namespace QKGlobal {

// One row as the month writer reads it: numbers are the integer value of the stored text.
struct UserFestival {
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

// The rows of one month, ascending by createtime; `keep` holds them while they are read.
struct UserFestivalMonth {
    std::shared_ptr<const void> keep;
    std::vector<const UserFestival*> rows;
};

class UserFestivalSource {
public:
    virtual ~UserFestivalSource() = default;
    // The rows a month's festival query finds: fixed-date rows of that month of that year, yearly
    // solar rows and weekday rules of the solar month, yearly lunar rows of the lunar months of
    // `lunarWindow`, of the regions `codeList` names ("1,2,100").
    virtual UserFestivalMonth monthRows(
        const std::string& codeList, int year, int month, const std::array<int, 3>& lunarWindow)
        = 0;
    // The rows (35 fields) dayFestivalRowsQuery finds for the day in the regions with those codes.
    virtual Rows dayRows(int year, int month, int day, const std::vector<int>& regionCodes) = 0;
    // dayRows of each of `count` days from `first` on ([k]: the k-th day after it), by default
    // one day after the other.
    virtual std::vector<Rows> daysRows(qk::CivilDate first, int count, const std::vector<int>& regionCodes);
};

// Installs the source every later read goes to; an empty one removes it.
void SetUserFestivalSource(std::shared_ptr<UserFestivalSource> source);

// The installed source's answers; none without a source.
UserFestivalMonth UserFestivalsOfMonth(
    const std::string& codeList, int year, int month, const std::array<int, 3>& lunarWindow);
Rows UserFestivalRowsOfDay(int year, int month, int day, const std::vector<int>& regionCodes);
std::vector<Rows> UserFestivalRowsOfDays(qk::CivilDate first, int count, const std::vector<int>& regionCodes);

} // namespace QKGlobal
