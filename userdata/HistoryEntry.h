#pragma once

#include <cstdint>
#include <string>

// One entry of history of today, as the year's history file and table HistoryDataBase hold it.
struct HistoryEntry {
    std::int64_t ID = 0;
    std::string dataTime; // "MMdd"
    std::string title;
    std::string content;
    std::string URL; // the entry's web page on the content server
    std::string ImageTitle; // the entry's picture
    std::int64_t importantSign = 0; // entries with more weight come first
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};
