#include "userdata/UserDatabaseSchema.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "userdata/RestoredMemoRows.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/UpgradeRecord.h"
#include "userdata/UserDatabaseTables.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace UserDatabaseSchema {

namespace {

using UserDatabaseTables::Kind;
using UserDatabaseTables::Table;

// SQLite's own tables: keys of AUTOINCREMENT tables, statistics of the query planner.
constexpr std::string_view kSqliteTables[] = { "sqlite_sequence", "sqlite_stat1" };

std::string lower(std::string_view text)
{
    std::string lowered(text);
    std::transform(
        lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lowered;
}

// SQLite compares names without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b)
{
    return lower(a) == lower(b);
}

const Table* knownTable(std::string_view name)
{
    auto found = std::ranges::find_if(
        UserDatabaseTables::kTables, [&](const Table& table) { return sameName(table.name, name); });
    return found == std::end(UserDatabaseTables::kTables) ? nullptr : &*found;
}

bool sqliteTable(std::string_view name)
{
    return std::ranges::any_of(kSqliteTables, [&](std::string_view own) { return sameName(own, name); });
}

std::string quoted(std::string_view name)
{
    std::string text = "\"";
    for (char c : name)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

qk::Error refused(const std::string& why)
{
    return qk::Error { "备份中的数据库" + why + "，不能还原。", kRefused };
}

// A table of a known name holds only known columns, none of them computed, and no rule of its
// own that could turn the program's writes away.
qk::Status admitTable(SQLiteDatabase& database, const Table& table, const std::string& name, const std::string& sql)
{
    std::string text = lower(sql);
    bool ownCheck = sameName(table.name, UserDatabaseTables::kMessageTable.name);
    if ((!ownCheck && text.find("check") != std::string::npos) || text.find("references") != std::string::npos
        || text.find("generated") != std::string::npos)
        return refused("的表 " + name + " 带有本程序不会建立的约束");
    auto columns = database.select("select name, hidden from pragma_table_xinfo(?1)", 2, { name });
    if (!columns)
        return refused("的表 " + name + " 无法读取");
    for (const auto& column : columns.value()) {
        bool known = std::ranges::any_of(
            table.columns, [&](const UserDatabaseTables::Column& c) { return sameName(c.name, column[0]); });
        if (!known || column[1] != "0")
            return refused("的表 " + name + " 有本程序不认识的列 " + column[0] + "（可能来自更新的版本）");
    }
    return qk::Done {};
}

int compareBytes(void*, int leftLength, const void* left, int rightLength, const void* right)
{
    int common = std::memcmp(left, right, std::size_t(std::min(leftLength, rightLength)));
    return common != 0 ? common : leftLength - rightLength;
}

void supplyCollation(void*, sqlite3* db, int, const char* name)
{
    sqlite3_create_collation(db, name, SQLITE_UTF8, nullptr, compareBytes);
}

// The name the source database gives a table of ours, which may differ in case; none when it
// has no such table.
std::optional<std::string> sourceTable(SQLiteDatabase& source, std::string_view name)
{
    auto found = source.select(
        "select name from sqlite_master where type='table' and name=?1 collate nocase", 1, { std::string(name) });
    if (!found || found.value().empty())
        return std::nullopt;
    return found.value()[0][0];
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<std::int64_t> wholeNumber(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) >= 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> wholeNumber(const std::string& text)
{
    std::int64_t integer = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), integer);
    if (error == std::errc() && end == text.data() + text.size())
        return integer;
    char* stop = nullptr;
    double real = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size())
        return std::nullopt;
    return wholeNumber(real);
}

// The built-in festival rows' start written as text: digits and a trailing "l".
bool festivalTime(const std::string& text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    if (digits.size() < 2 || digits.back() != 'l')
        return false;
    digits.remove_suffix(1);
    return std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

// Binds the value of `row`'s column `column` to the insert's parameter `index`, converted for
// a column of `kind`; false when it cannot be converted without losing it.
bool bindConverted(sqlite3_stmt* insert, int index, sqlite3_stmt* row, int column, Kind kind)
{
    int type = sqlite3_column_type(row, column);
    if (type == SQLITE_NULL)
        return sqlite3_bind_null(insert, index) == SQLITE_OK;
    if (kind == Kind::Any)
        return sqlite3_bind_value(insert, index, sqlite3_column_value(row, column)) == SQLITE_OK;
    if (kind == Kind::Text) {
        if (type == SQLITE_BLOB) {
            const void* bytes = sqlite3_column_blob(row, column);
            return sqlite3_bind_text(insert, index, bytes ? static_cast<const char*>(bytes) : "",
                       sqlite3_column_bytes(row, column), SQLITE_TRANSIENT)
                == SQLITE_OK;
        }
        // Numbers become texts by the column's affinity.
        return sqlite3_bind_value(insert, index, sqlite3_column_value(row, column)) == SQLITE_OK;
    }
    std::optional<std::int64_t> number;
    if (type == SQLITE_INTEGER) {
        number = sqlite3_column_int64(row, column);
    } else if (type == SQLITE_FLOAT) {
        number = wholeNumber(sqlite3_column_double(row, column));
    } else if (type == SQLITE_TEXT) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        std::string value = trimmed(text ? std::string_view(text, std::size_t(sqlite3_column_bytes(row, column))) : "");
        if (value.empty())
            return sqlite3_bind_null(insert, index) == SQLITE_OK;
        if (kind == Kind::Time && festivalTime(value))
            return sqlite3_bind_text(insert, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        number = wholeNumber(value);
    }
    return number && sqlite3_bind_int64(insert, index, *number) == SQLITE_OK;
}

std::string shown(sqlite3_stmt* row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_BLOB)
        return "（二进制数据）";
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    std::string value = text ? text : "";
    return value.size() > 40 ? "" : "“" + value + "”";
}

struct Statement {
    sqlite3_stmt* statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

// A text column of bmemo the source lacks holds what a new memo's does; the number columns are
// filled row by row afterwards (RestoredMemoRows).
bool memoText(const Table& table, const UserDatabaseTables::Column& column)
{
    return table.name == UserDatabaseTables::kBmemo.name && column.kind == Kind::Text && column.name != "weeks"
        && column.name != "rweeks";
}

// Copies the rows of the source's table `name` into the target's `table`: the columns both
// have, converted; a column the source lacks as the upgrades would fill it. Sets in `missing`
// the positions of the columns the source lacks.
qk::Status copyRows(SQLiteDatabase& source, const std::string& name, SQLiteDatabase& target, const Table& table,
    std::vector<bool>& missing)
{
    missing.assign(table.columns.size(), false);
    auto columns = source.select("select name from pragma_table_info(?1)", 1, { name });
    if (!columns)
        return refused("的表 " + name + " 无法读取");
    std::string select, values;
    std::vector<std::pair<int, Kind>> taken; // source column, kind, for each parameter
    std::optional<int> createtime;
    for (const auto& column : table.columns) {
        auto found
            = std::ranges::find_if(columns.value(), [&](const auto& row) { return sameName(row[0], column.name); });
        if (!values.empty())
            values += ',';
        missing[std::size_t(&column - table.columns.data())] = found == columns.value().end();
        if (found != columns.value().end()) {
            select += (select.empty() ? "" : ",") + quoted((*found)[0]);
            taken.emplace_back(static_cast<int>(taken.size()), column.kind);
            values += "?" + std::to_string(taken.size());
            if (column.name == "createtime")
                createtime = static_cast<int>(taken.size());
        } else if (table.name == UserDatabaseTables::kBmemo.name && column.name == "modifytime" && createtime) {
            values += "?" + std::to_string(*createtime);
        } else if (table.name == UserDatabaseTables::kBmemo.name && column.name == "lastTimeSet") {
            values += "0";
        } else if (memoText(table, column)) {
            values += "''";
        } else {
            values += "NULL";
        }
    }
    if (taken.empty())
        return qk::Done {};
    Statement insert;
    std::string sql = "insert into " + quoted(table.name) + " (" + UserDatabaseTables::columnList(table) + ") values ("
        + values + ")";
    if (sqlite3_prepare_v2(target.handle(), sql.c_str(), -1, &insert.statement, nullptr) != SQLITE_OK)
        return qk::Error { "cannot prepare " + sql + ": " + sqlite3_errmsg(target.handle()) };
    qk::Status outcome = qk::Done {};
    auto read = source.eachRowWhile("select " + select + " from " + quoted(name), {}, [&](sqlite3_stmt* row) {
        sqlite3_reset(insert.statement);
        sqlite3_clear_bindings(insert.statement);
        for (std::size_t i = 0; i < taken.size(); ++i) {
            auto [column, kind] = taken[i];
            if (!bindConverted(insert.statement, static_cast<int>(i + 1), row, column, kind)) {
                outcome = refused("的表 " + name + " 的列 " + sqlite3_column_name(row, column) + " 有无法转换的值"
                    + shown(row, column));
                return false;
            }
        }
        if (sqlite3_step(insert.statement) != SQLITE_DONE) {
            outcome = refused("的表 " + name + " 有本程序的表放不下的记录（" + sqlite3_errmsg(target.handle()) + "）");
            return false;
        }
        return true;
    });
    if (!read)
        return refused("的表 " + name + " 无法读取（" + read.error().message + "）");
    return outcome;
}

// The last keys handed out by AUTOINCREMENT tables stay spent, as in the source.
qk::Status copySequences(SQLiteDatabase& source, SQLiteDatabase& target)
{
    if (!sourceTable(source, "sqlite_sequence"))
        return qk::Done {};
    auto rows = source.select("select name, seq from sqlite_sequence", 2);
    if (!rows)
        return refused("无法读取");
    auto made = target.select("select name from sqlite_master where type='table'", 1);
    if (!made)
        return made.error();
    for (const auto& row : rows.value()) {
        auto seq = wholeNumber(trimmed(row[1]));
        auto table = knownTable(row[0]);
        bool there = table && std::ranges::any_of(made.value(), [&](const auto& m) { return m[0] == table->name; });
        if (!seq || !there || lower(table->key).find("autoincrement") == std::string::npos)
            continue;
        std::string name(table->name);
        auto updated = target.execute("update sqlite_sequence set seq = max(seq, ?2) where name = ?1", { name, *seq });
        if (updated && sqlite3_changes(target.handle()) == 0)
            updated = target.execute("insert into sqlite_sequence(name, seq) values(?1, ?2)", { name, *seq });
        if (!updated)
            return updated.error();
    }
    return qk::Done {};
}

// A number of a bmemo row as copied: an integer, the digits of a festival row's "…l" time, or none.
std::optional<std::int64_t> storedNumber(sqlite3_stmt* row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(row, column);
    case SQLITE_TEXT: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        std::string value(text ? text : "");
        if (!value.empty() && value.back() == 'l')
            value.pop_back();
        return wholeNumber(value);
    }
    default:
        return std::nullopt;
    }
}

