#include "userdata/DatabaseUpgrades.h"

#include "engine/FestivalTables.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "userdata/BmemoDataBaseUpadate.h"
#include "userdata/DBManager.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/UpgradeRecord.h"
#include "userdata/UserDatabaseTables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace DatabaseUpgrades {

namespace {

constexpr const char* kProbe = "select * from bmemo where createtime = 2";

// The old lastTimeSet is carried over: it holds the end dates of repeating series. The two columns
// are added before the rows are copied so that the copy can fill them in one step.
std::vector<DBManager::Statement> rebuildStatements()
{
    namespace tables = UserDatabaseTables;
    std::string columns = tables::columnList(tables::kBmemo, tables::kRebuiltMemoColumns);
    return {
        { "ALTER TABLE bmemo RENAME TO bmemotemp;", {} },
        { tables::createStatement(tables::kBmemo, tables::kRebuiltMemoColumns) + ";", {} },
        { "alter table bmemo add modifytime long;", {} },
        { "alter table bmemo add lastTimeSet long;", {} },
        { "INSERT INTO bmemo (" + columns + ",modifytime,lastTimeSet) SELECT " + columns
                + ",createtime,ifnull(lastTimeSet, 0) FROM bmemotemp;",
            {} },
        { "DROP TABLE bmemotemp;", {} },
    };
}

std::vector<DBManager::Statement> plain(std::initializer_list<const char*> sqls)
{
    std::vector<DBManager::Statement> statements;
    for (const char* sql : sqls)
        statements.push_back({ sql, {} });
    return statements;
}

// Only rows without a value get the default: a column that existed already keeps its end dates.
constexpr const char* kDefaultLastTimeSet = "update bmemo set lastTimeSet = 0 where lastTimeSet is null;";

// Commemorations kept from a founding year carry that year in syear, so the grid and the day
// lists leave them out of earlier years. The seed's own rows have it; rows that the upgrades above
// insert, and those of databases seeded before, get it here. A row a user changed to another
// title or region is not touched.
using Undated = std::set<std::pair<long long, std::string>>;

// One statement, one pass over the table, that gives each festival row without a year the year of
// its title and region; only those of `among` when given. None when there is nothing to give.
std::optional<DBManager::Statement> firstYearsStatement(const Undated* among)
{
    qk::Plist captions = QKGlobal::GetGlobalDictJTCaptionAgain();
    std::string values;
    QKGlobal::SqlParameters parameters;
    for (const auto& entry : QKGlobal::FestivalTables::firstYears()) {
        const auto* region = QKGlobal::FestivalTables::region(entry.region);
        if (!region)
            continue;
        auto code = QKGlobal::FestivalRegionCode(region->rowRegionKey);
        std::string title = captions.get(std::string(entry.key)).string();
        if (!code || title.empty() || (among && !among->contains({ *code, title })))
            continue;
        auto next = [&] { return "?" + std::to_string(parameters.size() + 1); };
        values += (values.empty() ? "(" : ",(") + next() + ",";
        parameters.push_back(std::int64_t { *code });
        values += next() + ",";
        parameters.push_back(title);
        values += next() + ")";
        parameters.push_back(std::int64_t { entry.year });
    }
    if (values.empty())
        return std::nullopt;
    return DBManager::Statement { "with firstYear(region, name, year) as (values " + values
            + ") update bmemo set syear = (select year from firstYear where region = bmemo.country and name = "
              "bmemo.title limit 1) where memo_type=5 and cycle<>0 and syear is null and (country, title) in "
              "(select region, name from firstYear)",
        std::move(parameters) };
}

void markFestivalFirstYears()
{
    // After the first launch the rows it looks for have their year: one read of the rows without
    // one leaves out the write when it finds none.
    Undated undated;
    for (auto& row : QKGlobal::SelectVireCalendarBySql(
             "select distinct country, title from bmemo where memo_type=5 and cycle<>0 and syear is null", 2))
        undated.emplace(qk::intValue(row[0]), std::move(row[1]));
    if (undated.empty())
        return;
    if (auto statement = firstYearsStatement(&undated))
        DBManager::runInTransaction({ *statement }, DBManager::OnFailure::PassOver);
}

// The table and column of an "alter table T add [column] C", else nothing. Read by hand: GCC's
// std::regex leaves the build with warnings of its own internals.
std::optional<std::pair<std::string, std::string>> addedColumn(const std::string& sql)
{
    std::size_t at = 0;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto spaces = [&](bool needed) {
        std::size_t from = at;
        while (at < sql.size() && isSpace(sql[at]))
            ++at;
        return !needed || at > from;
    };
    auto word = [&] {
        std::size_t from = at;
        while (at < sql.size() && isWord(sql[at]))
            ++at;
        return sql.substr(from, at - from);
    };
    auto keyword = [&](std::string_view expected) {
        std::size_t from = at;
        std::string found = word();
        bool same = found.size() == expected.size()
            && std::equal(found.begin(), found.end(), expected.begin(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (!same)
            at = from;
        return same;
    };
    spaces(false);
    if (!keyword("alter") || !spaces(true) || !keyword("table") || !spaces(true))
        return std::nullopt;
    std::string table = word();
    if (table.empty() || !spaces(true) || !keyword("add") || !spaces(true))
        return std::nullopt;
    std::size_t beforeColumn = at;
    if (!(keyword("column") && spaces(true)))
        at = beforeColumn;
    std::string column = word();
    if (column.empty())
        return std::nullopt;
    return std::pair { table, column };
}

// The upgrades' statements, each checked before it alters: an "alter table T add C" whose column
// T has already is left out (it could only fail), and "set modifytime = createtime" fills only the
// rows without a value, so a memo saved since the launch keeps its time of change.
std::vector<DBManager::Statement> checkedBeforeAltering(std::vector<std::string> sqls)
{
    std::vector<DBManager::Statement> statements;
    for (auto& sql : sqls) {
        if (auto added = addedColumn(sql)) {
            auto names = DBManager::columnNames(added->first);
            if (names && std::ranges::find(names.value(), added->second) != names.value().end())
                continue;
        }
        if (sql == "update bmemo set modifytime = createtime;")
            sql = "update bmemo set modifytime = createtime where modifytime is null;";
        statements.push_back({ std::move(sql), {} });
    }
    return statements;
}

} // namespace

namespace {

// Brings bmemo from the shape it has (its column count, and whether a 36th column is lastTimeSet)
// to the 37 columns of the current schema.
ColumnRepair repairBmemo(int columns, bool lastIsLastTimeSet)
{
    std::vector<DBManager::Statement> statements;
    ColumnRepair repair = ColumnRepair::ColumnsAdded;
    if (columns == 36 && lastIsLastTimeSet) {
        statements = rebuildStatements();
        repair = ColumnRepair::Rebuilt;
    } else if (columns == 36) {
        statements = plain({ "alter table bmemo add lastTimeSet long;", kDefaultLastTimeSet });
    } else if (columns == 35) {
        statements = plain({ "alter table bmemo add modifytime long;", "alter table bmemo add lastTimeSet long;",
            kDefaultLastTimeSet, "update bmemo set modifytime = createtime;" });
    } else {
        return ColumnRepair::Nothing;
    }
    if (!DBManager::runInTransaction(statements, DBManager::OnFailure::RollBack))
        return ColumnRepair::Failed;
    return repair;
}

} // namespace

ColumnRepair repairColumns()
{
    int columns = DBManager::getTablcolumnCount(kProbe);
    return repairBmemo(columns, columns == 36 && DBManager::returnBoolFormodifytime(kProbe));
}

ColumnRepair repairSchema()
{
    auto bmemoColumns = DBManager::columnNames("bmemo");
    auto fileColumns = DBManager::columnNames("file");
    if (!bmemoColumns || !fileColumns)
        return ColumnRepair::Failed;
    const auto& bmemo = bmemoColumns.value();
    const auto& file = fileColumns.value();
    ColumnRepair repair = ColumnRepair::Nothing;
    if (!bmemo.empty())
        repair = repairBmemo(static_cast<int>(bmemo.size()), bmemo.back() == "lastTimeSet");
    if (repair == ColumnRepair::Failed)
        return repair;
    if (file.empty())
        return repair;
    // Each column of table file that is missing is added with no value in its rows: a category
    // from before userNamed reads as none the user named.
    std::vector<std::string> added;
    for (const auto& column : UserDatabaseTables::kFileColumns) {
        if (std::ranges::find(file, column.name) == file.end())
            added.push_back(
                "alter table file add column " + std::string(column.name) + " " + std::string(column.type) + ";");
    }
    if (added.empty())
        return repair;
    auto statements = checkedBeforeAltering(std::move(added));
    if (!statements.empty() && !DBManager::runInTransaction(statements, DBManager::OnFailure::RollBack))
        return ColumnRepair::Failed;
    return repair == ColumnRepair::Nothing ? ColumnRepair::ColumnsAdded : repair;
}

bool alterImageNameColumn()
{
    auto statements = checkedBeforeAltering({ "alter table file add column imageName varchar;" });
    return statements.empty() || DBManager::runInTransaction(statements, DBManager::OnFailure::RollBack);
}

bool repairRestored()
{
    ColumnRepair repair = repairColumns();
    if (repair == ColumnRepair::Failed)
        return false;
    if (repair == ColumnRepair::Rebuilt)
        return true;
    bool fixed = fixSecondsToMilliseconds(TimeSign::NonNegative);
    return fixSecondsToMilliseconds(TimeSign::Negative) && fixed;
}

bool addMemoIndexes()
{
    // One look at the book's indexes for all of ours: this runs at every launch.
    const auto present = QKGlobal::SelectVireCalendarBySql("select name from sqlite_master where type='index'", 1);
    std::vector<DBManager::Statement> statements;
    for (const auto& index : UserDatabaseTables::kIndexes) {
        if (std::ranges::none_of(present, [&](const auto& row) { return row.front() == index.name; }))
            statements.push_back({ UserDatabaseTables::createStatement(index) + ";", {} });
    }
    return statements.empty() || DBManager::runInTransaction(statements, DBManager::OnFailure::RollBack);
}

bool fixSecondsToMilliseconds(TimeSign sign)
{
    bool negative = sign == TimeSign::Negative;
    auto found = QKGlobal::SelectRows(QKGlobal::Database::User,
        negative ? "select createtime from bmemo where createtime > 10000 and createtime<10000000000 and time <0"
                 : "select createtime from bmemo where createtime > 10000 and createtime<10000000000 and time >=0",
        1);
    if (!found)
        return false;
    const auto& rows = found.value();
    // Nothing in seconds: no write at all, so a current database stays byte for byte.
    if (rows.empty())
        return true;
    std::string sql = negative
        ? "update bmemo set createtime = createtime * 1000,time = -(-time * 1000) where createtime in ("
        : "update bmemo set createtime = createtime * 1000,time = time * 1000 where createtime in (";
    for (const auto& row : rows) {
        // Only whole numbers go into the list; the select cannot match anything else.
        long long createtime = 0;
        auto [end, error] = std::from_chars(row[0].data(), row[0].data() + row[0].size(), createtime);
        if (error == std::errc() && end == row[0].data() + row[0].size())
            sql += std::to_string(createtime) + ",";
    }
    sql += "-1);";
    return QKGlobal::SaveTovazodezadDataBase(sql);
}

namespace {

// An upgrade's statements with the founding years of the rows it adds, so that its rows land
// whole, in one transaction with whatever is run beside them.
std::vector<DBManager::Statement> upgradeStatements(OneTime upgrade)
{
    auto statements = upgrade == OneTime::FestivalRows
        ? checkedBeforeAltering(BmemoDataBaseUpadate::returnBmemoArray())
        // Row 770 may be there already: a book from before the record of its upgrades runs them
        // again when its preferences were lost.
        : checkedBeforeAltering({ "insert or ignore into bmemo(createtime,time,memo_type,title,smonth,sdate,rsmonth,"
                                  "rsdate,hour,minute,rhour,rminute,cycle,remind_type,country) values(770,'1',5, "
                                  "'烈士纪念日', 8, 30, 8,30,9,30, 9,30,4,1,1);",
            "alter table bmemo add lastTimeSet long;", kDefaultLastTimeSet,
            "update bmemo set modifytime = createtime;" });
    if (auto years = firstYearsStatement(nullptr))
        statements.push_back(std::move(*years));
    return statements;
}

} // namespace

bool updateDataBase()
{
    return DBManager::runInTransaction(upgradeStatements(OneTime::FestivalRows), DBManager::OnFailure::PassOver);
}

bool addDataAndAddColumn()
{
    return DBManager::runInTransaction(
        upgradeStatements(OneTime::Row770AndLastTimeSet), DBManager::OnFailure::PassOver);
}

namespace {

const char* keyOf(OneTime upgrade)
{
    return upgrade == OneTime::FestivalRows ? UpgradeRecord::kFestivalRows : UpgradeRecord::kRow770AndColumn;
}

} // namespace

bool hasRun(OneTime upgrade)
{
    return !UpgradeRecord::value(keyOf(upgrade)).empty();
}

bool runAndRecord(OneTime upgrade)
{
    // The record lands with the rows, or neither does: a program ended between the two commits
    // left rows that the next launch, finding no record, upgraded again.
    auto statements = upgradeStatements(upgrade);
    std::string done = UpgradeRecord::finished(keyOf(upgrade));
    auto record = UpgradeRecord::statements(keyOf(upgrade), done);
    statements.insert(statements.end(), record.begin(), record.end());
    if (!DBManager::runInTransaction(statements, DBManager::OnFailure::PassOver))
        return false;
    UpgradeRecord::remember(keyOf(upgrade), done);
    return true;
}

void changeDatabase()
{
    if (!UpgradeRecord::value(UpgradeRecord::kColumnRepair).empty()) {
        fixSecondsToMilliseconds(TimeSign::NonNegative);
        return;
    }
    qk::dispatchGlobal([] {
        QKGlobal::setBackUpRestoreForQKRootView();
        qk::dispatchMain({}, [] {
            UpgradeRecord::record(UpgradeRecord::kColumnRepair, UpgradeRecord::finished(UpgradeRecord::kColumnRepair));
            fixSecondsToMilliseconds(TimeSign::NonNegative);
        });
    });
}

void changeDatabase2bate()
{
    fixSecondsToMilliseconds(TimeSign::Negative);
    markFestivalFirstYears();
}

} // namespace DatabaseUpgrades

namespace QKGlobal {

void setBackUpRestoreForQKRootView()
{
    DatabaseUpgrades::repairColumns();
}

void setBackUpRestore()
{
    if (!DatabaseUpgrades::repairRestored())
        qk::logError("用户数据库的修正未能完成");
}

} // namespace QKGlobal
