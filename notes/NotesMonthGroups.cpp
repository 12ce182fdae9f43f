#include "notes/NotesMonthGroups.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Strings.h"
#include "userdata/BmemoStore.h"
#include "userdata/UserMemoIndex.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace NotesMonthGroups {

namespace {
constexpr int kNoteFields = 35;
}

namespace {

// Reads the notes; with `limit`, no more than that many one-off memos.
Newest readNotes(std::int64_t now, std::optional<std::size_t> limit)
{
    // The repeating memos come decoded from the memo index the grid and the day page keep; only
    // the one-off ones are read. Both in the order of their start, newest first.
    struct Started {
        std::int64_t time = 0; // as stored, in milliseconds
        std::string_view createtime; // held by the index or the rows read
        const BmemoRow* row = nullptr;
    };
    std::vector<Started> started;
    auto kept = UserMemoIndex::kept();
    if (kept.memos) {
        for (const auto& memo : *kept.memos) {
            const auto& stored = memo->stored;
            // As the query's memo_type<2 and time/1000<=now would: a NULL is neither.
            if (!stored.hasMemoType || stored.memoType >= 2 || !stored.hasTime || stored.time / 1000 > now)
                continue;
            started.push_back({ stored.time, stored.createtime, &memo->row });
        }
    }
    // Without a limit SQLite takes -1 as none.
    auto oneOffRead = QKGlobal::SelectRows(QKGlobal::Database::User,
        "select * from bmemo where cycle=0 and country=0 and memo_type<2 and time/1000 <=?1 order by time desc "
        "limit ?2;",
        BmemoColumn::Count, { now, limit ? std::int64_t(*limit) : std::int64_t(-1) });
    if (kept.failed || !oneOffRead)
        return { .failed = true };
    auto& oneOff = oneOffRead.value();
    bool complete = !limit || oneOff.size() < *limit;
    std::vector<BmemoRow> oneOffRows;
    oneOffRows.reserve(oneOff.size());
    std::vector<Started> read;
    read.reserve(oneOff.size());
    for (auto& columns : oneOff) {
        auto row = BmemoRow::fromColumns(columns);
        if (!row)
            continue;
        oneOffRows.push_back(std::move(*row));
        read.push_back({ qk::intValue(columns[BmemoColumn::time]), columns[BmemoColumn::createtime], nullptr });
    }
    for (std::size_t i = 0; i < read.size(); ++i)
        read[i].row = &oneOffRows[i];
    std::stable_sort(
        started.begin(), started.end(), [](const Started& a, const Started& b) { return a.time > b.time; });
    // Unread one-off memos may share the time of the last one read, and would come before a
    // repeating memo of that time: the notes stop short of that time, unless nothing else is left.
    if (!complete && !read.empty()) {
        std::int64_t last = read.back().time;
        if (read.front().time != last)
            std::erase_if(read, [last](const Started& each) { return each.time == last; });
        std::erase_if(started, [last](const Started& each) { return each.time <= last; });
    }
    std::vector<Started> all;
    all.reserve(started.size() + read.size());
    std::merge(read.begin(), read.end(), started.begin(), started.end(), std::back_inserter(all),
        [](const Started& a, const Started& b) { return a.time > b.time; });

    // The groups follow the months in the order their newest memos come.
    std::vector<Group> groups;
    std::vector<std::pair<int, int>> months;
    for (const Started& each : all) {
        std::pair month { each.row->start.year, each.row->start.month };
        std::size_t index = 0;
        while (index < months.size() && months[index] != month)
            ++index;
        if (index == months.size()) {
            months.push_back(month);
            groups.emplace_back();
        }
        groups[index].push_back({ std::string(each.createtime), *each.row });
    }
    return { std::move(groups), complete };
}

} // namespace

std::vector<Group> read(std::int64_t now)
{
    return readNotes(now, std::nullopt).groups;
}

Newest readNewest(std::int64_t now, std::size_t oneOffs)
{
    return readNotes(now, oneOffs);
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
