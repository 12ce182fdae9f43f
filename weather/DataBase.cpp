#include "weather/DataBase.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <sqlite3.h>

#include <optional>

namespace {

std::string bundleFile()
{
    return qk::files::join(qk::Sandbox::bundle(), DataBase::kFileName);
}

// A NULL column leaves the name unset.
std::optional<std::string> columnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text));
}

} // namespace

DataBase& DataBase::shareDataBase()
{
    static DataBase instance;
    return instance;
}

void DataBase::CopyDatabaseIfNeeded()
{
    std::string copy = qk::files::join(qk::Sandbox::documents(), kFileName);
    bool exists = qk::files::exists(copy);
    auto& defaults = qk::UserDefaults::standard();
    if (defaults.stringForKey("DBFlag").empty() && (!exists || qk::files::remove(copy))) {
        if (qk::files::copy(bundleFile(), copy))
            OpenDatabase();
        defaults.setObject("DBFlag", "1");
        defaults.synchronize();
    } else {
        if (!qk::files::exists(copy) && !qk::files::copy(bundleFile(), copy))
            return;
        OpenDatabase();
    }
    // The copy is only a check that the file opens; every query opens it again.
    closeDatabase();
}

bool DataBase::OpenDatabase()
{
    closeDatabase();
    if (sqlite3_open_v2(bundleFile().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        closeDatabase();
        qk::NSLog("Error: open database file.");
        return false;
    }
    qk::NSLog("------------open database success");
    return true;
}

void DataBase::closeDatabase()
{
    if (database)
        sqlite3_close(database);
    database = nullptr;
}

std::vector<ProvinceObject> DataBase::searchProvinceTableInfo()
{
    return search("select * from T_Province;", Level::Province);
}

std::vector<ProvinceObject> DataBase::searchCityInProvince(const std::string& sql)
{
    return search(sql, Level::City);
}

std::vector<ProvinceObject> DataBase::searchZoneInCity(const std::string& sql)
{
    return search(sql, Level::Zone);
}

std::vector<ProvinceObject> DataBase::search(const std::string& sql, Level level)
{
    std::vector<ProvinceObject> rows;
    if (!OpenDatabase())
        return rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        closeDatabase();
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ProvinceObject row;
        switch (level) {
        case Level::Province:
            row.setProName(columnText(statement, 0));
            row.setProId(sqlite3_column_int(statement, 1));
            break;
        case Level::City:
            row.setProName(columnText(statement, 0));
            row.setProId(sqlite3_column_int(statement, 1));
            row.setCityId(sqlite3_column_int(statement, 2));
            break;
        case Level::Zone:
            row.setZoneId(sqlite3_column_int(statement, 0));
            row.setProName(columnText(statement, 1));
            row.setZonename(columnText(statement, 1));
            row.setCityId(sqlite3_column_int(statement, 2));
            break;
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    closeDatabase();
    return rows;
}
