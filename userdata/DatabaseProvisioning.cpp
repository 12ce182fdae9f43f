#include "userdata/DatabaseProvisioning.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UpgradeRecord.h"
#include "userdata/UserDatabaseProbe.h"
#include "userdata/UserDatabaseTables.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

namespace DatabaseProvisioning {

namespace {

// A legacy record fills the 35 columns of the rebuilt table; weeks and rweeks stay NULL. A record
// migrated before stays as the user has it since: the migration runs again at the second launch,
// and on a book from before the record of its keys (UpgradeRecord) whose preferences were lost.
const std::string& insertStatement()
{
    static const std::string sql = [] {
        namespace tables = UserDatabaseTables;
        std::string values;
        for (std::size_t i = 0; i < tables::kRebuiltMemoColumns; ++i) {
            std::string_view name = tables::kMemoColumns[i].name;
            values += std::string(i == 0 ? "" : ",") + (name == "weeks" || name == "rweeks" ? "NULL" : "?");
        }
        return "INSERT OR IGNORE INTO bmemo ( " + tables::columnList(tables::kBmemo, tables::kRebuiltMemoColumns)
            + " ) VALUES ( " + values + " );";
    }();
    return sql;
}

constexpr const char* kAllCategories = "全部";
constexpr const char* kNoCategory = "随记";

qk::Plist readDictionary(const std::string& name)
{
    std::string path = qk::files::join(qk::Sandbox::documents(), name);
    if (!qk::files::exists(path))
        return qk::Plist::dictionary();
    auto plist = qk::Plist::readFile(path);
    return plist.type() == qk::Plist::Type::Dictionary ? plist : qk::Plist::dictionary();
}

// The categories, without the pseudo-category "all".
qk::Plist readCategories()
{
    auto categories = readDictionary("classification.plist").deepCopy();
    categories.remove(kAllCategories);
    return categories;
}

std::optional<std::int64_t> wholeNumber(const std::string& text)
{
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string joinItems(const qk::Plist& element)
{
    std::vector<std::string> items;
    for (const auto& item : element.items())
        items.push_back(item.string());
    return qk::join(items, ";");
}

// The date and time columns of one instant.
struct When {
    int year, month, day, hour, minute;
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    int weekOfMonth, dayOfWeek;
};

When when(std::int64_t seconds)
{
    auto date = QKGlobal::Date(static_cast<double>(seconds));
    When w {};
    w.year = QKGlobal::getYear(date);
    w.month = QKGlobal::getMonth(date);
    w.day = QKGlobal::getDay(date);
    w.hour = QKGlobal::getHour(date);
    w.minute = QKGlobal::getMinute(date);
    if (auto lunar = QKGlobal::GetNLDate(w.year, w.month, w.day)) {
        w.lunarYear = lunar->year;
        w.lunarMonth = lunar->month;
        w.lunarDay = lunar->day;
    }
    w.weekOfMonth = QKGlobal::getWeekNum(w.year, w.month, w.day);
    w.dayOfWeek = getDayOfWeek(QKGlobal::getWeekday(w.year, w.month, w.day));
    return w;
}

// What differs between the formats; the rest is common.
struct Fields {
    std::int64_t start = 0;
    std::int64_t lead = 0;
    int memoType = 0;
    std::string file;
    std::string pictures, records, phone;
    int cycle = 0;
    int interval = 0;
};

std::optional<DBManager::Statement> statementFor(const qk::Plist& record, const std::string& keyString, const Fields& f)
{
    auto key = wholeNumber(keyString);
    if (!key || *key < 0 || *key > INT64_MAX / 1000) {
        qk::NSLog("跳过记录: " + keyString);
        return std::nullopt;
    }
    When s = when(f.start);
    When r = when(f.start - f.lead);
    auto i = [](int v) { return QKGlobal::SqlValue(static_cast<std::int64_t>(v)); };
    DBManager::Statement statement { insertStatement(),
        { *key * 1000, f.start * 1000, i(f.memoType), record.at(1).string(), record.at(2).string(), std::string(),
            f.file, f.pictures, f.records, f.phone, i(s.year), i(s.month - 1), i(s.day), i(r.year), i(r.month - 1),
            i(r.day), i(s.lunarYear), i(s.lunarMonth), i(s.lunarDay), i(r.lunarYear), i(r.lunarMonth), i(r.lunarDay),
            i(s.hour), i(s.minute), i(r.hour), i(r.minute), i(s.weekOfMonth), i(s.dayOfWeek), i(r.dayOfWeek),
            i(f.interval), i(f.cycle), i(record.at(5).integer() > 0 ? 1 : 0), i(0) } };
    qk::NSLog("SQl===>>" + statement.sql + " [" + keyString + "]");
    return statement;
}

std::int64_t recordmrgTime(const std::string& recordmrgString)
{
    return qk::intValue(recordmrgString);
}

int repeatCycle(const qk::Plist& record)
{
    auto kind = record.at(6).integer();
    if (kind == 5)
        return 6;
    if (kind == 6 || kind == 7)
        return record.at(8).integer() != 0 ? 9 : 8;
    return static_cast<int>(kind);
}

int repeatInterval(const qk::Plist& record)
{
    auto kind = record.at(6).integer();
    return kind == 6 || kind == 7 ? static_cast<int>(record.at(7).integer() + 1) : 0;
}

std::int64_t reminderLead(const qk::Plist& record)
{
    auto choice = record.at(5).integer();
    std::string text = record.size() > 24 ? record.at(43).string() : std::string();
    if (choice == 10 || qk::hasPrefix(text, "提前一天"))
        return 86400;
    if (choice == 11 || qk::hasPrefix(text, "提前两天"))
        return 172800;
    if (choice == 12 || qk::hasPrefix(text, "提前三天"))
        return 259200;
    switch (choice) {
    case 2:
        return 60;
    case 3:
        return 180;
    case 4:
        return 300;
    case 5:
        return 600;
    case 6:
        return 1200;
    case 7:
        return 1800;
    case 8:
        return 3600;
    case 9:
        return 7200;
    default:
        return 0;
    }
}

// "公历2012年5月3日" at the hour and minute of the fallback; the fallback when the text reads as no date.
std::int64_t startOfDateText(std::string text, std::int64_t fallback)
{
    if (qk::hasPrefix(text, "公历"))
        text = qk::utf8::substring(text, 2);
    int year = static_cast<int>(qk::intValue(qk::utf8::substring(text, 0, 4)));
    auto characters = qk::utf8::characters(text);
    auto monthMark = std::find(characters.begin(), characters.end(), "月");
    auto dayMark = std::find(characters.begin(), characters.end(), "日");
    if (monthMark == characters.end() || dayMark == characters.end() || monthMark - characters.begin() < 5
        || dayMark < monthMark)
        return fallback;
    auto joined = [](auto from, auto to) { return qk::join(std::vector<std::string>(from, to), ""); };
    int month = static_cast<int>(qk::intValue(joined(characters.begin() + 5, monthMark)));
    int day = static_cast<int>(qk::intValue(joined(monthMark + 1, dayMark)));
    if (year <= 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return fallback;
    auto at = QKGlobal::Date(static_cast<double>(fallback));
    auto date = QKGlobal::localDate(year, month, day, QKGlobal::getHour(at), QKGlobal::getMinute(at));
    return static_cast<std::int64_t>(date.timeIntervalSince1970());
}

bool containsKey(const qk::Plist& keys, const std::string& key)
{
    return std::any_of(
        keys.items().begin(), keys.items().end(), [&](const qk::Plist& item) { return item.string() == key; });
}

using Keys = std::vector<std::pair<std::string, std::string>>;

// The migration: every legacy record's insert, in one list on the database manager's queue, and
// the record of `keys` in the book with them; the preferences take the keys once the list landed.
// A failed list is tried again at the next launch.
void migrate(Done done, const Keys& keys)
{
    auto records = readDictionary("record.plist");
    auto recordmrg = readDictionary("recordmrg.plist");
    readDictionary("reminder.plist");
    auto categories = readCategories();

    auto starts = recordmrg.keys();
    std::stable_sort(starts.begin(), starts.end(),
        [](const std::string& a, const std::string& b) { return qk::doubleValue(a) < qk::doubleValue(b); });

    std::vector<DBManager::Statement> statements;
    for (const auto& [key, record] : records.entries()) {
        auto found = std::find_if(starts.begin(), starts.end(),
            [&](const std::string& start) { return recordmrg.get(start).string() == key; });
        bool dated = record.size() >= 23 && !record.at(13).string().empty();
        if (dated && found == starts.end())
            continue;
        if (auto statement = GetInsertSQL(record, found == starts.end() ? "" : *found, categories, key))
            statements.push_back(std::move(*statement));
    }
    for (const auto& [key, value] : keys) {
        auto recorded = UpgradeRecord::statements(key, value);
        statements.insert(statements.end(), recorded.begin(), recorded.end());
    }
    qk::NSLog("开始插入");
    DBManager::multithread(
        std::move(statements), DBManager::OnFailure::PassOver, [done = std::move(done), keys](bool migrated) {
            if (migrated) {
                for (const auto& [key, value] : keys)
                    UpgradeRecord::remember(key, value);
            }
            if (done)
                done(migrated);
        });
    qk::NSLog("结束插入");
}

std::mutex& keptAsideMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& lastKeptAside()
{
    static std::string path;
    return path;
}

// Puts the seed where the user database belongs. Only a missing file, or one that SQLite calls
// damaged, is replaced; the damaged one is kept aside under a name of its own first. A database
// that is locked or cannot be read now is left alone: its memos may all be there.
bool copySeed()
{
    std::string seed = qk::Sandbox::pathForResource("vazodezad", "db");
    std::string target = QKGlobal::UserDatabasePath();
    if (seed.empty() || target.empty()) {
        qk::logError("复制数据库失败！！！");
        return false;
    }
    auto state = UserDatabaseProbe::probeOnce(target);
    switch (state) {
    case UserDatabaseProbe::State::Usable:
        return true;
    case UserDatabaseProbe::State::Locked:
    case UserDatabaseProbe::State::Unreadable:
        qk::logError(
            std::string("复制数据库失败！！！ 用户数据库") + UserDatabaseProbe::describe(state) + "，保持原样");
        return false;
    case UserDatabaseProbe::State::Damaged: {
        std::string kept = UserDatabaseProbe::keepAside(target);
        if (kept.empty())
            return false;
        std::lock_guard lock(keptAsideMutex());
        lastKeptAside() = kept;
        break;
    }
    case UserDatabaseProbe::State::Missing:
        // A journal without its database belongs to a file that is gone; beside the seed it would
        // be played back into it.
        if (UserDatabaseProbe::hasSideFiles(target) && UserDatabaseProbe::keepAside(target).empty())
            return false;
        break;
    }
    std::error_code error;
    std::string incoming = target + ".incoming";
    std::filesystem::remove(incoming, error);
    if (!std::filesystem::copy_file(seed, incoming, error)) {
        qk::logError("复制数据库失败！！！ " + error.message());
        std::filesystem::remove(incoming, error);
        return false;
    }
    // A new book: none of the one-time work has run on it, whatever the preferences remember of
    // the book it replaces.
    if (!UpgradeRecord::startRecord(incoming))
        qk::logError("新数据库未能记录升级");
    std::filesystem::rename(incoming, target, error);
    if (error) {
        qk::logError("复制数据库失败！！！ " + error.message());
        std::filesystem::remove(incoming, error);
        return false;
    }
    return true;
}

// The keys of a first migration.
const Keys& firstKeys()
{
    static const Keys keys { { UpgradeRecord::kCopyDataBase, "复制成功" },
        { UpgradeRecord::kOldDataBase, "重新复制成功" } };
    return keys;
}

} // namespace

int getDayOfWeek(int weekday)
{
    return weekday == 7 ? 1 : weekday + 1;
}

bool hasUserDatabase()
{
    return UserDatabaseProbe::probeOnce(QKGlobal::UserDatabasePath()) == UserDatabaseProbe::State::Usable;
}

std::string takeKeptAsideDatabase()
{
    std::lock_guard lock(keptAsideMutex());
    return std::exchange(lastKeptAside(), {});
}

Job decide(const std::string& copyDataBase, const std::string& oldDataBase, bool databaseExists)
{
    // Without a usable database the seed comes first, whatever the keys say: keys set by an earlier
    // launch must not leave the application without its database for good.
    if (!databaseExists)
        return Job::CopyDatabase;
    if (copyDataBase.empty())
        return Job::CopyRecord;
    if (oldDataBase.empty() || oldDataBase == "重新复制成功" || oldDataBase == "重新复制成功2")
        return Job::CopyOldRecord;
    return Job::None;
}

Found dataBaseBeiFen(Done done)
{
    std::string path = QKGlobal::UserDatabasePath();
    // Only beside a database that is a file: one that is no file goes aside whole, with its sides.
    std::vector<UserDatabaseProbe::KeptSide> sides;
    if (std::error_code error; std::filesystem::is_regular_file(path, error))
        sides = UserDatabaseProbe::keepOddSideFilesAside(path);
    Found found { UserDatabaseProbe::probe(path), {}, std::move(sides) };
    // The book's record of its migration (UpgradeRecord), where it can be read; the preferences
    // for one that cannot be read now.
    auto recorded = [&](const char* key) {
        return found.state == UserDatabaseProbe::State::Usable ? UpgradeRecord::value(key)
                                                               : qk::UserDefaults::standard().stringForKey(key);
    };
    // A database that stayed locked, or could not be read just now, is still the user's: the
    // launch goes on with it, and the jobs below find out for themselves whether they can write.
    if (found.state == UserDatabaseProbe::State::Locked || found.state == UserDatabaseProbe::State::Unreadable)
        qk::NSLog(std::string("用户数据库") + UserDatabaseProbe::describe(found.state) + "，照常使用");
    bool exists = found.state != UserDatabaseProbe::State::Missing && found.state != UserDatabaseProbe::State::Damaged;
    // Without a database the seed comes whatever the keys say: they are not asked.
    std::string copyDataBase = exists ? recorded(UpgradeRecord::kCopyDataBase) : std::string();
    std::string oldDataBase = exists ? recorded(UpgradeRecord::kOldDataBase) : std::string();
    switch (decide(copyDataBase, oldDataBase, exists)) {
    case Job::CopyDatabase:
        if (!copySeed()) {
            if (done)
                done(false);
        } else {
            qk::dispatchGlobal([done = std::move(done)]() mutable { CopyDatabaseToShaHeIfNeeded(std::move(done)); });
        }
        found.keptAside = takeKeptAsideDatabase();
        return found;
    case Job::CopyRecord:
        qk::dispatchGlobal([done = std::move(done)]() mutable { CopyRecordToShaHeIfNeeded(std::move(done)); });
        return found;
    case Job::CopyOldRecord: {
        std::string after = oldDataBase.empty() ? "重新复制成功" : "重新复制成功3";
        qk::dispatchGlobal(
            [done = std::move(done), after]() mutable { CopyOldRecordToShaHeIfNeeded(std::move(done), after); });
        return found;
    }
    case Job::None:
        if (done)
            done(false);
        return found;
    }
    return found;
}

void CopyDatabaseToShaHeIfNeeded(Done done)
{
    // A database that is busy now (the launch's own repair may be writing it) is there: the writes
    // below wait for it like any other, and it is not reported as a failed copy.
    auto state = UserDatabaseProbe::probeOnce(QKGlobal::UserDatabasePath());
    bool present = state == UserDatabaseProbe::State::Usable || state == UserDatabaseProbe::State::Locked;
    if (!present && !copySeed()) {
        if (done)
            done(false);
        return;
    }
    insertFileNameToDataBase();
    qk::NSLog("复制数据库成功！！！");
    migrate(std::move(done), firstKeys());
}

void CopyRecordToShaHeIfNeeded(Done done)
{
    if (!hasUserDatabase()) {
        if (done)
            done(false);
        return;
    }
    migrate(std::move(done), firstKeys());
}

void CopyOldRecordToShaHeIfNeeded(Done done, std::string oldDataBaseAfter)
{
    if (!hasUserDatabase()) {
        if (done)
            done(false);
        return;
    }
    Keys keys;
    if (!oldDataBaseAfter.empty())
        keys.emplace_back(UpgradeRecord::kOldDataBase, std::move(oldDataBaseAfter));
    migrate(std::move(done), keys);
}

void insertFileNameToDataBase()
{
    std::set<std::string> names;
    for (const auto& row : QKGlobal::SelectVireCalendarBySql("select filename from file", 1))
        names.insert(row[0]);
    for (const auto& name : readCategories().keys()) {
        if (names.count(name))
            continue;
        bool inserted = QKGlobal::SaveTovazodezadDataBase("insert into file(filename) values(?)", { name });
        qk::NSLog(inserted ? "插入数据成功" : "插入数据失败");
    }
}

std::optional<DBManager::Statement> GetInsertSQL(const qk::Plist& record, const std::string& recordmrgString,
    const qk::Plist& classDic, const std::string& keyString)
{
    auto size = record.size();
    if (size < 7 || (size > 24 && size < 44))
        return std::nullopt;
    if (size <= 8)
        return GettwoOldInsertSQL(record, recordmrgString, classDic, keyString);
    if (size <= 22)
        return GetOldInsertSQL(record, recordmrgString, classDic, keyString);

    Fields f;
    std::int64_t mrg = recordmrgTime(recordmrgString);
    std::string dateText = record.at(13).string();
    f.start = dateText.empty() ? mrg : startOfDateText(dateText, mrg);
    if (record.at(9).integer() == 1)
        f.memoType = record.at(15).integer() == 1 ? 3 : record.at(18).integer() == 1 ? 4 : 2;
    else
        f.memoType = record.at(4).integer() != 0 ? 1 : 0;
    f.lead = reminderLead(record);
    if (classDic.size() == 0) {
        f.file = kNoCategory;
    } else if (f.memoType <= 1) {
        for (const auto& [name, keys] : classDic.entries()) {
            if (containsKey(keys, keyString))
                f.file = name;
        }
    }
    f.pictures = joinItems(record.at(3));
    f.records = joinItems(record.at(22));
    f.phone = size >= 24 ? record.at(23).string() : std::string();
    auto kind = record.at(6).integer();
    if (kind == 5 || kind == 6 || kind == 7)
        f.cycle = repeatCycle(record);
    else if (f.memoType == 4)
        f.cycle = 4;
    else if (f.memoType == 2 || f.memoType == 3)
        f.cycle = 6;
    else
        f.cycle = static_cast<int>(kind);
    f.interval = repeatInterval(record);
    return statementFor(record, keyString, f);
}

std::optional<DBManager::Statement> GetOldInsertSQL(
    const qk::Plist& record, const std::string& recordmrgString, const qk::Plist&, const std::string& keyString)
{
    Fields f;
    f.start = recordmrgTime(recordmrgString);
    f.memoType = record.at(4).integer() != 0 ? 1 : 0;
    f.file = kNoCategory;
    f.cycle = repeatCycle(record);
    f.interval = repeatInterval(record);
    return statementFor(record, keyString, f);
}

std::optional<DBManager::Statement> GettwoOldInsertSQL(
    const qk::Plist& record, const std::string& recordmrgString, const qk::Plist&, const std::string& keyString)
{
    Fields f;
    f.start = recordmrgTime(recordmrgString);
    f.memoType = record.at(4).integer() != 0 ? 1 : 0;
    f.file = kNoCategory;
    f.cycle = static_cast<int>(record.at(6).integer());
    return statementFor(record, keyString, f);
}

} // namespace DatabaseProvisioning
