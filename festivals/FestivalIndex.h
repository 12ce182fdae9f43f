#pragma once

#include "platform/foundation/PropertyList.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// What the festival and term index and the festival name search list, without any view.
namespace FestivalIndex {

// The regions of the festival tab, in row order; the holiday tab lists the first ten.
extern const std::vector<std::string> kFestivalRegions;
std::vector<std::string> holidayRegions();
// The solar-term tab: the three general entries, then the 24 terms from the beginning of spring.
extern const std::vector<std::string> kJieqiKeys;

// Text order that ignores case, as the index and search sort their keys; equal texts keep a
// plain order so that "A" stands before "a".
bool lessIgnoringCase(const std::string& a, const std::string& b);
std::vector<std::string> sortedKeys(const qk::Plist& descriptions);

// Today-in-history ("lishi") and joke ("XIAOHUA") keys are no glossary entries.
bool isHistoryOrJokeKey(const std::string& key);

// The glossary tab: description keys grouped by their first character (case kept).
struct Glossary {
    std::vector<std::string> letters; // sorted
    std::map<std::string, std::vector<std::string>> groups;
    // Every group's keys, group after group.
    std::vector<std::string> flattened() const;
};
Glossary glossaryOf(const qk::Plist& descriptions);

// The festival name search.
struct NameTables {
    // Description key → display name (element 0 of its record), keys in sorted order.
    std::vector<std::pair<std::string, std::string>> festivalNames;
    // Legacy record key → its text ("title" or "title [content]").
    std::vector<std::pair<std::string, std::string>> recordTexts;
};
// `withoutHistoryAndJokes` leaves out the history and joke keys (and reads no legacy records).
NameTables nameTables(const qk::Plist& descriptions, bool withoutHistoryAndJokes);
// The legacy records: the values of recordmrg.plist (distinct, sorted) that record.plist holds.
std::vector<std::pair<std::string, std::string>> legacyRecordTexts(
    const qk::Plist& recordMerge, const qk::Plist& records);
// The texts holding `term` (ignoring case): record texts first unless festival names only.
std::vector<std::string> search(const NameTables& tables, const std::string& term, bool festivalNamesOnly);

// The second key search: keys whose caption holds the text, or whose first characters (as many
// as the caption has) do, ignoring case and blanks; an empty text searches for "####". Sorted.
struct KeySearch {
    std::vector<std::string> keys;
    bool showsNoResult = false; // nothing found for a text that was given
};
KeySearch searchKeys(const std::vector<std::string>& allKeys, const std::string& text,
    const std::function<std::string(const std::string&)>& captionOf);

} // namespace FestivalIndex
