#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The recipe store and the favourites store as the recipe pages list them: one section per day
// key, one row per recipe that can be shown and opened.
namespace RecipeDays {

// The day's recipes that have both a "Title" and a "Url": a record without them can be neither
// shown nor opened nor kept as a favourite, so the lists skip it.
std::vector<qk::Plist> recipesOf(const qk::Plist& store, const std::string& key);
// The keys "yyyyMMdd" of real days that hold at least one such recipe, in ascending numeric order.
std::vector<std::string> sortedKeys(const qk::Plist& store);

// A store as a list: its days in order, each with its recipes that can be shown.
class List {
public:
    void read(const qk::Plist& store);
    const std::vector<std::string>& keys() const { return m_keys; }
    int numberOfRows(int section) const;
    // The row's recipe; none outside the list.
    const qk::Plist* recipe(int section, int row) const;

private:
    std::vector<std::string> m_keys;
    std::vector<std::vector<qk::Plist>> m_recipes;
};

// A day's header text, "  yyyy年MM月dd日" from the key's characters as they stand.
std::string headerText(const std::string& key);

// A heart's hidden title, "%d&*&%d" of section and row, and back; none for any other text.
std::string heartTitle(int section, int row);
std::optional<std::pair<int, int>> sectionAndRow(const std::string& title);

} // namespace RecipeDays
