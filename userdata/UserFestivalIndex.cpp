#include "userdata/UserFestivalIndex.h"

#include "engine/QKGlobalDayFestivals.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/BmemoStore.h"
#include "userdata/KeptRows.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/SQLiteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

// A number as SQL compares it with an integer: stored integers and whole reals; a text or NULL
// never equals one.
std::optional<std::int64_t> sqlInteger(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT: {
        double value = sqlite3_column_double(statement, column);
        if (value == std::floor(value) && std::abs(value) < 9e18)
            return static_cast<std::int64_t>(value);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool within(const std::optional<std::int64_t>& value, std::int64_t low, std::int64_t high)
{
    return value && *value >= low && *value <= high;
}

int textNumber(sqlite3_stmt* statement, int column)
{
    auto text = sqlite3_column_text(statement, column);
    return text ? std::atoi(reinterpret_cast<const char*>(text)) : 0;
}

struct Entry {
    UserFestivalIndex::Festival festival;
    std::optional<std::int64_t> cycle, syear, sdate, ndate, weekOfMonth, dayOfWeek;
    std::int64_t createSecond = 0; // createtime/1000, the row's identity
};

struct Index {
    std::vector<Entry> entries; // ascending by createtime
    std::array<std::vector<std::size_t>, 12> bySolarMonth; // one date, yearly solar date, weekday rule
    std::array<std::vector<std::size_t>, 13> byLunarMonth; // yearly lunar date
};

KeptRows<Index> s_kept { "bmemo" };

// The festival rows of the regions in the code list ("1,2").
std::string loadSql(const std::string& codes)
{
    return "select distinct * from bmemo where bmemo.memo_type=5 and bmemo.country in (" + codes
        + ") order by createtime";
}

qk::Result<std::shared_ptr<const Index>> load(SQLiteDatabase& database, const std::string& codes)
{
    auto index = std::make_shared<Index>();
    // Columns by position: 3 title, 10 syear, 11 smonth, 12 sdate, 17 nmonth, 18 ndate,
    // 26 week_of_month, 27 day_of_week, 32 cycle. DISTINCT drops identical rows as the month
    // query's UNION does.
    auto read = database.eachRow(loadSql(codes), {}, [&](sqlite3_stmt* statement) {
        if (sqlite3_column_count(statement) < 35)
            return;
        Entry entry;
        entry.createSecond = sqlite3_column_int64(statement, 0) / 1000;
        auto title = sqlite3_column_text(statement, 3);
        entry.festival.title = title ? reinterpret_cast<const char*>(title) : "";
        auto syearText = sqlite3_column_text(statement, 10);
        entry.festival.hasYear = syearText && *syearText;
        entry.festival.fixedDate = entry.festival.hasYear && textNumber(statement, 32) == 0;
        entry.festival.syear = textNumber(statement, 10);
        entry.festival.smonth = textNumber(statement, 11);
        entry.festival.sdate = textNumber(statement, 12);
        entry.festival.nmonth = textNumber(statement, 17);
        entry.festival.ndate = textNumber(statement, 18);
        entry.festival.weekOfMonth = textNumber(statement, 26);
        entry.festival.dayOfWeek = textNumber(statement, 27);
        entry.cycle = sqlInteger(statement, 32);
        entry.syear = sqlInteger(statement, 10);
        entry.sdate = sqlInteger(statement, 12);
        entry.ndate = sqlInteger(statement, 18);
        entry.weekOfMonth = sqlInteger(statement, 26);
        entry.dayOfWeek = sqlInteger(statement, 27);
        auto smonth = sqlInteger(statement, 11);
        auto nmonth = sqlInteger(statement, 17);
        std::size_t position = index->entries.size();
        if (entry.cycle == 6) {
            if (within(nmonth, 1, 12))
                index->byLunarMonth[std::size_t(*nmonth)].push_back(position);
        } else if (entry.cycle == 0 || entry.cycle == 4 || entry.cycle == 7) {
            if (within(smonth, 0, 11))
                index->bySolarMonth[std::size_t(*smonth)].push_back(position);
        } else {
            return; // no month query finds it
        }
        index->entries.push_back(std::move(entry));
    });
    if (!read)
        return read.error();
    return std::shared_ptr<const Index>(std::move(index));
}

// How many festival rows the creation second ?1 keys.
const std::string& festivalsOfSecondSql()
{
    static const std::string sql
        = std::string("select count(*) from bmemo where memo_type=5 and ") + BmemoStore::kRowOfSecond;
    return sql;
}

// The rows read from a file other than the user database while another program holds that.
std::mutex s_elsewhereLock;
std::string s_elsewhereCodes;
std::string s_elsewherePath;
std::shared_ptr<const Index> s_elsewhere;

// While another program holds the user database, its built-in festival rows are read from the
// widget's copy of it (the user's own, as last handed over) or, without one, from the seed the
// bundle ships: the grid keeps its festival names while the memos wait for the lock to go.
std::shared_ptr<const Index> readElsewhere(const std::string& codes)
{
    std::lock_guard guard(s_elsewhereLock);
    if (s_elsewhere && s_elsewhereCodes == codes)
        return s_elsewhere;
    for (const std::string& path : { QKGlobal::ShareDatabasePath(), qk::Sandbox::pathForResource("vazodezad", "db") }) {
        std::error_code error;
        if (path.empty() || !std::filesystem::is_regular_file(path, error))
            continue;
        auto database = SQLiteDatabase::open(path, SQLiteDatabase::Access::ReadOnly);
        if (!database)
            continue;
        auto loaded = load(*database, codes);
        if (!loaded || loaded.value()->entries.empty())
            continue;
        qk::NSLog("用户数据库被占用，节日取自 " + path);
        s_elsewhereCodes = codes;
        s_elsewherePath = path;
        s_elsewhere = loaded.value();
        return s_elsewhere;
    }
    return nullptr;
}

// A day's festival rows while another program holds the user database: from the file the month's
// rows come from, so the day page names the festivals the grid shows.
QKGlobal::Rows dayRowsElsewhere(const QKGlobal::SqlStatement& query, const std::vector<int>& regionCodes)
{
    std::string codes;
    for (int code : regionCodes)
        codes += (codes.empty() ? "" : ",") + std::to_string(code);
    if (!readElsewhere(codes))
        return {};
    std::string path;
    {
        std::lock_guard guard(s_elsewhereLock);
        path = s_elsewherePath;
    }
    auto database = SQLiteDatabase::open(path, SQLiteDatabase::Access::ReadOnly);
    if (!database)
        return {};
    auto rows = database->select(query.sql, 35, query.parameters);
    if (!rows) {
        qk::NSLog("节日读取失败 " + path + ": " + rows.error().message);
        return {};
    }
    return std::move(rows.value());
}

// The index for `codes`, read again when anything that could change its rows changed.
std::shared_ptr<const Index> current(const std::string& codes)
{
    if (auto index = s_kept.current(codes, [&](SQLiteDatabase& database) { return load(database, codes); })) {
        std::lock_guard guard(s_elsewhereLock);
        s_elsewhere.reset();
        return index;
    }
    if (QKGlobal::DatabaseFileOf(QKGlobal::Database::User).heldElsewhere())
        return readElsewhere(codes);
    return nullptr;
}

} // namespace

UserFestivalIndex::MonthRows UserFestivalIndex::ofMonth(
    const std::string& codeList, int year, int month, const std::array<int, 3>& lunarWindow)
{
    MonthRows found;
    if (month < 1 || month > 12)
        return found;
    auto index = current(codeList);
    if (!index)
        return found;
    std::vector<std::size_t> positions;
    for (std::size_t position : index->bySolarMonth[std::size_t(month - 1)]) {
        const Entry& entry = index->entries[position];
        bool matches = *entry.cycle == 0 ? entry.syear == year && within(entry.sdate, 1, 31)
            : *entry.cycle == 4          ? within(entry.sdate, 1, 31)
                                         : within(entry.weekOfMonth, 1, 5) && within(entry.dayOfWeek, 1, 7);
        if (matches)
            positions.push_back(position);
    }
    std::array<int, 3> window = lunarWindow;
    std::sort(window.begin(), window.end());
    for (std::size_t i = 0; i < window.size(); ++i) {
        int lunarMonth = window[i];
        if (lunarMonth < 1 || lunarMonth > 12 || (i > 0 && window[i - 1] == lunarMonth))
            continue;
        for (std::size_t position : index->byLunarMonth[std::size_t(lunarMonth)]) {
            if (within(index->entries[position].ndate, 1, 31))
                positions.push_back(position);
        }
    }
    std::sort(positions.begin(), positions.end());
    found.rows.reserve(positions.size());
    for (std::size_t position : positions)
        found.rows.push_back(&index->entries[position].festival);
    found.keep = index;
    return found;
}

void UserFestivalIndex::rowChanged(std::int64_t createSecond)
{
    s_kept.follow([createSecond](const std::shared_ptr<const Index>& before) -> std::shared_ptr<const Index> {
        if (std::ranges::any_of(
                before->entries, [&](const Entry& entry) { return entry.createSecond == createSecond; }))
            return nullptr;
        const QKGlobal::SqlParameters parameters { createSecond };
        auto festivals = QKGlobal::SelectRows(QKGlobal::Database::User, festivalsOfSecondSql(), 1, parameters);
        if (!festivals || festivals->empty() || festivals->front().front() != "0")
            return nullptr;
        return before;
    });
}

std::vector<std::string> UserFestivalIndex::rowChangeStatements()
{
    return { festivalsOfSecondSql() };
}

std::vector<std::string> UserFestivalIndex::readStatements()
{
    if (auto codes = s_kept.key())
        return { loadSql(*codes) };
    return {};
}

void UserFestivalIndex::forget()
{
    s_kept.forget();
}

namespace {

class IndexSource : public QKGlobal::UserFestivalSource {
public:
    QKGlobal::UserFestivalMonth monthRows(
        const std::string& codeList, int year, int month, const std::array<int, 3>& lunarWindow) override
    {
        return UserFestivalIndex::ofMonth(codeList, year, month, lunarWindow);
    }
    QKGlobal::Rows dayRows(int year, int month, int day, const std::vector<int>& regionCodes) override
    {
        auto query = QKGlobal::dayFestivalRowsQuery(year, month, day, regionCodes);
        auto rows = QKGlobal::SelectRows(QKGlobal::Database::User, query.sql, 35, query.parameters);
        if (rows)
            return std::move(rows.value());
        std::string line = "SQL: " + rows.error().message;
        if (QKGlobal::DatabaseFileOf(QKGlobal::Database::User).heldElsewhere()) {
            qk::NSLog(line);
            return dayRowsElsewhere(query, regionCodes);
        }
        qk::logWarning(line);
        return {};
    }
    // One statement for all the days (the background's festival notices ask a month of them):
    // the rows of a yearly rule are read once instead of once a day.
    std::vector<QKGlobal::Rows> daysRows(qk::CivilDate first, int count, const std::vector<int>& regionCodes) override
    {
        std::vector<QKGlobal::Rows> days(std::size_t(std::max(count, 0)));
        if (count <= 0)
            return days;
        auto query = QKGlobal::daysFestivalRowsQuery(first, count, regionCodes);
        auto read = QKGlobal::DatabaseFileOf(QKGlobal::Database::User)
                        .withConnection<qk::Done>(SQLiteDatabase::Access::ReadWrite, [&](SQLiteDatabase& database) {
                            return database.eachRow(query.sql, query.parameters, [&](sqlite3_stmt* statement) {
                                // The day's number follows the row's columns.
                                int columns = sqlite3_column_count(statement) - 1;
                                auto k = sqlite3_column_int64(statement, columns);
                                if (k < 0 || k >= count)
                                    return;
                                auto row = SQLiteDatabase::rowOf(statement, std::min(columns, kFestivalFields));
                                row.resize(kFestivalFields);
                                days[std::size_t(k)].push_back(std::move(row));
                            });
                        });
        if (read)
            return days;
        // Held by another program, or unreadable: each day as the day query reads it.
        return UserFestivalSource::daysRows(first, count, regionCodes);
    }

private:
    static constexpr int kFestivalFields = 35;
};

} // namespace

void UserFestivalIndex::install()
{
    QKGlobal::SetUserFestivalSource(std::make_shared<IndexSource>());
}