// The number columns of every bmemo row `each` is given, after the first `skipped` columns.
qk::Status eachMemo(SQLiteDatabase& database, const std::string& sql, int skipped,
    const std::function<void(sqlite3_stmt*, RestoredMemoRows::Numbers&)>& each)
{
    return database.eachRow(sql, {}, [&](sqlite3_stmt* row) {
        RestoredMemoRows::Numbers numbers;
        for (int column = 0; column < BmemoColumn::Count; ++column) {
            if (UserDatabaseTables::kMemoColumns[column].kind != Kind::Text)
                numbers[std::size_t(column)] = storedNumber(row, column + skipped);
        }
        each(row, numbers);
    });
}

// The festival rows the program ships, read from its seed when first asked for.
RestoredMemoRows::ShippedFestival shippedFestivals()
{
    using Rows = std::map<std::int64_t, RestoredMemoRows::Numbers>;
    auto rows = std::make_shared<std::optional<Rows>>();
    return [rows](std::int64_t createtime) -> const RestoredMemoRows::Numbers* {
        if (!*rows) {
            rows->emplace();
            std::string seed = qk::Sandbox::pathForResource("vazodezad", "db");
            auto opened = seed.empty() ? nullptr : SQLiteDatabase::open(seed, SQLiteDatabase::Access::ReadOnly);
            auto columns = opened ? opened->select("select name from pragma_table_info('bmemo')", 1)
                                  : qk::Result<SQLiteDatabase::Rows>(qk::Error {});
            if (columns) {
                // The seed may lack the columns the upgrades add.
                std::string select;
                for (auto name : BmemoColumn::names) {
                    bool there
                        = std::ranges::any_of(columns.value(), [&](const auto& c) { return sameName(c[0], name); });
                    select += (select.empty() ? "" : ",") + (there ? quoted(name) : std::string("NULL"));
                }
                auto read = eachMemo(*opened, "select " + select + " from bmemo where memo_type=5", 0,
                    [&](sqlite3_stmt*, RestoredMemoRows::Numbers& numbers) {
                        if (numbers[BmemoColumn::createtime])
                            (**rows)[*numbers[BmemoColumn::createtime]] = numbers;
                    });
                if (!read)
                    (*rows)->clear();
            }
        }
        auto found = (*rows)->find(createtime);
        return found == (*rows)->end() ? nullptr : &found->second;
    };
}

