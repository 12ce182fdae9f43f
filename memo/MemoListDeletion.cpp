#include "memo/MemoListDeletion.h"

#include "memo/MemoNextOccurrence.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

namespace MemoListDeletion {

std::vector<std::string> chosen(Which which, std::int64_t now)
{
    std::vector<std::string> createtimes;
    // The memo kinds are 0 and 1, and any value below them.
    for (const auto& columns : QKGlobal::SelectVireCalendarBySql(
             "select * from bmemo where memo_type <= 1 and country = 0", BmemoColumn::Count)) {
        if (which == Which::Expired) {
            auto row = BmemoRow::fromColumns(columns);
            if (!row)
                continue;
            auto series = MemoNextOccurrence::Series::of(*row, BmemoRow::Table::Bmemo);
            if (MemoNextOccurrence::nextOccurrence(series, now))
                continue;
        }
        createtimes.push_back(columns[BmemoColumn::createtime]);
    }
    return createtimes;
}

std::string title(Which which)
{
    return which == Which::All ? "删除全部备忘" : "删除过期备忘";
}

std::string question(Which which, std::size_t count)
{
    // The number stands apart from the words on both sides, as in the program's other counts.
    std::string number = " " + std::to_string(count) + " ";
    std::string what = which == Which::All ? "全部" + number + "条备忘" : number + "条过期备忘";
    return "将删除" + what + "及其图片和录音，删除后不能恢复。";
}

std::string nothingToDelete(Which which)
{
    return which == Which::All ? "没有备忘可删除" : "没有过期的备忘";
}

} // namespace MemoListDeletion
