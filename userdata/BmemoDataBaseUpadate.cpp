/*
 * Builds the SQL texts of the upgrade in the order they must run; nothing is executed here. Small
 * helpers each shape one kind of row (a fixed date, a yearly date, a weekday of a month) and all
 * end in insert, which adds the shared columns. One running id numbers the rows, so the order of
 * the calls decides which row gets which number.
 */
#include "userdata/BmemoDataBaseUpadate.h"

#include <array>
#include <span>

namespace BmemoDataBaseUpadate {

namespace {

// Dates are year, 0-based month, day.
struct Day {
    int year;
    int month;
    int day;
};

// Rows that differ only in their day. The span does not own its days; it points at the constant
// arrays below, which live as long as the program.
struct DatedRows {
    const char* title;
    int country;
    const char* time; // as it goes into the statement: quoted texts stay texts
    std::span<const Day> days;
};

// Months count from 0, so { 2012, 7, 19 } is 19 August 2012. The position in an array sets the id:
// this first entry becomes row 686, the last one row 694.
constexpr std::array<Day, 9> kEid { { { 2012, 7, 19 }, { 2013, 7, 8 }, { 2014, 6, 29 }, { 2015, 6, 18 }, { 2016, 6, 7 },
    { 2017, 5, 26 }, { 2018, 5, 15 }, { 2019, 5, 5 }, { 2020, 4, 24 } } };
// The Islamic year is about eleven days shorter than the solar one, so 2015 holds two of these
// days, 3 January and 24 December.
constexpr std::array<Day, 10> kMawlid { { { 2012, 1, 5 }, { 2013, 0, 24 }, { 2014, 0, 14 }, { 2015, 11, 24 },
    { 2015, 0, 3 }, { 2016, 11, 12 }, { 2017, 11, 1 }, { 2018, 10, 21 }, { 2019, 10, 10 }, { 2020, 9, 29 } } };
constexpr std::array<Day, 9> kHijriNewYear { { { 2012, 10, 15 }, { 2013, 10, 5 }, { 2014, 9, 25 }, { 2015, 9, 15 },
    { 2016, 9, 3 }, { 2017, 8, 22 }, { 2018, 8, 12 }, { 2019, 8, 1 }, { 2020, 7, 20 } } };
constexpr std::array<Day, 16> kEaster { { { 2010, 3, 4 }, { 2011, 3, 24 }, { 2012, 3, 8 }, { 2013, 2, 31 },
    { 2014, 3, 20 }, { 2015, 3, 5 }, { 2016, 2, 27 }, { 2017, 3, 16 }, { 2018, 3, 1 }, { 2019, 3, 21 }, { 2020, 3, 12 },
    { 2021, 3, 4 }, { 2022, 3, 17 }, { 2023, 3, 9 }, { 2024, 2, 31 }, { 2025, 3, 20 } } };
// Each entry is the day after the one at the same place in kEaster, across the end of a month too:
// { 2013, 2, 31 } is followed by { 2013, 3, 1 }.
constexpr std::array<Day, 16> kEasterMonday { { { 2010, 3, 5 }, { 2011, 3, 25 }, { 2012, 3, 9 }, { 2013, 3, 1 },
    { 2014, 3, 21 }, { 2015, 3, 6 }, { 2016, 2, 28 }, { 2017, 3, 17 }, { 2018, 3, 2 }, { 2019, 3, 22 }, { 2020, 3, 13 },
    { 2021, 3, 5 }, { 2022, 3, 18 }, { 2023, 3, 10 }, { 2024, 3, 1 }, { 2025, 3, 21 } } };
// Two days before the Sunday of the same year in kEaster, but starting only with 2015.
constexpr std::array<Day, 11> kGoodFriday { { { 2015, 3, 3 }, { 2016, 2, 25 }, { 2017, 3, 14 }, { 2018, 2, 30 },
    { 2019, 3, 19 }, { 2020, 3, 10 }, { 2021, 3, 2 }, { 2022, 3, 15 }, { 2023, 3, 7 }, { 2024, 2, 29 },
    { 2025, 3, 18 } } };

std::string n(int value)
{
    return std::to_string(value);
}

// Every added row reminds at 09:30 and repeats its date in the reminder columns. A row there
// already stays as it is: a book from before the record of its upgrades runs them again when its
// preferences were lost.
std::string insert(int id, const std::string& time, const std::string& title, const std::string& columns,
    const std::string& values, int cycle, int country)
{
    // The id goes into createtime. The caller's columns and values must match in number and order,
    // and a title must hold no apostrophe, since it is put between quotes as it is.
    return "insert or ignore into bmemo(createtime,time,memo_type,title," + columns
        + ",hour,minute,rhour,rminute,cycle,remind_type,country) values(" + n(id) + "," + time + ",5,'" + title + "',"
        + values + ",9,30,9,30," + n(cycle) + ",1," + n(country) + ");";
}

// The date is written twice, for the event and its reminder: 2012,7,19,2012,7,19.
std::string onceOn(int id, const DatedRows& rows, const Day& day)
{
    std::string date = n(day.year) + "," + n(day.month) + "," + n(day.day);
    return insert(
        id, rows.time, rows.title, "syear,smonth,sdate,rsyear,rsmonth,rsdate", date + "," + date, 0, rows.country);
}

// No year is stored: month 2 and day 7 give 2,7,2,7, the 7th of March each year.
std::string yearlyOn(int id, const char* title, int country, const char* time, int month, int day)
{
    std::string date = n(month) + "," + n(day);
    return insert(id, time, title, "smonth,sdate,rsmonth,rsdate", date + "," + date, 4, country);
}

// Only the month and weekday have reminder columns here, so week appears once. Month 4, week 2,
// weekday 1 is the second Sunday of May and gives 4,2,1,4,1.
std::string nthWeekday(int id, const char* title, const char* time, int month, int week, int weekday)
{
    return insert(id, time, title, "smonth,week_of_month,day_of_week,rsmonth,rday_of_week",
        n(month) + "," + n(week) + "," + n(weekday) + "," + n(month) + "," + n(weekday), 7, 10);
}

} // namespace

std::vector<std::string> returnBmemoArray()
{
    // The fixes name the built-in festival rows (memo_type 5): a memo of the user's own with one
    // of these titles is his to keep as he wrote it.
    std::vector<std::string> statements {
        "update bmemo set country = 102 where memo_type = 5 and country = 10 and title = '法蒂玛节';",
        "update bmemo set title = '国际警察日' where memo_type = 5 and title = '中国警察日';",
        "update bmemo set ndate = 21, rndate = 21 where memo_type = 5 and title = '普贤菩萨圣诞';",
    };
    // A row added in the middle would shift the number of every later one; new rows belong at the
    // end.
    int id = 686;
    // Captures by reference, so the ids run on from one list to the next.
    auto addDated = [&](const DatedRows& rows) {
        for (const auto& day : rows.days)
            statements.push_back(onceOn(id++, rows, day));
    };
    addDated({ "开斋节", 102, "'1'", kEid });
    statements.push_back(yearlyOn(id++, "女生节", 1, "'510508800000l'", 2, 7));
    statements.push_back(yearlyOn(id++, "抗战胜利日", 1, "'-767779200000l'", 8, 3));
    statements.push_back(yearlyOn(id++, "国家公祭日", 1, "'-1011513600000l'", 11, 13));
    // Lunar months are written from 1, unlike smonth: this is the 8th day of the 4th lunar month.
    statements.push_back(insert(id++, "1", "佛诞节", "nmonth,ndate,rnmonth,rndate", "4,8,4,8", 6, 1));
    for (int country : { 2, 3, 7, 8, 10, 11 })
        statements.push_back(yearlyOn(id++, "万圣节", country, "1", 10, 1));
    addDated({ "圣纪", 102, "'-44148009600000l'", kMawlid });
    addDated({ "回历新年", 102, "1", kHijriNewYear });
    statements.push_back(yearlyOn(id++, "世界足球日", 100, "'281980800000l'", 11, 9));
    statements.push_back(nthWeekday(id++, "母亲节", "'-1787558400000l'", 4, 2, 1));
    statements.push_back(nthWeekday(id++, "父亲节", "'77644800000l'", 5, 3, 1));
    addDated({ "复活节", 8, "1", kEaster });
    addDated({ "复活节星期一", 8, "1", kEasterMonday });
    addDated({ "耶稣受难日", 8, "1", kGoodFriday });
    statements.push_back("alter table bmemo add modifytime long;");
    // Needs the column added just before, and comes after the inserts so that the new rows get a
    // value as well.
    statements.push_back("update bmemo set modifytime = createtime;");
    return statements;
}

} // namespace BmemoDataBaseUpadate
