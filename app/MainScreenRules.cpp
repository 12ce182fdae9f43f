#include "app/MainScreenRules.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/FileWrites.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <array>
#include <utility>

namespace MainScreenRules {

namespace {

constexpr const char* kSettingsFile = "QKSettings.plist";

// Slot of QKSettings_Huancun that the server's configuration text fills; the array's length.
constexpr std::size_t kServerSlot = 22;
constexpr std::size_t kCacheLength = 46;

// The configuration text as the cache array keeps it: a string as it is, a number in its JSON
// form. Anything else would break the array of strings its readers expect (and a null could
// not be written to the settings file at all), so it is not stored.
std::optional<std::string> cacheText(const qk::Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
    return std::nullopt;
}

std::optional<std::int64_t> integerValue(const qk::Json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return static_cast<std::int64_t>(value.get<double>());
    if (value.is_string())
        return qk::Plist(value.get<std::string>()).integer();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    return std::nullopt;
}

void storeServerText(const std::string& text)
{
    qk::Plist cache = QKGlobal::GetQKSettingsValue("QKSettings_Huancun");
    if (cache.type() != qk::Plist::Type::Array)
        cache = qk::Plist::array();
    // A shortened array would have no slot to replace; it gets its full length back.
    while (cache.size() < kCacheLength)
        cache.append(qk::Plist(""));
    cache.replaceAt(kServerSlot, qk::Plist(text));
    QKGlobal::SetQKSettingsValue("QKSettings_Huancun", cache);
}

} // namespace

std::optional<qk::Json> applyServerParameters(std::string_view body)
{
    std::optional<qk::Json> kaiping;
    if (auto parsed = qk::parseJson(body, "canshu.txt"); parsed && parsed->is_object()) {
        auto found = parsed->find("kaiping");
        if (found != parsed->end() && found->is_object())
            kaiping = *found;
    }
    std::string logged = "(null)";
    if (kaiping) {
        if (auto canshu = kaiping->find("canshu"); canshu != kaiping->end()) {
            logged = canshu->is_string() ? canshu->get<std::string>() : canshu->dump();
            if (auto text = cacheText(*canshu))
                storeServerText(*text);
        }
        if (auto banner = kaiping->find("bannercanshu"); banner != kaiping->end())
            if (auto value = integerValue(*banner))
                QKGlobal::SetQKSettingsValue("ShouXiala", qk::Plist(*value));
    }
    qk::NSLog("canshu==" + logged);
    QKGlobal::SaveGlobalDictQKSettings();
    return kaiping;
}

RatingStep countLaunchForRating()
{
    int counter = QKGlobal::GetFlag();
    if (counter > kRatingCounterDone)
        return RatingStep::Finished;
    storeRatingCounter(counter + 1);
    return counter != 1 && counter % 4 == 1 ? RatingStep::Prompt : RatingStep::Counted;
}

void storeRatingCounter(int value)
{
    qk::Plist text(std::to_string(value));
    // Every later write of the whole dictionary (a late parameter answer, a settings page) writes
    // the settings in memory: they hold the step too, or such a write would take it back.
    QKGlobal::SetQKSettingsValue("QKSETTINGS_FLAG", text);
    std::string path = QKGlobal::filePath(kSettingsFile);
    if (!path.empty())
        qk::FileWrites::settle(path); // a save of the whole dictionary still on its way lands first
    if (!path.empty() && qk::files::exists(path)) {
        qk::Plist stored = qk::Plist::readFile(path);
        if (stored.type() == qk::Plist::Type::Dictionary) {
            stored.set("QKSETTINGS_FLAG", text);
            if (!stored.writeFile(path, qk::Plist::Atomically::Yes))
                qk::NSLog("QKSettings.plist: 保存失败");
        }
    }
}

EntryChanges appearanceRule(const EntryInputs& inputs)
{
    EntryChanges changes;
    bool visitedToday = inputs.jinPin == inputs.today;
    if (inputs.jinPin.empty()) {
        changes.storeToday = true;
    } else if (visitedToday && qk::Plist(inputs.flag).integer() == 1) {
        changes.nativeViewHidden = true;
        changes.redDotHidden = true;
    } else if (inputs.appleAdID != 0) {
        changes.nativeViewHidden = false;
        changes.redDotHidden = false;
    } else {
        changes.nativeViewHidden = true;
        if (visitedToday)
            changes.redDotHidden = true;
        else
            changes.entryHidden = true;
    }
    if (inputs.zheji) {
        // The entry's red dot goes with it.
        changes.nativeViewHidden = true;
        changes.redDotHidden = true;
        changes.entryHidden = true;
    }
    return changes;
}

} // namespace MainScreenRules