// Brings the copied memo rows to where the program looks for them (RestoredMemoRows), in the
// rebuild's transaction: the columns the backup lacks or left empty filled, types, dates and
// numbers out of their rules mended.
qk::Status mendMemos(SQLiteDatabase& target, const std::vector<bool>& lacking, Rebuilt& rebuilt)
{
    namespace C = BmemoColumn;
    RestoredMemoRows::Missing missing;
    for (std::size_t i = 0; i < lacking.size() && i < missing.size(); ++i)
        missing[i] = lacking[i];
    auto festivals = shippedFestivals();
    struct Change {
        std::int64_t rowid;
        std::vector<std::pair<int, std::optional<std::int64_t>>> values;
        std::vector<std::pair<int, std::string>> words;
    };
    std::vector<Change> changes;
    auto read = eachMemo(target, "select rowid, " + BmemoColumn::list() + " from bmemo", 1,
        [&](sqlite3_stmt* row, RestoredMemoRows::Numbers& numbers) {
            const RestoredMemoRows::Numbers copied = numbers;
            auto outcome = RestoredMemoRows::mend(numbers, missing, festivals);
            Change change { sqlite3_column_int64(row, 0), {} };
            for (int column = 0; column < C::Count; ++column) {
                if (numbers[std::size_t(column)] != copied[std::size_t(column)])
                    change.values.emplace_back(column, numbers[std::size_t(column)]);
            }
            rebuilt.placed += outcome.placed;
            rebuilt.mended += outcome.mended;
            rebuilt.moved += outcome.moved;
            rebuilt.filled += outcome.filled;
            rebuilt.retyped += outcome.retyped;
            rebuilt.unregioned += outcome.unregioned;
            rebuilt.outOfRange += outcome.outOfRange;
            // The user's words are taken as a paste is: a title that is no UTF-8 showed as one
            // replacement box, and NULs cut it short wherever it was read as C text.
            for (int column : { int(C::title), int(C::content) }) {
                if (sqlite3_column_type(row, column + 1) != SQLITE_TEXT)
                    continue;
                std::string_view stored(static_cast<const char*>(sqlite3_column_blob(row, column + 1)),
                    std::size_t(sqlite3_column_bytes(row, column + 1)));
                if (std::string words = qk::utf8::asText(stored); words != stored)
                    change.words.emplace_back(column, std::move(words));
            }
            rebuilt.garbled += change.words.empty() ? 0 : 1;
            if (!change.values.empty() || !change.words.empty())
                changes.push_back(std::move(change));
        });
    if (!read)
        return read.error();
    for (const auto& change : changes) {
        std::string sql = "update bmemo set ";
        SQLiteDatabase::Values parameters { change.rowid };
        for (const auto& [column, value] : change.values) {
            sql += (parameters.size() > 1 ? ",[" : "[") + std::string(BmemoColumn::names[std::size_t(column)]) + "]=?"
                + std::to_string(parameters.size() + 1);
            parameters.push_back(value ? SQLiteDatabase::Value(*value) : SQLiteDatabase::Value(nullptr));
        }
        for (const auto& [column, words] : change.words) {
            sql += (parameters.size() > 1 ? ",[" : "[") + std::string(BmemoColumn::names[std::size_t(column)]) + "]=?"
                + std::to_string(parameters.size() + 1);
            parameters.push_back(SQLiteDatabase::Value(words));
        }
        if (auto updated = target.execute(sql + " where rowid=?1", parameters); !updated)
            return updated.error();
    }
    return qk::Done {};
}

