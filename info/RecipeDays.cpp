#include "info/RecipeDays.h"

#include "info/DayListWeeks.h"

#include <algorithm>
#include <charconv>

namespace RecipeDays {

std::vector<qk::Plist> recipesOf(const qk::Plist& store, const std::string& key)
{
    std::vector<qk::Plist> recipes;
    qk::Plist day = store.get(key);
    for (const auto& record : day.items()) {
        if (record.type() == qk::Plist::Type::Dictionary && !record.get("Title").string().empty()
            && !record.get("Url").string().empty())
            recipes.push_back(record);
    }
    return recipes;
}

std::vector<std::string> sortedKeys(const qk::Plist& store)
{
    std::vector<std::string> keys;
    for (const auto& key : store.keys()) {
        if (DayListWeeks::dateOfKey(key) && !recipesOf(store, key).empty())
            keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return *DayListWeeks::keyNumber(a) < *DayListWeeks::keyNumber(b);
    });
    return keys;
}

void List::read(const qk::Plist& store)
{
    m_keys = sortedKeys(store);
    m_recipes.clear();
    for (const auto& key : m_keys)
        m_recipes.push_back(recipesOf(store, key));
}

int List::numberOfRows(int section) const
{
    return section >= 0 && section < int(m_recipes.size()) ? int(m_recipes[std::size_t(section)].size()) : 0;
}

const qk::Plist* List::recipe(int section, int row) const
{
    if (row < 0 || row >= numberOfRows(section))
        return nullptr;
    return &m_recipes[std::size_t(section)][std::size_t(row)];
}

std::string headerText(const std::string& key)
{
    if (key.size() != 8)
        return "  " + key;
    return "  " + key.substr(0, 4) + "年" + key.substr(4, 2) + "月" + key.substr(6, 2) + "日";
}

std::string heartTitle(int section, int row)
{
    return std::to_string(section) + "&*&" + std::to_string(row);
}

std::optional<std::pair<int, int>> sectionAndRow(const std::string& title)
{
    auto mark = title.find("&*&");
    if (mark == std::string::npos)
        return std::nullopt;
    auto number = [](std::string_view text) -> std::optional<int> {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0)
            return std::nullopt;
        return value;
    };
    auto section = number(std::string_view(title).substr(0, mark));
    auto row = number(std::string_view(title).substr(mark + 3));
    if (!section || !row)
        return std::nullopt;
    return std::pair { *section, *row };
}

} // namespace RecipeDays
