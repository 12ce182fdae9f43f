/*
 * Keeps saved charts as rows of one table, reading and writing through QKGlobal's SQL helpers with
 * the values bound as parameters. Writes answer whether they were stored. A repeated save first
 * tries the row it came from and then looks up which ID holds the record. Reading turns each row's
 * texts back into a Record, so the column order in the SQL and the indexes used there must change
 * together.
 */
#include "userdata/ShengChenTable.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserDatabaseTables.h"

namespace ShengChenTable {

bool ensureExists()
{
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='ShengChenTable';", 1);
    // A count yields a row even when it is 0, so no rows means the query itself failed; creation
    // is then tried as well.
    if (!rows.empty() && rows[0][0] != "0") {
        qk::NSLog("ShengChenTable已经存在！");
        return true;
    }
    bool made
        = QKGlobal::SaveTovazodezadDataBase(UserDatabaseTables::createStatement(UserDatabaseTables::kShengChenTable));
    qk::NSLog(made ? "ShengChenTable创建成功！" : "ShengChenTable创建失败！");
    return made;
}

bool insert(const Record& record)
{
    return QKGlobal::SaveTovazodezadDataBase(
        "Insert into ShengChenTable(Name,Year,Month,Day,Hour,HourString,GNFlag) values(?1,?2,?3,?4,?5,?6,?7);",
        { record.name.str(), std::int64_t(record.year), std::int64_t(record.month), std::int64_t(record.day),
            std::int64_t(record.hour), record.hourString, std::int64_t(record.gnFlag) });
}

std::optional<std::int64_t> renameOrInsert(std::int64_t id, const Record& record)
{
    // One transaction, so that a deletion cannot fall between the rename and the insert.
    auto saved = QKGlobal::SaveTovazodezadDataBaseInTransaction({
        { "update ShengChenTable set Name = ?1 where ID = ?2;", { record.name.str(), id } },
        { "Insert into ShengChenTable(Name,Year,Month,Day,Hour,HourString,GNFlag) select ?1,?2,?3,?4,?5,?6,?7 "
          "where not exists (select 1 from ShengChenTable where ID = ?8);",
            { record.name.str(), std::int64_t(record.year), std::int64_t(record.month), std::int64_t(record.day),
                std::int64_t(record.hour), record.hourString, std::int64_t(record.gnFlag), id } },
    });
    if (!saved.committed)
        return std::nullopt;
    // Tells which statement took effect: with id 7 still present the update renamed it and the
    // insert added nothing, so 7 is the answer.
    auto kept = QKGlobal::SelectVireCalendarBySql("select ID from ShengChenTable where ID = ?1", 1, { id });
    if (!kept.empty())
        return id;
    // Over an empty table max(ID) still yields one row, holding NULL, which reads as "";
    // std::stoll would throw on that.
    auto stored = QKGlobal::SelectVireCalendarBySql("select max(ID) from ShengChenTable", 1);
    if (stored.empty() || stored[0][0].empty())
        return std::nullopt;
    return std::stoll(stored[0][0]);
}

bool remove(std::int64_t id)
{
    return QKGlobal::SaveTovazodezadDataBase("Delete from ShengChenTable where ID = ?1;", { id });
}

std::vector<Saved> all()
{
    std::vector<Saved> saved;
    for (auto& row : QKGlobal::SelectVireCalendarBySql(
             "SELECT ID, Name, Year, Month, Day, Hour, HourString, GNFlag FROM ShengChenTable", 8)) {
        // Reads only columns that are not moved from: 1 and 6 give their strings away below.
        auto number = [&](std::size_t column) { return int(qk::intValue(row[column])); };
        saved.push_back({ std::int64_t(qk::intValue(row[0])),
            { std::move(row[1]), number(2), number(3), number(4), number(5), std::move(row[6]), number(7) } });
    }
    return saved;
}

} // namespace ShengChenTable
