#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the memos of a month show in the month grid's day texts, decided from the day's first
// entry: its title over the festival text, and a mark for the day.
namespace MemoMonthMarks {

// One thing a day holds: a memo row or an imported calendar entry. Its texts are the row's, which
// outlive the entry.
struct Entry {
    int kind = 0; // memo_type; imported: 0 event, 2 birthday
    std::string_view title;
    std::string_view content;
};

// Which titles may enter the day texts (the settings' QKDIARY_RLSHBS).
struct Shown {
    bool important = true; // kinds above 0
    bool ordinary = false; // kind 0 (and imported events)
};

// Writes the titles into `texts` (index day − 1, each ending in its kind marker) and returns the
// day marks: day → 1 when the day's first entry is of an important kind, else 0.
std::map<int, int> apply(
    std::vector<std::string>& texts, const std::map<int, std::vector<Entry>>& entriesByDay, Shown shown);
// The same from each day's first entry alone (index day − 1; null where the day holds none), which
// is all that decides.
std::map<int, int> apply(std::vector<std::string>& texts, std::span<const Entry* const> firstOfDay, Shown shown);

} // namespace MemoMonthMarks
