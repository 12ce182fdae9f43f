#include "festivals/SMSBlessingStore.h"

#include "engine/QKGlobalCaptions.h"
#include "festivals/SMSMethod.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/SQLiteDatabase.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace SMSBlessingStore {

namespace {

constexpr const char* kFirstReplacement = "SMSDBFlag";
constexpr const char* kSecondReplacement = "SMSDBFlag1";
constexpr std::int64_t kOwnCategory = 3;

bool flagSet(const char* key)
{
    return qk::UserDefaults::standard().stringForKey(key) == "1";
}

void setFlags(std::initializer_list<const char*> keys)
{
    auto& defaults = qk::UserDefaults::standard();
    for (const char* key : keys)
        defaults.setObject(key, qk::Plist("1"));
    defaults.synchronize();
}

// Puts a copy of the shipped database at `to` through a temporary file, so that `to` never holds
// half a copy.
bool copyShipped(const std::string& to)
{
    std::string shipped = shippedPath();
    if (shipped.empty())
        return false;
    std::string part = to + ".part";
    qk::files::remove(part);
    if (!qk::files::copy(shipped, part))
        return false;
    std::error_code error;
    std::filesystem::rename(part, to, error);
    if (error) {
        qk::files::remove(part);
        return false;
    }
    return true;
}

// Makes the working copy from the shipped one; a copy made so is the newest, so both one-time
// replacements count as done.
bool createWorkingCopy()
{
    bool copied = copyShipped(workingPath());
    if (copied)
        setFlags({ kFirstReplacement, kSecondReplacement });
    return copied;
}

// What the user put into a working copy: own greetings and favourite marks.
struct UserRows {
    std::vector<std::string> own;
    std::vector<SQLiteDatabase::Row> favourites; // JT, FT
};

std::optional<UserRows> readUserRows(const std::string& path)
{
    auto database = SQLiteDatabase::open(path, SQLiteDatabase::Access::ReadOnly);
    if (!database)
        return std::nullopt;
    auto own = database->select(
        "select selfWrite from SMSBlessing WHERE SMScategory = ? ORDER BY rowid", 1, { kOwnCategory });
    auto favourites = database->select("select JT, FT from SMSBlessing WHERE FavoriteYN = ? AND SMScategory <> ?", 2,
        { std::int64_t(1), kOwnCategory });
    if (!own || !favourites)
        return std::nullopt;
    UserRows rows;
    for (const auto& row : own.value())
        rows.own.push_back(row[0]);
    rows.favourites = std::move(favourites.value());
    return rows;
}

// Replaces the working copy by the shipped one, carrying the user's rows over. A working copy
// that cannot be read is kept aside. False leaves the working copy as it was.
bool replaceWorkingCopy()
{
    std::string working = workingPath();
    auto rows = readUserRows(working);
    if (!rows) {
        if (!qk::files::keepAside(working))
            return false;
        rows = UserRows {};
    }
    std::string fresh = working + ".new";
    qk::files::remove(fresh);
    if (shippedPath().empty() || !qk::files::copy(shippedPath(), fresh))
        return false;
    bool carried = false;
    if (auto database = SQLiteDatabase::open(fresh)) {
        carried = database
                      ->transaction([&](SQLiteDatabase& db) {
                          for (const auto& text : rows->own) {
                              if (!db.run("insert into SMSBlessing (SMScategory, selfWrite) values(?,?)",
                                      { kOwnCategory, text }))
                                  return false;
                          }
                          for (const auto& favourite : rows->favourites) {
                              if (!db.run("UPDATE SMSBlessing SET FavoriteYN = ? WHERE JT = ? OR FT = ?",
                                      { std::int64_t(1), favourite[0], favourite[1] }))
                                  return false;
                          }
                          return true;
                      })
                      .ok();
    }
    std::error_code error;
    if (carried)
        std::filesystem::rename(fresh, working, error);
    if (!carried || error) {
        qk::logError("SMSBlessing: the working copy could not be replaced; it stays as it was");
        qk::files::remove(fresh);
        return false;
    }
    return true;
}

std::vector<std::string> column(SQLiteDatabase& database, const std::string& sql, const SQLiteDatabase::Values& values)
{
    std::vector<std::string> texts;
    for (auto& row : database.select(sql, 1, values).valueOr({}))
        texts.push_back(std::move(row[0]));
    return texts;
}

Lists readLists(const std::string& path, unsigned smsCategory, unsigned fesCategory)
{
    if (smsCategory > 1)
        return {};
    Lists lists { { "0", {} }, { "1", {} }, { "2", {} } };
    auto database = SQLiteDatabase::open(path, SQLiteDatabase::Access::ReadOnly);
    if (!database)
        return lists;
    auto category = std::int64_t(smsCategory);
    auto festival = std::int64_t(fesCategory);
    std::string text = textColumn();
    if (!text.empty()) {
        if (smsCategory == 1) {
            lists["0"] = column(*database,
                "select " + text
                    + " from SMSBlessing WHERE SMScategory = ? AND FestivalCategory = ? ORDER BY \"ROW\" DESC",
                { category, festival });
            lists["2"] = column(*database,
                "select " + text
                    + " from SMSBlessing WHERE SMScategory = ? AND FavoriteYN = ? AND FestivalCategory = ?",
                { category, std::int64_t(1), festival });
        } else {
            lists["0"] = column(*database, "select " + text + " from SMSBlessing WHERE SMScategory = ?", { category });
            lists["2"]
                = column(*database, "select " + text + " from SMSBlessing WHERE SMScategory = ? AND FavoriteYN = ?",
                    { category, std::int64_t(1) });
        }
    }
    lists["1"] = column(*database, "select selfWrite from SMSBlessing WHERE SMScategory = ?", { kOwnCategory });
    return lists;
}

bool change(const std::string& sql, const SQLiteDatabase::Values& values)
{
    if (!qk::files::exists(workingPath()) && !createWorkingCopy())
        return false;
    auto database = SQLiteDatabase::open(workingPath());
    if (!database)
        return false;
    auto outcome = database->execute(sql, values);
    if (!outcome.ok())
        qk::logError("SMSBlessing: " + outcome.error().message);
    return outcome.ok();
}

} // namespace