// A record of the upgrades (UpgradeRecord) whose values the backup's table cannot give, for it
// lacks the column value or name, or names a key twice (one of its values would have to go, and
// the copy refused the whole backup). Taken as it was, the keys read as never run and the launch
// ran every upgrade and the legacy migration again, bringing back legacy records the user had
// deleted. So it is mended from what the book shows: a key named in it had run (only work that
// landed is recorded), and is recorded as finished; a key named once with its value keeps it.
// Without the names, the upgrades count as run when their rows are in the book; the migration and
// the column repair count as run, since a book with a record was made by this program, whose
// launches run them before anything else, and running the migration again is what must never
// happen. The rows of the bmemo copied before tell.
struct RecordColumns {
    bool named = false;
    bool valued = false;
};

qk::Status mendRecord(SQLiteDatabase& source, const std::string& name, SQLiteDatabase& target, RecordColumns columns)
{
    std::vector<std::pair<std::string, std::string>> ran; // key, value (empty: the finished one)
    if (columns.named) {
        auto rows = source.select(columns.valued
                ? "select name, count(*) = 1, max(value) from " + quoted(name) + " group by name"
                : "select name, 0, '' from " + quoted(name),
            3);
        if (!rows)
            return refused("的表 " + name + " 无法读取");
        for (const auto& row : rows.value())
            ran.emplace_back(row[0], row[1] == "1" ? row[2] : std::string());
    } else {
        struct Landed {
            const char* key;
            const char* rows;
        } landed[] = {
            { UpgradeRecord::kFestivalRows,
                "select 1 from bmemo where memo_type=5 and createtime between 686 and 769" },
            { UpgradeRecord::kRow770AndColumn, "select 1 from bmemo where memo_type=5 and createtime=770" },
        };
        for (const char* key : UpgradeRecord::kKeys) {
            auto check = std::ranges::find_if(landed, [&](const Landed& l) { return std::string_view(l.key) == key; });
            if (check != std::end(landed)) {
                auto found = target.select(std::string(check->rows) + " limit 1", 1);
                if (!found)
                    return found.error();
                if (found.value().empty())
                    continue;
            }
            ran.emplace_back(key, std::string());
        }
    }
    std::string mended;
    for (const auto& [key, kept] : ran) {
        std::string value = kept.empty() ? UpgradeRecord::finished(key) : kept;
        if (value.empty())
            continue;
        auto inserted = target.execute("insert or replace into " + quoted(UserDatabaseTables::kUpgradeRecord.name)
                + " (name, value) values(?1, ?2)",
            { key, value });
        if (!inserted)
            return inserted.error();
        if (kept.empty())
            mended += " " + key;
    }
    std::string why = !columns.named ? "缺少栏目 name" : !columns.valued ? "缺少栏目 value" : "有重复的名字";
    qk::NSLog("备份中的升级记录" + why + "，按书中所见补记:" + mended);
    return qk::Done {};
}

