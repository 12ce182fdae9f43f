#include "userdata/WidgetHandOver.h"

#include "engine/QKGlobalDatabase.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalSettings.h"
#include "engine/SQLiteDatabase.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/QKGlobalUserDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace WidgetHandOver {

namespace {

std::string cachesOfGroup()
{
    return qk::Sandbox::appGroupContainer(kAppGroup) + "/Library/Caches";
}

// A name beside the final one, so that the widget only ever sees a whole file appear by rename.
std::string temporaryBeside(const std::string& path)
{
    return path + ".incoming";
}

bool replaceWith(const std::string& temporary, const std::string& path)
{
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        qk::logWarning("copy failed: " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// SQLite's online backup: a consistent snapshot even while another connection writes, which a
// byte copy of the file cannot promise.
bool backUpDatabase(const std::string& from, const std::string& to)
{
    auto source = SQLiteDatabase::open(from, SQLiteDatabase::Access::ReadOnly);
    if (!source) {
        qk::logWarning("copy failed: cannot open " + from);
        return false;
    }
    std::string temporary = temporaryBeside(to);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    bool copied = false;
    {
        auto target = SQLiteDatabase::open(temporary, SQLiteDatabase::Access::Create);
        if (!target) {
            qk::logWarning("copy failed: cannot create " + temporary);
            return false;
        }
        sqlite3_backup* backup = sqlite3_backup_init(target->handle(), "main", source->handle(), "main");
        if (backup) {
            int step;
            for (int attempt = 0; (step = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || step == SQLITE_LOCKED;
                 ++attempt) {
                if (!SQLiteDatabase::waitWhileBusy(attempt))
                    break;
            }
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && step == SQLITE_DONE;
        }
        if (!copied)
            qk::logWarning(std::string("copy failed: ") + sqlite3_errmsg(target->handle()));
    }
    if (!copied) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return replaceWith(temporary, to);
}

bool sharedCopyHasMemoTable()
{
    auto rows = QKGlobal::SelectShareDataBaseBySql(
        "select count(*) as 'count' from sqlite_master where type ='table' and name ='bmemo'", 1);
    return !rows.empty() && rows[0][0] != "0" && !rows[0][0].empty();
}

} // namespace

std::string sharedDatabasePath()
{
    return cachesOfGroup() + "/vazodezad.db";
}

std::string sharedDailyWordsPath()
{
    return cachesOfGroup() + "/ExtensionData.sqlite3";
}

std::string countryString()
{
    return QKGlobal::GetCountryString();
}

bool copyDailyWordFromMainBundleToAppGroup()
{
    std::string source = qk::Sandbox::pathForResource("ExtensionData", "sqlite3");
    std::string target = sharedDailyWordsPath();
    std::string temporary = temporaryBeside(target);
    std::error_code error;
    std::filesystem::remove(temporary, error);
    if (source.empty() || !std::filesystem::copy_file(source, temporary, error)) {
        qk::logWarning("copy failed: " + (source.empty() ? std::string("no ExtensionData.sqlite3") : error.message()));
        return false;
    }
    if (!replaceWith(temporary, target))
        return false;
    qk::NSLog("copy success.");
    return true;
}

void copyDataBaseFromMainBundleToAppGroupApp()
{
    auto& shared = qk::UserDefaults::suite(kAppGroup);
    shared.setObject("COUNTRY", countryString());

    if (std::filesystem::exists(sharedDatabasePath()) && sharedCopyHasMemoTable()) {
        auto& defaults = qk::UserDefaults::standard();
        if (!defaults.stringForKey("DailyWords").empty())
            return;
        copyDailyWordFromMainBundleToAppGroup();
        defaults.setObject("DailyWords", "1");
        defaults.synchronize();
        return;
    }
    // No copy yet, or one without its memo table: a fresh copy, then the daily words.
    if (!QKGlobal::copyDataBaseFromMainBundleToAppGroup())
        return;
    copyDailyWordFromMainBundleToAppGroup();
}

void writeSuiteKeys()
{
    auto& shared = qk::UserDefaults::suite(kAppGroup);
    shared.setObject("JTTYPE", std::to_string(QKGlobal::GetJTType()));
    shared.synchronize();
    shared.setObject("COUNTRY", countryString());
    shared.synchronize();
    shared.setObject("WeatherCity", QKGlobal::GetQKSettingsValue("QKSettings_CSXZ").at(2));
    shared.synchronize();
}

} // namespace WidgetHandOver

namespace QKGlobal {

bool copyDataBaseFromMainBundleToAppGroup()
{
    if (!WidgetHandOver::backUpDatabase(UserDatabasePath(), WidgetHandOver::sharedDatabasePath()))
        return false;
    qk::NSLog("copy success.");
    return true;
}

} // namespace QKGlobal
