#pragma once

#include "weather/ProvinceObject.h"

#include <string>
#include <vector>

struct sqlite3;

// The only reader of the city database china_Province_city_zone shipped in the bundle: one
// process-wide instance that opens the file, runs one query and closes it again per request.
// Requests come from the main thread and never overlap.
class DataBase {
public:
    static DataBase& shareDataBase();

    // Places a copy of the city database in Documents once per installation (user default
    // "DBFlag"), then opens the bundle's file once to see that it can be read. The queries always
    // read the bundle's file.
    void CopyDatabaseIfNeeded();
    // Opens the bundle's file into `database`; logs and gives false when it cannot.
    bool OpenDatabase();

    std::vector<ProvinceObject> searchProvinceTableInfo();
    // City rows of a "select * from T_City WHERE ProID=…;" statement.
    std::vector<ProvinceObject> searchCityInProvince(const std::string& sql);
    // District rows of a "select * from T_Zone WHERE CityID=…;" statement.
    std::vector<ProvinceObject> searchZoneInCity(const std::string& sql);

    // Whether a connection is open between requests (never, once a request or the copy is done).
    bool hasOpenConnection() const { return database != nullptr; }

    static constexpr const char* kFileName = "china_Province_city_zone";

private:
    enum class Level { Province, City, Zone };
    std::vector<ProvinceObject> search(const std::string& sql, Level level);
    void closeDatabase();

    sqlite3* database = nullptr;
};