// Whether the record names some key more than once, which the program's table cannot hold.
qk::Result<bool> namesAKeyTwice(SQLiteDatabase& source, const std::string& name)
{
    auto twice = source.select("select 1 from " + quoted(name) + " group by name having count(*) > 1 limit 1", 1);
    if (!twice)
        return refused("的表 " + name + " 无法读取");
    return !twice.value().empty();
}

qk::Status fill(SQLiteDatabase& source, SQLiteDatabase& target, Rebuilt& rebuilt)
{
    for (const auto& table : UserDatabaseTables::kTables) {
        auto name = sourceTable(source, table.name);
        // The seed's tables are always there; the others only once some page has made them.
        bool seeded = table.name == UserDatabaseTables::kBmemo.name || table.name == UserDatabaseTables::kFile.name;
        if (!name && !seeded)
            continue;
        if (auto created = target.execute(UserDatabaseTables::createStatement(table)); !created)
            return created.error();
        if (name && table.name == UserDatabaseTables::kUpgradeRecord.name) {
            std::vector<bool> missing;
            auto columns = source.select("select name from pragma_table_info(?1)", 1, { *name });
            auto has = [&](std::string_view column) {
                return columns
                    && std::ranges::any_of(columns.value(), [&](const auto& row) { return sameName(row[0], column); });
            };
            RecordColumns record { has("name"), has("value") };
            auto twice = record.named ? namesAKeyTwice(source, *name) : qk::Result<bool>(false);
            if (!twice)
                return twice.error();
            qk::Status copied = record.named && record.valued && !twice.value()
                ? copyRows(source, *name, target, table, missing)
                : mendRecord(source, *name, target, record);
            if (!copied)
                return copied;
        } else if (name) {
            std::vector<bool> missing;
            if (auto copied = copyRows(source, *name, target, table, missing); !copied)
                return copied;
            if (table.name == UserDatabaseTables::kBmemo.name) {
                if (auto mended = mendMemos(target, missing, rebuilt); !mended)
                    return mended;
            }
        }
    }
    for (const auto& index : UserDatabaseTables::kIndexes) {
        if (auto created = target.execute(UserDatabaseTables::createStatement(index)); !created)
            return created.error();
    }
    return copySequences(source, target);
}

} // namespace

