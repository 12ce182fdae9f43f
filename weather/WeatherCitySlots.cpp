#include "weather/WeatherCitySlots.h"

#include "engine/QKGlobalSettings.h"

#include <algorithm>

namespace {
constexpr const char* kNames = "QKSettings_CSDZ";
constexpr const char* kIds = "QKSettings_CSDZID";
constexpr const char* kCurrent = "QKSettings_CSXZ";
constexpr const char* kEmpty = "1";
} // namespace

WeatherCitySlots::WeatherCitySlots()
    : WeatherCitySlots(QKGlobal::GetGlobalDictQKSettings())
{
}

WeatherCitySlots::WeatherCitySlots(qk::Plist settings)
    : m_settings(std::move(settings))
{
}

qk::Plist WeatherCitySlots::array(const char* key) const
{
    qk::Plist value = m_settings ? m_settings.get(key) : qk::Plist();
    return value.type() == qk::Plist::Type::Array ? value : qk::Plist();
}

qk::Plist WeatherCitySlots::writableArray(const char* key)
{
    if (!m_settings)
        return {};
    qk::Plist value = array(key);
    if (!value) {
        value = qk::Plist::array();
        m_settings.set(key, value);
    }
    return value;
}

std::string WeatherCitySlots::text(const char* key, int slot) const
{
    qk::Plist values = array(key);
    if (!values || slot < 0 || slot >= int(values.size()))
        return kEmpty;
    return values.at(slot).string();
}

void WeatherCitySlots::put(const char* key, int slot, const std::string& value)
{
    // The morning warning check reads the current city on a worker.
    auto lock = QKGlobal::LockGlobalDictQKSettings();
    qk::Plist values = writableArray(key);
    if (!values || slot < 0)
        return;
    // A damaged file may hold a short array: the slots it lacks are empty.
    int size = std::max(kSlots, slot + 1);
    while (int(values.size()) < size)
        values.append(key == std::string(kCurrent) ? "0" : kEmpty);
    values.replaceAt(slot, value);
}

std::string WeatherCitySlots::name(int slot) const
{
    return text(kNames, slot);
}

std::string WeatherCitySlots::cityId(int slot) const
{
    return text(kIds, slot);
}

bool WeatherCitySlots::isFilled(int slot) const
{
    return qk::Plist(cityId(slot)).integer() != 1;
}

std::vector<std::string> WeatherCitySlots::tileNames() const
{
    std::vector<std::string> names;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (isFilled(slot))
            names.push_back(name(slot));
    }
    return names;
}

std::vector<std::string> WeatherCitySlots::tileIds() const
{
    std::vector<std::string> ids;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (isFilled(slot))
            ids.push_back(cityId(slot));
    }
    return ids;
}

std::optional<int> WeatherCitySlots::slotOfTile(int index) const
{
    int count = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (isFilled(slot) && ++count == index + 1)
            return slot;
    }
    return std::nullopt;
}

bool WeatherCitySlots::containsId(const std::string& id) const
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (text(kIds, slot) == id)
            return true;
    }
    return false;
}

std::optional<int> WeatherCitySlots::firstEmptySlot() const
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!isFilled(slot))
            return slot;
    }
    return std::nullopt;
}

void WeatherCitySlots::chengshixuanz(const std::string& value)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (qk::Plist(name(slot)).integer() == 1) {
            put(kNames, slot, value);
            return;
        }
    }
}

void WeatherCitySlots::chengshixuanzid(const std::string& value)
{
    if (auto slot = firstEmptySlot())
        put(kIds, *slot, value);
}

void WeatherCitySlots::removeSlot(int slot)
{
    put(kNames, slot, kEmpty);
    put(kIds, slot, kEmpty);
}

void WeatherCitySlots::arrangeFilled(const std::vector<std::string>& idsInTileOrder)
{
    std::vector<int> filled;
    std::vector<std::pair<std::string, std::string>> cities; // id, name
    for (int slot = 0; slot < kSlots; ++slot) {
        if (isFilled(slot)) {
            filled.push_back(slot);
            cities.emplace_back(cityId(slot), name(slot));
        }
    }
    std::vector<std::pair<std::string, std::string>> arranged;
    for (const auto& id : idsInTileOrder) {
        auto found = std::find_if(cities.begin(), cities.end(), [&](const auto& city) { return city.first == id; });
        if (found == cities.end())
            continue;
        arranged.push_back(*found);
        cities.erase(found);
    }
    arranged.insert(arranged.end(), cities.begin(), cities.end());
    for (std::size_t k = 0; k < filled.size(); ++k) {
        put(kIds, filled[k], arranged[k].first);
        put(kNames, filled[k], arranged[k].second);
    }
}

void WeatherCitySlots::makeCurrent(int slot)
{
    makeCurrentId(cityId(slot));
}

void WeatherCitySlots::makeCurrentId(const std::string& id)
{
    put(kCurrent, 2, id);
    put(kCurrent, 8, "0");
    auto lock = QKGlobal::LockGlobalDictQKSettings();
    if (m_settings)
        m_settings.set("YuJingContents", "");
}

std::string WeatherCitySlots::currentId() const
{
    qk::Plist values = m_settings ? m_settings.get(kCurrent) : qk::Plist();
    return values.at(2).string();
}

bool WeatherCitySlots::save()
{
    return QKGlobal::SaveGlobalDictQKSettings();
}
