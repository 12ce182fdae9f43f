#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

// The tables of the user database vazodezad.db and their columns, in one place: the seed's
// schema, the creation of the tables other parts make on first use, the rebuild of bmemo, the
// legacy migration's and the calendar import's statements, the check of a restored database and
// the copy of its rows all read them here. Header only, so that build-time generators can use it.
namespace UserDatabaseTables {

// How a value of a column is taken from a database made elsewhere (a restored backup).
enum class Kind {
    Integer, // whole numbers; a whole real or a number written as text is converted
    Time, // as Integer, and the built-in festival rows' text form with a trailing "l"
    Text, // texts; numbers and blobs become their text
    Any, // taken as it is
};

struct Column {
    std::string_view name;
    std::string_view type; // as declared
    Kind kind;
};

struct Table {
    std::string_view name;
    std::span<const Column> columns;
    // The key's words after the first column's type; empty for a table without key.
    std::string_view key = {};
};

// bmemo and systemBmemo: one memo, birthday, anniversary or festival a row. The first 35 are the
// columns of the rebuilt table; the last two are added after it.
inline constexpr Column kMemoColumns[] = {
    { "createtime", "long", Kind::Integer },
    { "time", "long", Kind::Time },
    { "memo_type", "integer", Kind::Integer },
    { "title", "varchar", Kind::Text },
    { "content", "varchar", Kind::Text },
    { "icon", "varchar", Kind::Text },
    { "file", "varchar", Kind::Text },
    { "pictures", "varchar", Kind::Text },
    { "records", "varchar", Kind::Text },
    { "phone_num", "VARCHAR", Kind::Text },
    { "syear", "integer", Kind::Integer },
    { "smonth", "integer", Kind::Integer },
    { "sdate", "integer", Kind::Integer },
    { "rsyear", "integer", Kind::Integer },
    { "rsmonth", "INTEGER", Kind::Integer },
    { "rsdate", "INTEGER", Kind::Integer },
    { "nyear", "integer", Kind::Integer },
    { "nmonth", "integer", Kind::Integer },
    { "ndate", "integer", Kind::Integer },
    { "rnyear", "INTEGER", Kind::Integer },
    { "rnmonth", "INTEGER", Kind::Integer },
    { "rndate", "INTEGER", Kind::Integer },
    { "hour", "integer", Kind::Integer },
    { "minute", "integer", Kind::Integer },
    { "rhour", "INTEGER", Kind::Integer },
    { "rminute", "INTEGER", Kind::Integer },
    { "week_of_month", "integer", Kind::Integer },
    { "day_of_week", "INTEGER", Kind::Integer },
    { "rday_of_week", "integer", Kind::Integer },
    { "weeks", "varchar", Kind::Text },
    { "rweeks", "VARCHAR", Kind::Text },
    { "interval", "INTEGER", Kind::Integer },
    { "cycle", "integer", Kind::Integer },
    { "remind_type", "integer", Kind::Integer },
    { "country", "integer", Kind::Integer },
    { "modifytime", "long", Kind::Integer },
    { "lastTimeSet", "long", Kind::Integer },
};
static_assert(std::size(kMemoColumns) == 37);
// The columns bmemo had before modifytime and lastTimeSet: those of its rebuild and of the
// legacy migration's inserts.
inline constexpr std::size_t kRebuiltMemoColumns = 35;

// userNamed: 1 when the user gave the category its name (made or renamed it), so that the name
// stays as he wrote it in either script; empty for the categories the book started with.
inline constexpr Column kFileColumns[] = {
    { "filename", "varchar", Kind::Text },
    { "imageName", "varchar", Kind::Text },
    { "userNamed", "integer", Kind::Integer },
};
inline constexpr Column kAlbumColumns[] = {
    { "ID", "integer", Kind::Integer },
    { "imageUrl", "varchar", Kind::Text },
    { "createTime", "long", Kind::Integer },
};
inline constexpr Column kShengChenColumns[] = {
    { "ID", "integer", Kind::Integer },
    { "Name", "text", Kind::Text },
    { "Year", "integer", Kind::Integer },
    { "Month", "integer", Kind::Integer },
    { "Day", "integer", Kind::Integer },
    { "Hour", "integer", Kind::Integer },
    { "HourString", "text", Kind::Text },
    { "GNFlag", "integer", Kind::Integer },
};
inline constexpr Column kMessageColumns[] = { { "message_id", "TEXT", Kind::Text }, { "att", "BLOB", Kind::Any } };
inline constexpr Column kHistoryColumns[] = {
    { "ID", "integer", Kind::Integer },
    { "dataTime", "varchar", Kind::Text },
    { "title", "text", Kind::Text },
    { "content", "text", Kind::Text },
    { "URL", "text", Kind::Text },
    { "ImageTitle", "text", Kind::Text },
    { "importantSign", "integer", Kind::Integer },
};
inline constexpr Column kTabColumns[] = {
    { "ID", "integer", Kind::Integer },
    { "TabName", "varchar", Kind::Text },
    { "TabEnglishName", "varchar", Kind::Text },
    { "TabOrder", "integer", Kind::Integer },
    { "Selected", "integer", Kind::Integer },
};
inline constexpr Column kThemeColumns[] = { { "ID", "integer", Kind::Integer }, { "imgeUrl", "varchar", Kind::Text } };
// What of the one-time work on this book has run (UpgradeRecord): a key and its value, as the
// preferences keep them.
inline constexpr Column kUpgradeRecordColumns[]
    = { { "name", "varchar", Kind::Text }, { "value", "varchar", Kind::Text } };

// Every table any part of the program makes in the user database.
inline constexpr Table kBmemo { "bmemo", kMemoColumns, "PRIMARY KEY" };
inline constexpr Table kSystemBmemo { "systemBmemo", kMemoColumns };
inline constexpr Table kFile { "file", kFileColumns };
inline constexpr Table kAlbumTable { "AlbumTable", kAlbumColumns, "primary key" };
inline constexpr Table kShengChenTable { "ShengChenTable", kShengChenColumns,
    "NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE" };
inline constexpr Table kMessageTable { "message_table", kMessageColumns,
    "PRIMARY KEY NOT NULL check(typeof(\"message_id\") = 'text')" };
inline constexpr Table kHistoryDataBase { "HistoryDataBase", kHistoryColumns, "PRIMARY KEY" };
inline constexpr Table kTabTable { "TabTable", kTabColumns, "primary key" };
inline constexpr Table kThemeTable { "ThemeTable", kThemeColumns, "primary key autoincrement" };
inline constexpr Table kUpgradeRecord { "upgradeRecord", kUpgradeRecordColumns, "PRIMARY KEY" };

inline constexpr Table kTables[] = { kBmemo, kSystemBmemo, kFile, kAlbumTable, kShengChenTable, kMessageTable,
    kHistoryDataBase, kTabTable, kThemeTable, kUpgradeRecord };

// The indexes of bmemo by rule and start day, by rule and reminder day, by rule and start time, and
// by kind and region: the festival rows are found without reading every memo, whose long texts
// lie before the region column in each row.
struct Index {
    std::string_view name;
    std::string_view on; // table(columns)
};
inline constexpr Index kIndexes[] = {
    { "bmemo_cycle_start", "bmemo(cycle, syear, smonth, sdate)" },
    { "bmemo_cycle_reminder", "bmemo(cycle, rsyear, rsmonth, rsdate)" },
    { "bmemo_cycle_time", "bmemo(cycle, time)" },
    { "bmemo_type_country", "bmemo(memo_type, country)" },
};

// The first `count` column names of `table` (all when 0), each in brackets, a comma between each.
inline std::string columnList(const Table& table, std::size_t count = 0)
{
    std::string list;
    if (count == 0 || count > table.columns.size())
        count = table.columns.size();
    for (std::size_t i = 0; i < count; ++i) {
        list += i == 0 ? "[" : ",[";
        list += table.columns[i].name;
        list += ']';
    }
    return list;
}

// The statement that creates `table` with its first `count` columns (all when 0).
inline std::string createStatement(const Table& table, std::size_t count = 0)
{
    std::string sql = "CREATE TABLE [" + std::string(table.name) + "] (";
    if (count == 0 || count > table.columns.size())
        count = table.columns.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Column& column = table.columns[i];
        sql += i == 0 ? "[" : ",[";
        sql += column.name;
        sql += "] ";
        sql += column.type;
        if (i == 0 && !table.key.empty()) {
            sql += ' ';
            sql += table.key;
        }
    }
    return sql + ")";
}

// The same, leaving a table of that name as it is.
inline std::string createIfMissingStatement(const Table& table)
{
    return createStatement(table).insert(std::string_view("CREATE TABLE").size(), " IF NOT EXISTS");
}

inline std::string createStatement(const Index& index)
{
    return "CREATE INDEX IF NOT EXISTS " + std::string(index.name) + " ON " + std::string(index.on);
}

} // namespace UserDatabaseTables
