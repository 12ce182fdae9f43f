#include "notes/NotesMonthGroups.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Strings.h"
#include "userdata/BmemoRow.h"

namespace NotesMonthGroups {

namespace {
constexpr int kNoteFields = 35;
}

std::vector<QKGlobal::Rows> read(std::int64_t now)
{
    // One query; the groups follow the months in the order their newest memos come.
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select * from bmemo where country=0 and memo_type<2 and time/1000 <=?1 order by time desc;", kNoteFields,
        { now });
    std::vector<QKGlobal::Rows> groups;
    std::vector<std::pair<std::string, std::string>> months;
    for (auto& row : rows) {
        std::pair<std::string, std::string> month { row[BmemoColumn::syear], row[BmemoColumn::smonth] };
        std::size_t index = 0;
        while (index < months.size() && months[index] != month)
            ++index;
        if (index == months.size()) {
            months.push_back(month);
            groups.emplace_back();
        }
        groups[index].push_back(std::move(row));
    }
    return groups;
}

std::string headerText(const QKGlobal::Row& firstRow, std::int64_t now)
{
    if (firstRow.size() <= BmemoColumn::smonth)
        return {};
    const std::string& year = firstRow[BmemoColumn::syear];
    long long month = qk::intValue(firstRow[BmemoColumn::smonth]) + 1; // stored 0-based
    std::string group = year + "年" + (month <= 9 ? "0" : "") + std::to_string(month) + "月";
    if (group == qk::DateFormatter("yyyy年MM月").stringFromDate(qk::Date(static_cast<double>(now))))
        return "本月";
    return year + "年" + std::to_string(month) + "月";
}

QKGlobal::Rows importantMemos(std::int64_t now)
{
    return QKGlobal::SelectVireCalendarBySql(
        "select * from bmemo where country=0 and memo_type=1 and time/1000 <=?1 order by time desc;", kNoteFields,
        { now });
}

} // namespace NotesMonthGroups
