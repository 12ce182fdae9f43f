#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalRefusedSettings.h"

#include "engine/QKGlobalCaptions.h"
#include "platform/foundation/FileWrites.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <functional>
#include <memory>
#include <utility>

namespace QKGlobal {

namespace {

constexpr const char* kSettingsFile = "QKSettings.plist";
constexpr const char* kDayMarksFile = "jrbs.plist";
constexpr const char* kPasscodeKey = "QKSETTINGS_PWDGL";

struct SettingsState {
    std::mutex lock;
    qk::Plist settings;
    RefusedSettings refused { RefusedSettings::None };
    bool dayMarksLoaded { false };
    qk::Plist dayMarks;
};

SettingsState& state()
{
    static SettingsState settings;
    return settings;
}

qk::Plist strings(std::initializer_list<const char*> texts)
{
    qk::Plist array = qk::Plist::array();
    for (const char* text : texts)
        array.append(qk::Plist(text));
    return array;
}

qk::Plist repeated(const char* text, int count)
{
    qk::Plist array = qk::Plist::array();
    for (int i = 0; i < count; ++i)
        array.append(qk::Plist(text));
    return array;
}

qk::Plist numbers(std::initializer_list<int> values)
{
    qk::Plist array = qk::Plist::array();
    for (int value : values)
        array.append(qk::Plist(value));
    return array;
}

qk::Plist temperatureCurve()
{
    qk::Plist array = qk::Plist::array();
    for (int i = 1; i <= 24; ++i)
        array.append(qk::Plist(std::to_string(i)));
    return array;
}

bool isEmptyString(const qk::Plist& value)
{
    return value.type() == qk::Plist::Type::String && value.string().empty();
}
bool isEmptyArray(const qk::Plist& value)
{
    return value.type() == qk::Plist::Type::Array && value.size() == 0;
}

// When an entry that exists is still replaced by its default.
enum class Fill { No, WhenMissing, WhenMissingOrEmpty, WhenShorterThan2, WhenAtMost19 };

struct SettingDefault {
    const char* key;
    Fill fill;
    std::function<qk::Plist(bool zhHant)> firstStart;
    std::function<qk::Plist(bool zhHant)> filled; // the fill value where it differs from the first start
};

const std::vector<SettingDefault>& settingDefaults()
{
    auto constant = [](auto make) { return [make](bool) { return make(); }; };
    auto byLanguage = [](int hant, int other) { return [=](bool zhHant) { return qk::Plist(zhHant ? hant : other); }; };
    static const std::vector<SettingDefault> defaults {
        { "QKSettings_ZT", Fill::No, byLanguage(1, 0), nullptr },
        { "QKSettings_RLJRXSYX", Fill::No, byLanguage(1, 0), nullptr },
        { "QKSETTINGS_RLJRYX", Fill::WhenMissing, byLanguage(1, 0), byLanguage(2, 0) },
        { "QKSETTINGS_LSSZ", Fill::No, constant([] { return qk::Plist(7); }), nullptr },
        { "QKSETTINGS_ZSR", Fill::No, constant([] { return qk::Plist(0); }), nullptr },
        { "QKSETTINGS_HQTP", Fill::No, constant([] { return qk::Plist(0); }), nullptr },
        { "QKSETTINGS_NEWSZ", Fill::No, constant([] { return qk::Plist(0); }), nullptr },
        { "ShouXiala", Fill::WhenMissing, constant([] { return qk::Plist(0); }), nullptr },
        { "YuJingTime", Fill::WhenMissingOrEmpty, constant([] { return qk::Plist(""); }), nullptr },
        { "YuJingContents", Fill::WhenMissingOrEmpty, constant([] { return qk::Plist(""); }), nullptr },
        { "QKSETTINGS_FLAG", Fill::WhenMissing, constant([] { return qk::Plist("1"); }), nullptr },
        // No warning is stored until the morning check finds one; a stored position would open a
        // warning that was never announced.
        { "YuJingArray", Fill::WhenMissing, constant([] { return qk::Plist::array(); }), nullptr },
        { "QKSETTINGS_JRTXTIME", Fill::WhenMissingOrEmpty, constant([] { return qk::Plist("当天 上午 9:02"); }),
            nullptr },
        { "QKSettings_RLJRXS", Fill::No, constant([] { return numbers({ 0 }); }), nullptr },
        { "QKSettings_RLJRXSTQ", Fill::WhenMissing, constant([] { return numbers({ 0 }); }), nullptr },
        { "QKDIARY_RLSHBS", Fill::WhenMissingOrEmpty, constant([] { return numbers({ 0 }); }), nullptr },
        { "QKSETTINGS_WLBWXS", Fill::WhenMissingOrEmpty, constant([] { return qk::Plist("1"); }), nullptr },
        { "QKSETTINGS_MRBWSZ", Fill::WhenMissing, constant([] { return qk::Plist(1); }), nullptr },
        { "QKSETTINGS_TBHZRQXS", Fill::WhenMissing, constant([] { return qk::Plist(0); }), nullptr },
        { "QKSETTINGS_PWDGL", Fill::WhenShorterThan2, constant([] {
             return strings({ "0", "" });
         }),
            nullptr },
        { "QKSETTINGS_WJJGL", Fill::WhenMissing, constant([] {
             return strings({ "随记", "" });
         }),
            nullptr },
        { "QKSettings_JMFG", Fill::WhenMissing, constant([] {
             return strings({ "0", "梦幻绿.jpg", "", "0" });
         }),
            nullptr },
        { "QKSETTINGS_XX", Fill::WhenMissing, constant([] { return qk::Plist("0"); }), nullptr },
        { "QKSettings_CSXZ", Fill::WhenMissing, constant([] {
             return strings({ "0", "0", "101010100", "0", "0", "0", "0", "0", "0" });
         }),
            nullptr },
        { "QKSettings_CSDZ", Fill::WhenMissing, constant([] {
             return strings({ "北京", "1", "1", "1", "1", "1", "1", "1", "1" });
         }),
            nullptr },
        { "QKSettings_CSDZID", Fill::WhenMissing, constant([] {
             return strings({ "101010100", "1", "1", "1", "1", "1", "1", "1", "1" });
         }),
            nullptr },
        { "QKSettings_QXT", Fill::WhenAtMost19, constant(temperatureCurve), nullptr },
        { "QKSettings_Huancun", Fill::WhenMissing, constant([] { return repeated("", 46); }), nullptr },
        { "QKSettings_ZTColor", Fill::WhenMissing, constant([] { return qk::Plist(1); }), nullptr },
        { "QKSETTINGS_WEATHERLS", Fill::WhenMissing, constant([] { return qk::Plist(0); }), nullptr },
        { "QKSETTINGS_SYSTEMCal", Fill::WhenMissing, constant([] { return qk::Plist(0); }), nullptr },
    };
    return defaults;
}

bool needsFill(const qk::Plist& value, Fill fill)
{
    switch (fill) {
    case Fill::No:
        return false;
    case Fill::WhenMissing:
        return value.isNull();
    case Fill::WhenMissingOrEmpty:
        return value.isNull() || isEmptyString(value) || isEmptyArray(value);
    case Fill::WhenShorterThan2:
        return value.isNull() || (value.type() == qk::Plist::Type::Array && value.size() < 2);
    case Fill::WhenAtMost19:
        return value.isNull() || (value.type() == qk::Plist::Type::Array && value.size() <= 19);
    }
    return false;
}

bool firstLanguageIsZhHant()
{
    return qk::UserDefaults::standard().objectForKey("AppleLanguages").at(0).string() == "zh-Hant";
}

// A stored "1" for the background picture became "2" in a later version; the defaults key
// makes that happen once per installation.
void migrateAppearance(qk::Plist& settings)
{
    qk::Plist appearance = settings.get("QKSettings_JMFG");
    if (!appearance)
        return;
    auto& defaults = qk::UserDefaults::standard();
    if (appearance.at(1).integer() == 1) {
        if (defaults.stringForKey("jiemianflag").empty()) {
            appearance.replaceAt(1, qk::Plist("2"));
            defaults.setObject("jiemianflag", qk::Plist("1"));
        }
    } else {
        defaults.setObject("jiemianflag", qk::Plist("1"));
    }
}

std::string documentsFile(const std::string& name)
{
    if (qk::Sandbox::home().empty())
        return {};
    return qk::files::join(qk::Sandbox::documents(), name);
}

// The passcode pair ("1" or "0", the code) as an XML settings file that cannot be read whole still
// holds it: cut short or damaged after it. libxml2 recovers the elements before the damage. None
// when the pair is not there whole.
std::optional<qk::Plist> salvagedPasscode(const std::string& path)
{
    std::string bytes;
    if (!qk::files::read(path, bytes, qk::Plist::kMaxFileBytes) || bytes.empty())
        return std::nullopt;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr,
            XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!document)
        return std::nullopt;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
        xmlXPathNewContext(document.get()), xmlXPathFreeContext);
    if (!context)
        return std::nullopt;
    const std::string query
        = std::string("/plist/dict/key[. = '") + kPasscodeKey + "']/following-sibling::*[1][self::array]/*";
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(query.c_str()), context.get()), xmlXPathFreeObject);
    xmlNodeSet* items = found ? found->nodesetval : nullptr;
    if (!items || items->nodeNr < 2)
        return std::nullopt;
    qk::Plist pair = qk::Plist::array();
    for (int i = 0; i < 2; ++i) {
        xmlNode* item = items->nodeTab[i];
        if (xmlStrcmp(item->name, reinterpret_cast<const xmlChar*>("string")) != 0)
            return std::nullopt;
        xmlChar* text = xmlNodeGetContent(item);
        pair.append(qk::Plist(text ? reinterpret_cast<const char*>(text) : ""));
        xmlFree(text);
    }
    // A lock switched on without its code, or a switch that is neither, is no pair to keep.
    const std::string on = pair.at(0).string();
    if (!(on == "0" || (on == "1" && !pair.at(1).string().empty())))
        return std::nullopt;
    return pair;
}

