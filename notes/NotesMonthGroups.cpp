#include "notes/NotesMonthGroups.h"

#include "platform/foundation/Dates.h"
#include "userdata/BmemoStore.h"

namespace NotesMonthGroups {

namespace {
constexpr int kNoteFields = 35;
}

std::vector<Group> read(std::int64_t now)
{
    // One query; the groups follow the months in the order their newest memos come.
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select * from bmemo where country=0 and memo_type<2 and time/1000 <=?1 order by time desc;",
        BmemoColumn::Count, { now });
    std::vector<Group> groups;
    std::vector<std::pair<int, int>> months;
    for (auto& columns : rows) {
        auto row = BmemoRow::fromColumns(columns);
        if (!row)
            continue;
        std::pair month { row->start.year, row->start.month };
        std::size_t index = 0;
        while (index < months.size() && months[index] != month)
            ++index;
        if (index == months.size()) {
            months.push_back(month);
            groups.emplace_back();
        }
        groups[index].push_back({ std::move(columns[BmemoColumn::createtime]), std::move(*row) });
    }
    return groups;
}

std::vector<QKGlobal::Rows> columnsOf(const std::vector<Group>& groups)
{
    std::vector<QKGlobal::Rows> rows;
    for (const auto& group : groups) {
        auto& texts = rows.emplace_back();
        for (const auto& note : group) {
            auto columns = note.row.columns();
            columns[BmemoColumn::createtime] = note.createtime;
            columns.resize(kNoteFields);
            texts.push_back(std::move(columns));
        }
    }
    return rows;
}

std::string headerText(const Note& first, std::int64_t now)
{
    int year = first.row.start.year;
    int month = first.row.start.month;
    std::string group = std::to_string(year) + "年" + (month <= 9 ? "0" : "") + std::to_string(month) + "月";
    if (group == qk::DateFormatter("yyyy年MM月").stringFromDate(qk::Date(static_cast<double>(now))))
        return "本月";
    return std::to_string(year) + "年" + std::to_string(month) + "月";
}

std::vector<BmemoRow> importantMemos(std::int64_t now)
{
    return BmemoStore::findWhere("country=0 and memo_type=1 and time/1000 <=?1 order by time desc;", { now });
}

} // namespace NotesMonthGroups
