#pragma once

#include <optional>
#include <string>
#include <string_view>

// The current weather city: the id the user chose, the id the weather services know it by, and
// its row of the reference table Weather (its name and where its weather comes from).
struct WeatherCityRow {
    std::string name; // what the pages show; the cache and the air-quality file are matched on it
    std::string fileName; // the city's file on the content server, without ".txt"
    std::string sourceFlag; // "1" or "0": the content server's file; anything else: the weather service

    bool fromContentServer() const { return sourceFlag == "1" || sourceFlag == "0"; }
};

class WeatherCity {
public:
    // The weather service's key.
    static constexpr const char* apiKey = "MRQWPLNHKB";

    // Index 2 of QKSettings_CSXZ.
    static std::string storedWeatherId();
    // A stored "1" stands for 101010100, and five county ids are known by a neighbour's id.
    static std::string usedWeatherId(std::string_view stored);
    // The row of the used id; none when the table has no row for it.
    static std::optional<WeatherCityRow> row(const std::string& usedId);

    // Where the weather of the city comes from: the content server's file for the cities the
    // table marks, the weather service for every other city (also one without a row).
    static std::string requestURL(const std::optional<WeatherCityRow>& row, const std::string& usedId);
};
