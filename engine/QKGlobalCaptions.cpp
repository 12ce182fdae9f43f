#include "engine/QKGlobalCaptions.h"

#include "engine/ReferenceData.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/ShownText.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>

namespace QKGlobal {

namespace {

enum class Script { Current, Simplified };

// One loaded list: `loaded` stays set after a failed load too, so a missing resource costs one
// log line rather than one per lookup.
struct CachedList {
    bool loaded { false };
    qk::Plist dictionary;
};

enum DescriptionList {
    JieRiDesc,
    JieRi,
    Shu,
    Niu,
    Hu,
    Tu,
    Long,
    She,
    Ma,
    Yang,
    Hou,
    Ji,
    Gou,
    Zhu,
    JiaRi,
    XingXiu,
    DescriptionListCount
};

constexpr std::array<const char*, DescriptionListCount> kDescriptionNames { "jrdesc", "jieri", "shu", "niu", "hu", "tu",
    "long", "she", "ma", "yang", "hou", "ji", "gou", "Zhu", "jiari", "28xingxiu" };

struct CaptionState {
    std::mutex lock;
    CachedList caption;
    CachedList simplifiedCaption;
    std::array<CachedList, DescriptionListCount> descriptions;
    // text → key of each caption list, built on the first reverse lookup
    std::optional<std::unordered_map<std::string, std::string>> reverseCaption;
    std::optional<std::unordered_map<std::string, std::string>> reverseSimplified;
    // Festival names hold both scripts and survive ClearCaption.
    qk::Plist festivalNames;
    std::map<std::string, std::string> festivalSimplifiedByTraditional;
    bool festivalNamesLoaded { false };
};

CaptionState& state()
{
    static CaptionState captions;
    return captions;
}

std::atomic<std::uint64_t> generation { 0 };

std::string resourceName(const std::string& name, Script script)
{
    return script == Script::Current && GetJTType() == 1 ? name + "FT" : name;
}

const qk::Plist& load(CachedList& cache, const std::string& name, Script script)
{
    if (cache.loaded)
        return cache.dictionary;
    cache.loaded = true;
    std::string resource = resourceName(name, script);
    std::string path = qk::Sandbox::pathForResource(resource, "plist");
    if (path.empty()) {
        qk::logWarning("resource " + resource + ".plist is missing");
        return cache.dictionary;
    }
    qk::Plist list = qk::Plist::readFile(path);
    if (list.type() == qk::Plist::Type::Dictionary)
        cache.dictionary = list;
    else if (list)
        qk::logWarning("resource " + resource + ".plist is not a dictionary");
    return cache.dictionary;
}

std::unordered_map<std::string, std::string> reverseOf(const qk::Plist& list)
{
    std::unordered_map<std::string, std::string> keyByText;
    // The first key wins where two captions share a text, so the answer does not depend on
    // how a hash table happens to order them.
    for (const auto& [key, text] : list.entries())
        keyByText.emplace(text.string(), key);
    return keyByText;
}

std::string withoutTrailingBlank(const std::string& value)
{
    return !value.empty() && value.back() == ' ' ? value.substr(0, value.size() - 1) : value;
}

void loadFestivalNames(CaptionState& captions)
{
    if (captions.festivalNamesLoaded)
        return;
    Rows rows = SelectDataBySql("select jieRiTitle,jieRiTitleFT from jieRiNameTable;", 2);
    captions.festivalNames = qk::Plist::dictionary();
    captions.festivalSimplifiedByTraditional.clear();
    for (const auto& row : rows) {
        captions.festivalNames.set(row[0], qk::Plist(row[1]));
        captions.festivalSimplifiedByTraditional[row[1]] = row[0];
    }
    // An unreadable database is tried again on the next call rather than remembered as empty.
    captions.festivalNamesLoaded = !rows.empty();
}

qk::Plist description(DescriptionList which)
{
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    return load(captions.descriptions[which], kDescriptionNames[which], Script::Current);
}

} // namespace

qk::Plist GetGlobalDictJTCaption()
{
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    return load(captions.caption, "JTCaption", Script::Current);
}

qk::Plist GetGlobalDictJTCaptionAgain()
{
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    return load(captions.simplifiedCaption, "JTCaption", Script::Simplified);
}

std::string GetCaptionByKey(const std::string& key)
{
    if (key.empty())
        return {};
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    return load(captions.caption, "JTCaption", Script::Current).get(key).string();
}

std::string GetCaptionByValue(const std::string& value)
{
    if (value.empty())
        return {};
    std::string text = withoutTrailingBlank(value);
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    if (!captions.reverseCaption)
        captions.reverseCaption = reverseOf(load(captions.caption, "JTCaption", Script::Current));
    if (auto found = captions.reverseCaption->find(text); found != captions.reverseCaption->end())
        return found->second;
    if (!captions.reverseSimplified)
        captions.reverseSimplified = reverseOf(load(captions.simplifiedCaption, "JTCaption", Script::Simplified));
    if (auto found = captions.reverseSimplified->find(text); found != captions.reverseSimplified->end())
        return found->second;
    return {};
}

const CaptionSource& ApplicationCaptions()
{
    static const CaptionSource source { GetCaptionByKey, GetCaptionByValue };
    return source;
}

CaptionLists::CaptionLists(qk::Plist current, qk::Plist simplified)
    : m_current(std::move(current))
    , m_simplified(std::move(simplified))
    , m_reverseCurrent(reverseOf(m_current))
    , m_reverseSimplified(reverseOf(m_simplified))
{
}

std::string CaptionLists::byKey(const std::string& key) const
{
    return key.empty() ? std::string() : m_current.get(key).string();
}

std::string CaptionLists::byValue(const std::string& value) const
{
    std::string text = withoutTrailingBlank(value);
    if (text.empty())
        return {};
    for (const auto* reverse : { &m_reverseCurrent, &m_reverseSimplified }) {
        if (auto found = reverse->find(text); found != reverse->end())
            return found->second;
    }
    return {};
}

CaptionSource CaptionLists::source() const
{
    return { [this](const std::string& key) { return byKey(key); },
        [this](const std::string& value) { return byValue(value); } };
}

qk::Plist GEtGlobalJieRiDataBase()
{
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    loadFestivalNames(captions);
    return captions.festivalNames;
}

std::optional<std::string> GEtGlobalJieRiJianTiName(const std::string& traditionalName)
{
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    loadFestivalNames(captions);
    auto found = captions.festivalSimplifiedByTraditional.find(traditionalName);
    if (found == captions.festivalSimplifiedByTraditional.end())
        return std::nullopt;
    return found->second;
}

void ForgetJieRiDataBase()
{
    auto& captions = state();
    std::lock_guard guard(captions.lock);
    captions.festivalNames = {};
    captions.festivalSimplifiedByTraditional.clear();
    captions.festivalNamesLoaded = false;
}

void ClearCaption()
{
    auto& captions = state();
    {
        std::lock_guard guard(captions.lock);
        captions.caption = {};
        captions.simplifiedCaption = {};
        captions.descriptions = {};
        captions.reverseCaption.reset();
        captions.reverseSimplified.reset();
    }
    generation.fetch_add(1);
    // Texts converted on their way to the screen follow the script now set.
    qk::shownTextChanged();
}

std::uint64_t CaptionGeneration()
{
    return generation.load();
}

qk::Plist GetJieRiDescaption()
{
    return description(JieRiDesc);
}
qk::Plist GetJieDescaption()
{
    return description(JieRi);
}
qk::Plist GetShuDescaption()
{
    return description(Shu);
}
qk::Plist GetNiuDescaption()
{
    return description(Niu);
}
qk::Plist GetHuDescaption()
{
    return description(Hu);
}
qk::Plist GetTuDescaption()
{
    return description(Tu);
}
qk::Plist GetLongDescaption()
{
    return description(Long);
}
qk::Plist GetSheDescaption()
{
    return description(She);
}
qk::Plist GetMaDescaption()
{
    return description(Ma);
}
qk::Plist GetYangDescaption()
{
    return description(Yang);
}
qk::Plist GetHouDescaption()
{
    return description(Hou);
}
qk::Plist GetJiDescaption()
{
    return description(Ji);
}
qk::Plist GetGouDescaption()
{
    return description(Gou);
}
qk::Plist GetZhuDescaption()
{
    return description(Zhu);
}
qk::Plist GetJiaRiList()
{
    return description(JiaRi);
}
qk::Plist GetXingXiuList()
{
    return description(XingXiu);
}

} // namespace QKGlobal
