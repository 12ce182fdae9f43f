#include "calendar/AuspiciousDaySearch.h"

#include "userdata/QKGlobalDatabase.h"

#include <cstdio>

const std::vector<AuspiciousDaySearch::Activity>& AuspiciousDaySearch::activities()
{
    static const std::vector<Activity> table {
        { "QKSelectDate_HJ", "8Vb" },
        { "QKSelectDate_XZ", "2]1N0_h5lk" },
        { "QKSelectDate_BJ", "HI" },
        { "QKSelectDate_CX", "BpP" },
        { "QKSelectDate_AZ", "<TZ[=>mn;" },
        { "QKSelectDate_KG", "DEjFWG7Sd" },
        { "QKSelectDate_QF", "9A@e\\" },
        { "QKSelectDate_SH", "aXJfRKY" },
    };
    return table;
}

std::vector<std::string> AuspiciousDaySearch::daysOfMonth(const std::string& curDate, const std::string& code)
{
    if (code.empty())
        return {};
    // The month and the code travel as bound values; without an escape character "_" matches any
    // one character and "\" only itself, which the substring test below straightens out.
    auto rows = QKGlobal::SelectDataBySql(
        "select JYDATE,YI from JYDATA where JYDATE like ?1 || '%' and YI like '%' || ?2 || '%'", 2, { curDate, code });
    std::vector<std::string> days;
    for (const auto& row : rows) {
        if (row[1].find(code) != std::string::npos)
            days.push_back(row[0]);
    }
    return days;
}

std::string AuspiciousDaySearch::monthKey(int year, int month)
{
    char key[16];
    std::snprintf(key, sizeof key, "%d%02d", year, month);
    return key;
}
