/*
 * Supplies the widget with captions, regions, festivals, memos and weather, read from the app
 * group, the bundle and the plug-in's own container. Caption lists and the weather dictionary are
 * loaded on first use into one static state and stay there until ForgetCaches empties it, while
 * databases and the COUNTRY value are read anew on each call. For dates, the engine builds the
 * statement, selectFrom runs it on a handed-over file, and for festivals the rows go back to the
 * engine together with the captions. A source that can't be read gives empty rows or a null plist,
 * so callers draw less instead of failing.
 */
#include "widget/AppExtensionPublic.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDayFestivals.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/WidgetHandOver.h"

#include <array>
#include <memory>
#include <optional>

namespace AppExtensionPublic {

namespace {

constexpr const char* kPlugInName = "QKCalendarRurEdur-Extension";

// The two caption members are filled and cleared together. weatherLoaded is kept apart from
// weather because a load that found nothing leaves weather null and must still count as done.
struct Caches {
    std::optional<QKGlobal::CaptionLists> captionLists;
    std::optional<QKGlobal::CaptionSource> captionSource;
    bool weatherLoaded = false;
    qk::Plist weather;
};

Caches& caches()
{
    static Caches state;
    return state;
}

std::string suiteValue(const std::string& key)
{
    return qk::UserDefaults::suite(WidgetHandOver::kAppGroup).stringForKey(key);
}

// A missing resource and one that is not a dictionary both give a null plist; only the missing one
// is logged.
qk::Plist captionResource(const std::string& name)
{
    std::string path = qk::Sandbox::pathForResource(name, "plist");
    if (path.empty()) {
        qk::logWarning("resource " + name + ".plist is missing");
        return {};
    }
    qk::Plist list = qk::Plist::readFile(path);
    return list.type() == qk::Plist::Type::Dictionary ? list : qk::Plist {};
}

// An empty JTTYPE or "0" makes the current list the simplified one; any other value, such as "1",
// loads JTCaptionFT. The simplified list is kept beside it in both cases.
const QKGlobal::CaptionLists& captionLists()
{
    auto& state = caches();
    // JTTYPE is read only inside this branch, so a script changed later has no effect until
    // ForgetCaches.
    if (!state.captionLists) {
        std::string script = suiteValue("JTTYPE");
        qk::Plist simplified = captionResource("JTCaption");
        qk::Plist current = script.empty() || script == "0" ? simplified : captionResource("JTCaptionFT");
        state.captionLists.emplace(current, simplified);
        state.captionSource = state.captionLists->source();
    }
    return *state.captionLists;
}

qk::Plist& weatherCache()
{
    auto& state = caches();
    if (state.weatherLoaded)
        return state.weather;
    // Set before the files are read: when both are missing or unusable, later calls return the
    // null plist at once instead of reading again.
    state.weatherLoaded = true;
    qk::Plist own = qk::Plist::readStateFile(extensionPlistPath(), qk::Plist::Type::Dictionary);
    if (own) {
        state.weather = own;
        return state.weather;
    }
    std::string seed = qk::Sandbox::pathForResource("Extension", "plist");
    qk::Plist shipped = seed.empty() ? qk::Plist {} : qk::Plist::readFile(seed);
    if (shipped.type() == qk::Plist::Type::Dictionary)
        state.weather = shipped.deepCopy();
    return state.weather;
}

Rows selectFrom(const std::string& path, const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    // The application replaces these files whole or changes them in a transaction. A transaction
    // that the application's end cut short leaves its journal beside the file, which only a
    // connection that may write rolls back before reading (a read-only one refuses the file, and the
    // widget would show nothing): the widget opens them so, and its statements may only read.
    auto database = SQLiteDatabase::open(path, SQLiteDatabase::Access::ReadWrite);
    if (!database || !database->execute("PRAGMA query_only = 1"))
        return {};
    // A failed statement looks the same to the caller as one that matched nothing.
    return database->select(sql, fieldCount, parameters).valueOr({});
}

// Accepts "1,2,100," but not "1,2" (no closing comma), ",1," or "1,,2," (a comma without digits
// before it). At most nine digits per code keep std::stoi in countryCodes within int, so it can't
// throw there.
bool isCodeList(const std::string& text)
{
    if (text.empty() || text.back() != ',')
        return false;
    std::size_t digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > 9) // a code, not a number that overflows
                return false;
        } else if (c == ',' && digits > 0) {
            digits = 0;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::string getShiChen(qk::Date date)
{
    static constexpr std::array<const char*, 12> names { "子时", "丑时", "寅时", "卯时", "辰时", "巳时", "午时", "未时",
        "申时", "酉时", "戌时", "亥时" };
    int hour = QKGlobal::getHour(date);
    // Guards the index below. Within the range, hour 14 gives (15 / 2) % 12 = 7, 未时, and hour 23
    // gives 12 % 12 = 0, 子时.
    if (hour < 0 || hour > 23)
        return {};
    // 23 and 0 open the first double hour; each later one takes two hours from an odd hour on.
    return names[std::size_t(((hour + 1) / 2) % 12)];
}

qk::Plist GetGlobalDictJTCaption()
{
    return captionLists().current();
}

qk::Plist GetGlobalDictJTCaptionAgain()
{
    return captionLists().simplified();
}

std::string GetCaptionByKey(const std::string& key)
{
    return captionLists().byKey(key);
}

std::string GetCaptionByValue(const std::string& value)
{
    return captionLists().byValue(value);
}

const QKGlobal::CaptionSource& captions()
{
    // Called for its effect: it fills captionSource, which the next line dereferences without a
    // check.
    captionLists();
    return *caches().captionSource;
}

std::string extensionPlistPath()
{
    return qk::Sandbox::plugInContainer(kPlugInName) + "/Library/Caches/Extension.plist";
}

qk::Plist getExtensionPlist(const std::string& key)
{
    // Must be read before weatherCache() sets the flag; it limits the log line to the call that
    // loads the cache.
    bool firstLoad = !caches().weatherLoaded;
    qk::Plist value = weatherCache().get(key);
    if (firstLoad)
        qk::NSLogVerbose("paht == " + qk::Sandbox::pathForResource("Extension", "plist"));
    return value;
}

qk::Plist getExtensionPlist()
{
    return weatherCache();
}

// Refuses anything but a dictionary before touching the file, and without a log line. The cache in
// memory is not updated from the argument.
bool writeDataToExtension(const qk::Plist& dictionary)
{
    if (dictionary.type() != qk::Plist::Type::Dictionary)
        return false;
    if (!dictionary.writeFile(extensionPlistPath(), qk::Plist::Atomically::Yes)) {
        qk::logWarning("the widget's weather cache could not be written to " + extensionPlistPath());
        return false;
    }
    return true;
}

std::vector<int> countryCodes()
{
    std::string country = suiteValue("COUNTRY");
    if (!isCodeList(country))
        return { 1 };
    std::vector<int> codes;
    std::size_t start = 0;
    // "1,2,100," has commas at 1, 3 and 7, giving 1, 2 and 100; start is then 8, past the last
    // character, and find ends the loop.
    for (std::size_t comma = country.find(','); comma != std::string::npos; comma = country.find(',', start)) {
        codes.push_back(std::stoi(country.substr(start, comma - start)));
        start = comma + 1;
    }
    return codes;
}

Rows getSqlArray(int year, int month, int day)
{
    auto query = QKGlobal::dayFestivalRowsQuery(year, month, day, countryCodes());
    return SelectVireCalendarBySql(query.sql, 35, query.parameters);
}

Rows SelectVireCalendarBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return selectFrom(WidgetHandOver::sharedDatabasePath(), sql, fieldCount, parameters);
}

Rows SelectExtensionDataBySql(const std::string& sql, int fieldCount, const SqlParameters& parameters)
{
    return selectFrom(WidgetHandOver::sharedDailyWordsPath(), sql, fieldCount, parameters);
}

std::vector<std::string> GetJrRi(int year, int month, int day, int firstWeekIndex)
{
    return QKGlobal::GetJrRi(year, month, day, firstWeekIndex, getSqlArray(year, month, day), captions());
}

Rows getYiJiRurEdur(int year, int month, int day)
{
    auto query = QKGlobal::getYiJiRurEdurStatement(year, month, day, QKGlobal::MonthQueryRules::WithoutLunarMonthly);
    // TodayViewController reads these rows by position, up to field 32, so the width must stay
    // above that.
    return SelectVireCalendarBySql(query.sql, 37, query.parameters);
}

std::string FormatNLDateTextt(int year, int month, int day)
{
    return QKGlobal::FormatNLDateTextt(year, month, day, captions());
}

std::string FormatNLDateTexttt(int year, int month, int day)
{
    return QKGlobal::FormatNLDateTexttt(year, month, day, captions());
}

// References obtained earlier from captions() are invalid afterwards. The files stay as they are,
// and the next call of each reader loads them again.
void ForgetCaches()
{
    auto& state = caches();
    state.captionSource.reset();
    state.captionLists.reset();
    state.weatherLoaded = false;
    state.weather = {};
}

} // namespace AppExtensionPublic