qk::Plist loadSettings(RefusedSettings& refused)
{
    std::string path = documentsFile(kSettingsFile);
    if (path.empty())
        return {};
    // The file as the saves in flight leave it.
    qk::FileWrites::settle(path);
    bool zhHant = firstLanguageIsZhHant();
    qk::Plist settings;
    std::optional<qk::Plist> passcode;
    if (qk::files::exists(path)) {
        settings = qk::Plist::readFile(path);
        if (settings.type() != qk::Plist::Type::Dictionary) {
            // Moved aside before anything replaces it; the lock is not lost with the rest.
            settings = {};
            std::optional<std::string> kept = qk::files::keepAside(path);
            passcode = salvagedPasscode(kept.value_or(path));
            refused = passcode ? RefusedSettings::PasscodeKept : RefusedSettings::PasscodeLost;
        }
    }
    if (settings) {
        for (const auto& setting : settingDefaults()) {
            if (needsFill(settings.get(setting.key), setting.fill))
                settings.set(setting.key, setting.filled ? setting.filled(zhHant) : setting.firstStart(zhHant));
        }
        migrateAppearance(settings);
        return settings;
    }
    settings = qk::Plist::dictionary();
    for (const auto& setting : settingDefaults())
        settings.set(setting.key, setting.firstStart(zhHant));
    if (passcode)
        settings.set(kPasscodeKey, *passcode);
    // A lock kept is written at once: the next launch would find no file at all, and no lock.
    if (passcode && passcode->at(0).string() == "1" && !settings.writeFile(path, qk::Plist::Atomically::Yes))
        qk::NSLog("QKSettings.plist: 保存失败");
    return settings;
}

