#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalRefusedSettings.h"

#include "engine/QKGlobalCaptions.h"
#include "platform/foundation/FileWrites.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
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

// A value of the pair is at most this long: the switch is one character and the code four.
constexpr std::size_t kMaxPairValueBytes = 16;

// Declarations come only from an internal subset, which a settings file never has: an entity
// declared there and used many times would cost time and memory out of all proportion to the
// file, so the parse stops at the first one and the subset left in the document refuses it.
void stopAtEntityDeclaration(
    void* context, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId, xmlChar* content)
{
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

bool isElement(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

const xmlNode* nextElement(const xmlNode* node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

// The element's text as it stands in the file, when it is only text and short: an entity
// reference or any other child gives none.
std::optional<std::string> shortText(const xmlNode* element)
{
    std::string text;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE || !child->content)
            return std::nullopt;
        std::size_t length = std::strlen(reinterpret_cast<const char*>(child->content));
        if (length > kMaxPairValueBytes - text.size())
            return std::nullopt;
        text.append(reinterpret_cast<const char*>(child->content), length);
    }
    return text;
}

bool isPadCode(const std::string& code)
{
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The passcode pair ("1" or "0", the code) as an XML settings file that cannot be read whole still
// holds it: cut short or damaged after it. libxml2 recovers the elements before the damage. None
// when the pair is not there whole, or is not one the pad can open: a lock whose code is not four
// digits (a code cut short, say) would shut the memos away for good.
std::optional<qk::Plist> salvagedPasscode(const std::string& path)
{
    std::string bytes;
    if (!qk::files::read(path, bytes, qk::Plist::kMaxFileBytes) || bytes.empty())
        return std::nullopt;
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!parser)
        return std::nullopt;
    parser->sax->entityDecl = stopAtEntityDeclaration;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlCtxtReadMemory(parser.get(), bytes.data(), int(bytes.size()), nullptr, nullptr,
            XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!document || (document->intSubset && document->intSubset->children))
        return std::nullopt;
    const xmlNode* top = xmlDocGetRootElement(document.get());
    const xmlNode* dict = isElement(top, "plist") ? nextElement(top->children) : nullptr;
    if (!isElement(dict, "dict"))
        return std::nullopt;
    const xmlNode* array = nullptr;
    for (const xmlNode* key = nextElement(dict->children); key; key = nextElement(key->next)) {
        if (isElement(key, "key") && shortText(key) == kPasscodeKey) {
            array = nextElement(key->next);
            break;
        }
    }
    if (!isElement(array, "array"))
        return std::nullopt;
    std::vector<std::string> values;
    for (const xmlNode* item = nextElement(array->children); item && values.size() < 2;
         item = nextElement(item->next)) {
        std::optional<std::string> value = isElement(item, "string") ? shortText(item) : std::nullopt;
        if (!value)
            return std::nullopt;
        values.push_back(std::move(*value));
    }
    if (values.size() < 2)
        return std::nullopt;
    // A lock kept needs a code the pad can type; a lock that was off may have had none yet.
    const std::string& on = values[0];
    const std::string& code = values[1];
    if (!((on == "1" && isPadCode(code)) || (on == "0" && (code.empty() || isPadCode(code)))))
        return std::nullopt;
    return qk::Plist::array({ qk::Plist(on), qk::Plist(code) });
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
