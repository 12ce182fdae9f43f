#include "userdata/ShengChenTable.h"

#include "platform/foundation/Log.h"

namespace ShengChenTable {

bool ensureExists()
{
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='ShengChenTable';", 1);
    if (!rows.empty() && rows[0][0] != "0") {
        qk::NSLog("ShengChenTable已经存在！");
        return true;
    }
    bool made = QKGlobal::SaveTovazodezadDataBase(
        "CREATE TABLE ShengChenTable (ID integer NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE,Name text,Year "
        "integer,Month integer,Day integer,Hour integer,HourString text,GNFlag integer);");
    qk::NSLog(made ? "ShengChenTable创建成功！" : "ShengChenTable创建失败！");
    return made;
}

bool insert(const Record& record)
{
    return QKGlobal::SaveTovazodezadDataBase(
        "Insert into ShengChenTable(Name,Year,Month,Day,Hour,HourString,GNFlag) values(?1,?2,?3,?4,?5,?6,?7);",
        { record.name, std::int64_t(record.year), std::int64_t(record.month), std::int64_t(record.day),
            std::int64_t(record.hour), record.hourString, std::int64_t(record.gnFlag) });
}

bool rename(std::int64_t id, const std::string& name)
{
    return QKGlobal::SaveTovazodezadDataBase("update ShengChenTable set Name = ?1 where ID =?2; ", { name, id });
}

bool remove(std::int64_t id)
{
    return QKGlobal::SaveTovazodezadDataBase("Delete from ShengChenTable where ID = ?1;", { id });
}

QKGlobal::Rows all()
{
    return QKGlobal::SelectVireCalendarBySql("SELECT * FROM ShengChenTable", 8);
}

} // namespace ShengChenTable
