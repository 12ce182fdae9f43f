#include "info/TodayHistoryList.h"

#include "info/DayListWeeks.h"

#include <algorithm>
#include <charconv>

void TodayHistoryList::load()
{
    m_rows = QKGlobal::SelectVireCalendarBySql(
        "Select * From HistoryDataBase Order by dataTime,importantSign desc,ID;", 7);
    m_groups = QKGlobal::SelectVireCalendarBySql(
        "Select dataTime,count(dataTime) From HistoryDataBase group by dataTime order by dataTime", 2);
    m_firsts.clear();
    m_counts.clear();
    int first = 0;
    for (const auto& group : m_groups) {
        int count = 0;
        std::from_chars(group[1].data(), group[1].data() + group[1].size(), count);
        // Never past the rows that were read, whatever the count says.
        count = std::clamp(count, 0, std::max(0, int(m_rows.size()) - first));
        m_firsts.push_back(first);
        m_counts.push_back(count);
        first += count;
    }
}

int TodayHistoryList::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_counts[std::size_t(section)] : 0;
}

std::string TodayHistoryList::dayOfSection(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_groups[std::size_t(section)][0] : std::string();
}

std::vector<long long> TodayHistoryList::sectionValues() const
{
    std::vector<long long> values;
    for (const auto& group : m_groups)
        values.push_back(DayListWeeks::monthDayNumber(group[0]).value_or(-1));
    return values;
}

int TodayHistoryList::returnDataIndexqueryGroupArray(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_firsts[std::size_t(section)] : 0;
}

const QKGlobal::Row* TodayHistoryList::entry(int section, int row) const
{
    if (row < 0 || row >= numberOfRowsInSection(section))
        return nullptr;
    return &m_rows[std::size_t(returnDataIndexqueryGroupArray(section) + row)];
}