qk::Plist& loadedSettings(SettingsState& settings)
{
    if (!settings.settings)
        settings.settings = loadSettings(settings.refused);
    return settings.settings;
}

int integerSetting(const char* key)
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    return static_cast<int>(loadedSettings(settings).get(key).integer());
}

std::vector<std::string> regionKeysOf(const char* key)
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    std::vector<std::string> keys;
    for (const auto& index : loadedSettings(settings).get(key).items()) {
        auto i = index.integer();
        if (i >= 0 && i < static_cast<std::int64_t>(kRegionKeys.size()))
            keys.emplace_back(kRegionKeys[static_cast<size_t>(i)]);
    }
    return keys;
}

} // namespace

qk::Plist GetGlobalDictQKSettings()
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    return loadedSettings(settings);
}

namespace {

using Wait = qk::FileWrites::Wait;

// Both kinds of save go through the file's one queue of writes, and queue while they hold the
// dictionary, so that an older dictionary never lands after a newer one.
bool saveSettings(Wait wait)
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    std::string path = documentsFile(kSettingsFile);
    qk::Plist& dictionary = loadedSettings(settings);
    if (path.empty() || !dictionary)
        return false;
    std::string bytes = dictionary.serialize();
    if (bytes.empty()) {
        qk::logWarning("Property list: cannot write " + path);
        return false;
    }
    auto writes = qk::FileWrites::of(path);
    std::unique_lock held(writes->lock);
    const bool failedBefore = writes->failed;
    if (!writes->write(held, std::move(bytes), 0, wait))
        return !failedBefore;
    return !writes->failed;
}

} // namespace

