/*
 * Sorts people into lettered sections once, then serves searches and ticks from positions in
 * m_people instead of copies of the people. m_allNames stays as the constructor built it, while
 * m_names and m_keys hold the current search result. Lookups by section and row go through
 * shownSection, so they follow what is displayed, and ticks are stored as people positions that
 * survive a new search.
 */
#include "festivals/RecipientList.h"

#include "platform/device/DeviceFiles.h"
#include "platform/device/PeopleIndex.h"

#include <algorithm>

RecipientList::RecipientList(std::vector<qk::Person> people)
    : m_people(std::move(people))
{
    // People are added in index order, so each section keeps the order of the given list.
    for (std::size_t i = 0; i < m_people.size(); ++i)
        m_allNames[sectionKeyFor(m_people[i])].push_back(i);
    resetSearch();
}

std::string RecipientList::sectionKeyFor(const qk::Person& person)
{
    return qk::PeopleIndex::sectionTitle(person);
}

void RecipientList::resetSearch()
{
    m_names = m_allNames;
    m_keys.clear();
    for (const auto& [key, members] : m_allNames)
        m_keys.push_back(key);
    std::sort(m_keys.begin(), m_keys.end());
}

void RecipientList::handleSearchForTerm(const std::string& term)
{
    // Each search starts from the full list, so shortening "anna" to "an" brings back people the
    // longer term had removed. An empty term is found in every name and keeps everyone.
    resetSearch();
    std::string wanted = qk::asciiLowered(term);
    std::vector<std::string> kept;
    for (const auto& key : m_keys) {
        auto& members = m_names[key];
        std::erase_if(members, [&](std::size_t i) {
            const std::string name = m_people[i].compositeName().str();
            return !name.empty() && qk::asciiLowered(name).find(wanted) == std::string::npos;
        });
        if (!members.empty())
            kept.push_back(key);
    }
    // Replaced only after the loop, which is still walking the old keys. Emptied sections remain
    // in m_names; leaving their keys out is what hides them.
    m_keys = std::move(kept);
}

// The pointer leads into m_names, so use it before the next search or reset replaces the lists.
const std::vector<std::size_t>* RecipientList::shownSection(std::size_t section) const
{
    if (section >= m_keys.size())
        return nullptr;
    auto found = m_names.find(m_keys[section]);
    return found == m_names.end() ? nullptr : &found->second;
}

const qk::Person* RecipientList::personAt(std::size_t section, std::size_t row) const
{
    auto* members = shownSection(section);
    return members && row < members->size() ? &m_people[(*members)[row]] : nullptr;
}

bool RecipientList::isTicked(std::size_t section, std::size_t row) const
{
    auto* members = shownSection(section);
    return members && row < members->size()
        && std::find(m_ticked.begin(), m_ticked.end(), (*members)[row]) != m_ticked.end();
}

bool RecipientList::toggleTick(std::size_t section, std::size_t row)
{
    auto* members = shownSection(section);
    if (!members || row >= members->size())
        return false;
    // The row is turned into a position in m_people before it is stored, as the same row may show
    // someone else after a search.
    std::size_t person = (*members)[row];
    if (auto found = std::find(m_ticked.begin(), m_ticked.end(), person); found != m_ticked.end())
        m_ticked.erase(found);
    else
        m_ticked.push_back(person);
    return true;
}

std::vector<std::string> RecipientList::recipients() const
{
    std::vector<std::string> numbers;
    // Ticked people hidden by the current search are included. With positions 4 and 1 ticked in
    // that order and no number for 1, the result holds just the first number of 4.
    for (std::size_t person : m_ticked) {
        if (!m_people[person].phoneNumbers.empty())
            numbers.push_back(m_people[person].phoneNumbers.front().number);
    }
    return numbers;
}
