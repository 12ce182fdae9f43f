#include "info/TabTable.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace TabTable {

namespace {

constexpr const char* kInsert = "Insert into TabTable(ID,TabName,TabEnglishName,TabOrder,Selected)values";

QKGlobal::SqlStatement seedRow(int id, const char* name, int order, int selected)
{
    return { std::string(kInsert) + "(?1,?2,'',?3,?4);", { id, std::string(name), order, selected } };
}

} // namespace

bool selectTabForArray()
{
    auto count = QKGlobal::SelectVireCalendarBySql(
        "select count(*) as 'count' from sqlite_master where type ='table' and name ='TabTable'", 1);
    if (!count.empty() && !count.front().empty() && count.front().front() != "0")
        return true;
    auto result = QKGlobal::SaveTovazodezadDataBaseInTransaction({
        { kCreate, {} },
        seedRow(1, "历史的今天", 1, 1),
        seedRow(2, "幽默", 2, 1),
        seedRow(3, "车辆限行", 100, 0),
        seedRow(4, "ZAKER新闻", 3, 1),
        seedRow(5, "星座", 5, 1),
        seedRow(7, "热门电影", 4, 1),
        seedRow(8, "热点新闻", 6, 1),
    });
    if (!result.committed)
        qk::NSLog("TabTable: creating the card table failed");
    return result.committed;
}

bool checkHaoDouIsExsiteInTabTable()
{
    auto rows = QKGlobal::SelectVireCalendarBySql("select * from TabTable where TabName ='美食菜谱';", 5);
    if (!rows.empty())
        return true;
    auto row = seedRow(10, "美食菜谱", 100, 0);
    return QKGlobal::SaveTovazodezadDataBase(row.sql, row.parameters);
}

QKGlobal::Rows selectedRows()
{
    return QKGlobal::SelectVireCalendarBySql("select * from TabTable where Selected !=0 order by TabOrder;", 5);
}

QKGlobal::Rows unselectedRows()
{
    return QKGlobal::SelectVireCalendarBySql("select * from TabTable where Selected =0 order by TabOrder;", 5);
}

QKGlobal::TransactionResult saveSelection(
    const std::vector<std::string>& followed, const std::vector<std::string>& unfollowed)
{
    std::vector<QKGlobal::SqlStatement> statements;
    // Without a followed card there is no id to list: only the second statement runs.
    if (!followed.empty()) {
        QKGlobal::SqlStatement select { "update TabTable set selected = 1 ,TabOrder = case id ", {} };
        std::vector<std::string> placeholders;
        for (std::size_t i = 0; i < followed.size(); ++i) {
            std::string parameter = "?" + std::to_string(i + 1);
            select.sql += "when " + parameter + " then " + std::to_string(i + 1) + " ";
            select.parameters.push_back(std::int64_t(qk::intValue(followed[i])));
            placeholders.push_back(parameter);
        }
        select.sql += "end where id in (" + qk::join(placeholders, ",") + ");";
        statements.push_back(std::move(select));
    }
    QKGlobal::SqlStatement unselect { "update TabTable set Selected = 0,TabOrder = 100 Where id in (", {} };
    for (std::size_t i = 0; i < unfollowed.size(); ++i) {
        unselect.sql += "?" + std::to_string(i + 1) + ",";
        unselect.parameters.push_back(std::int64_t(qk::intValue(unfollowed[i])));
    }
    unselect.sql += "-1);";
    statements.push_back(std::move(unselect));
    auto result = QKGlobal::SaveTovazodezadDataBaseInTransaction(statements);
    if (!result.committed)
        qk::NSLog("TabTable: 保存失败");
    return result;
}

std::vector<std::string> workingOrder(const QKGlobal::Rows& rows, bool isExistenceNetwork)
{
    std::vector<std::string> order;
    for (const auto& row : rows)
        order.push_back(row.at(0));
    if (isExistenceNetwork) {
        std::size_t half = order.size() / 2;
        order.insert(order.begin() + long(half), "6");
        order.insert(order.begin() + long(half + 1), "9");
    }
    return order;
}

} // namespace TabTable
