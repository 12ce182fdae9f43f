#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <vector>

// The user's nine weather-city slots in the settings dictionary: names in QKSettings_CSDZ, weather
// ids in QKSettings_CSDZID ("1" marks an empty slot, so filled and empty slots may alternate), and
// the current city at index 2 of QKSettings_CSXZ. The city grid shows the filled slots in slot
// order; a tile's index counts filled slots only. Changes stay in memory until save().
class WeatherCitySlots {
public:
    static constexpr int kSlots = 9;
    static constexpr const char* kDefaultId = "101010100";

    // Over the process's settings dictionary.
    WeatherCitySlots();
    // Over any dictionary (tests).
    explicit WeatherCitySlots(qk::Plist settings);

    std::string name(int slot) const;
    std::string cityId(int slot) const;
    // A slot is empty when the integer value of its id text is 1.
    bool isFilled(int slot) const;

    // Names of the filled slots in slot order: the grid's tiles.
    std::vector<std::string> tileNames() const;
    std::vector<std::string> tileIds() const;
    // The slot shown by the tile at `index`: the slot at which the count of filled slots reaches
    // index + 1; none past the last filled slot.
    std::optional<int> slotOfTile(int index) const;

    bool containsId(const std::string& cityId) const;
    std::optional<int> firstEmptySlot() const;
    // Writes into the first empty slot of the names, or of the ids; nothing when none is empty.
    void chengshixuanz(const std::string& name);
    void chengshixuanzid(const std::string& cityId);

    // Empties the slot in both arrays.
    void removeSlot(int slot);
    // Rearranges the filled slots, keeping which slots are filled, so that their ids read in the
    // given order (the tiles' order after a drag). Ids not among the filled slots are ignored.
    void arrangeFilled(const std::vector<std::string>& idsInTileOrder);

    // Makes the slot's city current: index 2 of QKSettings_CSXZ, index 8 "0", YuJingContents
    // emptied.
    void makeCurrent(int slot);
    void makeCurrentId(const std::string& cityId);
    std::string currentId() const;

    // Writes the whole settings dictionary to Documents/QKSettings.plist.
    static bool save();

private:
    qk::Plist array(const char* key) const;
    qk::Plist writableArray(const char* key);
    std::string text(const char* key, int slot) const;
    void put(const char* key, int slot, const std::string& value);

    qk::Plist m_settings;
};