qk::Status admit(SQLiteDatabase& database)
{
    auto version = database.select("PRAGMA user_version", 1);
    if (!version || version.value().empty())
        return refused("无法读取");
    if (std::atoll(version.value()[0][0].c_str()) > kUserVersion)
        return refused("来自更新的版本");
    auto objects = database.select("select type, name, tbl_name, sql from sqlite_master", 4);
    if (!objects)
        return refused("无法读取");
    for (const auto& object : objects.value()) {
        const std::string &type = object[0], &name = object[1], &table = object[2], &sql = object[3];
        if (type == "table") {
            if (sqliteTable(name))
                continue;
            const Table* known = knownTable(name);
            if (!known)
                return refused("有本程序不会建立的表 " + name);
            if (auto admitted = admitTable(database, *known, name, sql); !admitted)
                return admitted;
        } else if (type == "index") {
            // SQLite's own indexes of keys and unique columns have no statement.
            bool own = sql.empty() && qk::hasPrefix(lower(name), "sqlite_autoindex_");
            bool ours = std::ranges::any_of(UserDatabaseTables::kIndexes,
                [&](const UserDatabaseTables::Index& index) { return sameName(index.name, name); });
            if ((!own && !ours) || !(knownTable(table) || sqliteTable(table)))
                return refused("有本程序不会建立的索引 " + name);
        } else if (type == "trigger") {
            return refused("带有触发器 " + name);
        } else if (type == "view") {
            return refused("带有视图 " + name);
        } else {
            return refused("有本程序不认识的对象 " + name);
        }
    }
    return qk::Done {};
}

void tolerateUnknownCollations(SQLiteDatabase& database)
{
    sqlite3_collation_needed(database.handle(), nullptr, supplyCollation);
}

qk::Result<Rebuilt> rebuild(const std::string& from, const std::string& to)
{
    auto source = SQLiteDatabase::open(from, SQLiteDatabase::Access::ReadOnly);
    if (!source)
        return refused("无法打开");
    tolerateUnknownCollations(*source);
    auto removeTarget = [&] {
        for (const char* suffix : { "", "-journal", "-wal", "-shm" })
            qk::files::remove(to + suffix);
    };
    removeTarget();
    auto target = SQLiteDatabase::open(to, SQLiteDatabase::Access::Create);
    if (!target)
        return qk::Error { "cannot create " + to };
    Rebuilt rebuilt;
    qk::Status outcome = target->execute("BEGIN");
    if (outcome)
        outcome = fill(*source, *target, rebuilt);
    if (outcome)
        outcome = target->execute("COMMIT");
    target.reset();
    if (!outcome) {
        removeTarget();
        return qk::Error { outcome.error() };
    }
    return rebuilt;
}

} // namespace UserDatabaseSchema