std::string shippedPath()
{
    return SMSMethod::resourcePath("SMSBlessing", "sqlite");
}

std::string workingPath()
{
    return SMSMethod::docomentPath("SMSBlessing.sqlite");
}

std::string textColumn()
{
    std::string column = QKGlobal::GetCaptionByKey("QKZhType");
    return column == "JT" || column == "FT" ? column : std::string();
}

std::vector<std::string> categoryNames()
{
    std::string text = textColumn();
    auto database = SQLiteDatabase::open(shippedPath(), SQLiteDatabase::Access::ReadOnly);
    if (text.empty() || !database)
        return {};
    return column(*database, "select " + text + " from smsCategory", {});
}

void copyDataBase()
{
    if (!qk::files::exists(workingPath()) || flagSet(kSecondReplacement))
        return;
    if (replaceWorkingCopy())
        setFlags({ kSecondReplacement });
}

Lists CreateFile(unsigned smsCategory, unsigned fesCategory)
{
    std::string working = workingPath();
    if (qk::files::exists(working)) {
        if (!flagSet(kFirstReplacement)) {
            replaceWorkingCopy();
            setFlags({ kFirstReplacement });
        }
        return readLists(working, smsCategory, fesCategory);
    }
    bool copied = createWorkingCopy();
    qk::NSLog(std::to_string(int(copied)));
    return readLists(copied ? working : shippedPath(), smsCategory, fesCategory);
}

bool FavoriteSMS(const std::string& text)
{
    return change("UPDATE SMSBlessing SET FavoriteYN = ? WHERE JT = ? OR FT = ?", { std::int64_t(1), text, text });
}

bool CancleFavorite(const std::string& text)
{
    return change("UPDATE SMSBlessing SET FavoriteYN = ? WHERE JT = ? OR FT = ?", { std::int64_t(0), text, text });
}

bool DeteleSelfDesignSMS(const std::string& text)
{
    return change("DELETE FROM SMSBlessing WHERE selfWrite = ?", { text });
}

} // namespace SMSBlessingStore
