#include "generators/resgen/Commands.h"
#include "generators/resgen/Tsv.h"
#include "generators/resgen/Twin.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace resgen {

namespace fs = std::filesystem;

namespace {

struct DatabaseClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseClose>;

struct StatementFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

std::string quoteName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// s2t(value): the traditional form of a text; other values pass through.
void s2tFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, arguments[0]);
        return;
    }
    std::string text(reinterpret_cast<const char*>(sqlite3_value_text(arguments[0])),
        static_cast<size_t>(sqlite3_value_bytes(arguments[0])));
    auto converted = traditionalTwin(text);
    if (!converted) {
        // The statement fails with it, and so does the build of the database.
        sqlite3_result_error(context, "no traditional form", -1);
        return;
    }
    sqlite3_result_text(context, converted->c_str(), static_cast<int>(converted->size()), SQLITE_TRANSIENT);
}

bool exec(sqlite3* db, const std::string& sql, const std::string& what)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "resgen: %s: %s\n", what.c_str(), message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

bool tableExists(sqlite3* db, const std::string& table)
{
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &raw, nullptr);
    Statement statement(raw);
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(raw) == SQLITE_ROW;
}

bool loadTsv(sqlite3* db, const fs::path& path)
{
    std::string table = path.stem().string();
    auto lines = readTsv(path.string(), Comments::NotAllowed);
    if (!lines)
        return false;
    if (lines->empty()) {
        std::fprintf(stderr, "resgen: %s has no header line\n", path.c_str());
        return false;
    }
    const auto& columns = lines->front().cells;
    std::string columnList;
    std::string parameters;
    for (size_t i = 0; i < columns.size(); ++i) {
        columnList += (i ? ", " : "") + quoteName(columns[i]);
        parameters += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    // A table without a schema of its own gets untyped columns: the gateway reads every value
    // as text anyway.
    if (!tableExists(db, table)
        && !exec(db, "CREATE TABLE " + quoteName(table) + " (" + columnList + ")", path.string()))
        return false;

    sqlite3_stmt* raw = nullptr;
    std::string insert = "INSERT INTO " + quoteName(table) + " (" + columnList + ") VALUES (" + parameters + ")";
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "resgen: %s: %s\n", path.c_str(), sqlite3_errmsg(db));
        return false;
    }
    Statement statement(raw);
    for (size_t row = 1; row < lines->size(); ++row) {
        const auto& line = (*lines)[row];
        if (line.cells.size() != columns.size()) {
            std::fprintf(stderr, "%s:%d: %zu cells, the header has %zu\n", path.c_str(), line.number, line.cells.size(),
                columns.size());
            return false;
        }
        sqlite3_reset(raw);
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string& cell = line.cells[i];
            int index = static_cast<int>(i + 1);
            if (isNullCell(cell))
                sqlite3_bind_null(raw, index);
            else
                sqlite3_bind_text(raw, index, cell.c_str(), static_cast<int>(cell.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(raw) != SQLITE_DONE) {
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line.number, sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// <Table>T: the same columns and rows with every text in traditional script.
bool makeTwin(sqlite3* db, const std::string& table)
{
    if (!tableExists(db, table)) {
        std::fprintf(stderr, "resgen: twins.txt names %s, which no source creates\n", table.c_str());
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    std::string info = "PRAGMA table_info(" + quoteName(table) + ")";
    sqlite3_prepare_v2(db, info.c_str(), -1, &raw, nullptr);
    Statement statement(raw);
    std::string definitions;
    std::string selections;
    std::vector<std::string> keyColumns;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        auto type = sqlite3_column_text(raw, 2);
        definitions += (definitions.empty() ? "" : ", ") + quoteName(name);
        if (type && *type)
            definitions += std::string(" ") + reinterpret_cast<const char*>(type);
        if (sqlite3_column_int(raw, 5) > 0)
            keyColumns.push_back(quoteName(name));
        selections += (selections.empty() ? "s2t(" : ", s2t(") + quoteName(name) + ")";
    }
    std::string key;
    for (const auto& column : keyColumns)
        key += (key.empty() ? ", PRIMARY KEY (" : ", ") + column;
    if (!key.empty())
        key += ")";
    std::string twin = quoteName(table + "T");
    return exec(db, "CREATE TABLE " + twin + " (" + definitions + key + ")", "twin of " + table)
        && exec(db, "INSERT INTO " + twin + " SELECT " + selections + " FROM " + quoteName(table), "twin of " + table);
}

std::vector<fs::path> filesEndingIn(const fs::path& folder, const std::string& suffix)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() && name.ends_with(suffix))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool runSqlFile(sqlite3* db, const fs::path& path)
{
    auto sql = readWholeFile(path.string());
    return sql && exec(db, *sql, path.string());
}

bool fill(sqlite3* db, const fs::path& folder)
{
    if (sqlite3_create_function(
            db, "s2t", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, s2tFunction, nullptr, nullptr)
        != SQLITE_OK)
        return false;
    if (!exec(db, "BEGIN", "begin"))
        return false;
    for (const auto& path : filesEndingIn(folder, ".sql")) {
        if (!path.string().ends_with(".after.sql") && !runSqlFile(db, path))
            return false;
    }
    for (const auto& path : filesEndingIn(folder, ".tsv")) {
        if (!loadTsv(db, path))
            return false;
    }
    if (fs::exists(folder / "twins.txt")) {
        auto lines = readTsv((folder / "twins.txt").string(), Comments::Allowed);
        if (!lines)
            return false;
        for (const auto& line : *lines) {
            if (!makeTwin(db, line.cells.front()))
                return false;
        }
    }
    for (const auto& path : filesEndingIn(folder, ".after.sql")) {
        if (!runSqlFile(db, path))
            return false;
    }
    return exec(db, "COMMIT", "commit");
}

} // namespace

int buildDatabase(const std::string& out, const std::string& dataFolder)
{
    if (!converterReady())
        return 1;
    std::string temporary = out + ".part";
    fs::remove(temporary);
    sqlite3* raw = nullptr;
    if (sqlite3_open(temporary.c_str(), &raw) != SQLITE_OK) {
        std::fprintf(stderr, "resgen: cannot create %s\n", temporary.c_str());
        sqlite3_close(raw);
        return 1;
    }
    Database db(raw);
    bool ok = fill(raw, dataFolder);
    db.reset();
    if (!ok) {
        fs::remove(temporary);
        return 1;
    }
    std::error_code error;
    fs::rename(temporary, out, error);
    if (error) {
        std::fprintf(stderr, "resgen: cannot rename to %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}

} // namespace resgen