bool SaveGlobalDictQKSettings()
{
    return saveSettings(Wait::Yes);
}

bool SaveGlobalDictQKSettingsSoon()
{
    return saveSettings(Wait::No);
}

std::unique_lock<std::mutex> LockGlobalDictQKSettings()
{
    return std::unique_lock(state().lock);
}

qk::Plist GetQKSettingsValue(const std::string& key)
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    return loadedSettings(settings).get(key).deepCopy();
}

void SetQKSettingsValue(const std::string& key, qk::Plist value)
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    qk::Plist& dictionary = loadedSettings(settings);
    if (dictionary)
        dictionary.set(key, std::move(value));
}

RefusedSettings TakeRefusedSettings()
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    loadedSettings(settings);
    return std::exchange(settings.refused, RefusedSettings::None);
}

std::string filePath(const std::string& name)
{
    return documentsFile(name);
}

int GetJTType()
{
    return integerSetting("QKSettings_ZT");
}
int Getxiala()
{
    return integerSetting("ShouXiala");
}
int GetFlag()
{
    return integerSetting("QKSETTINGS_FLAG");
}
int GetLSType()
{
    return integerSetting("QKSETTINGS_LSSZ");
}
int GetZSRType()
{
    return integerSetting("QKSETTINGS_ZSR");
}
int GetHQTPType()
{
    return integerSetting("QKSETTINGS_HQTP");
}
int GetNEWType()
{
    return integerSetting("QKSETTINGS_NEWSZ");
}

std::optional<int> FestivalRegionCode(std::string_view regionKey)
{
    static constexpr std::pair<std::string_view, int> kCodes[] { { "QKGJ_CN", 1 }, { "QKGJ_HK", 2 }, { "QKGJ_TW", 3 },
        { "QKGJ_XJP", 4 }, { "QKGJ_MLXY", 5 }, { "QKGJ_USA", 6 }, { "QKGJ_JND", 7 }, { "QKGJ_ENG", 8 },
        { "QKGJ_HG", 9 }, { "QKGJ_AM", 10 }, { "QKGJ_ADLY", 11 }, { "QKWorldFestval", 100 }, { "QKGJ_FJ", 101 },
        { "QKGJ_YSLJ", 102 } };
    for (const auto& [key, code] : kCodes) {
        if (key == regionKey)
            return code;
    }
    return std::nullopt;
}

std::string GetFirstGJJIAQI()
{
    int index = integerSetting("QKSettings_RLJRXSYX");
    if (index < 0 || index >= static_cast<int>(kHolidayKeys.size()))
        return "NONE";
    return std::string(kHolidayKeys[static_cast<size_t>(index)]);
}

std::string GetFirstGJ()
{
    int index = integerSetting("QKSETTINGS_RLJRYX");
    if (index < 1 || index > 12)
        return "QKGJ_CN";
    return std::string(kRegionKeys[static_cast<size_t>(index)]);
}

std::vector<std::string> GetShowJRGJS()
{
    return regionKeysOf("QKSettings_RLJRXS");
}
std::vector<std::string> GetShowJRGJSTQ()
{
    return regionKeysOf("QKSettings_RLJRXSTQ");
}

qk::Plist GetGlobalJRBS()
{
    auto& settings = state();
    std::lock_guard guard(settings.lock);
    if (settings.dayMarksLoaded)
        return settings.dayMarks;
    std::string path = documentsFile(kDayMarksFile);
    if (path.empty())
        return {};
    settings.dayMarks = qk::Plist::readStateFile(path, qk::Plist::Type::Dictionary);
    if (!settings.dayMarks)
        settings.dayMarks = qk::Plist::dictionary();
    settings.dayMarksLoaded = true;
    return settings.dayMarks;
}

// Written atomically: the marks are the user's own data, and a write cut short must leave the
// previous file rather than half of one.
bool SaveGlobalJRBS()
{
    qk::Plist marks = GetGlobalJRBS();
    std::string path = documentsFile(kDayMarksFile);
    if (!marks || path.empty())
        return false;
    std::lock_guard guard(state().lock);
    return marks.writeFile(path, qk::Plist::Atomically::Yes);
}

void ResetGlobalDictionaries()
{
    {
        auto& settings = state();
        std::lock_guard guard(settings.lock);
        settings.settings = {};
        settings.refused = RefusedSettings::None;
        settings.dayMarks = {};
        settings.dayMarksLoaded = false;
    }
    ClearCaption();
    ForgetJieRiDataBase();
}

} // namespace QKGlobal
