#pragma once

#include "platform/device/AddressBook.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The contacts of the recipients page: in sections "#" and "A" to "Z", narrowed by a search, with
// the people the user ticked. Ticks belong to people, not to places in the list, so a search that
// moves or hides rows never hands a greeting to someone else.
class RecipientList {
public:
    // `people` in the address book's order by last name.
    explicit RecipientList(std::vector<qk::Person> people = {});

    // The section a person goes to, the one the people picker files him under: the letter his
    // keyed name (his last name, else his name as shown) begins with, a Han name by its surname's
    // pinyin (阿强 under "A", 张伟 and 曾巩 under "Z"); "#" for a name that begins with neither.
    static std::string sectionKeyFor(const qk::Person& person);

    // Every section with its people (positions in people()), empty sections dropped.
    const std::map<std::string, std::vector<std::size_t>>& allNames() const { return m_allNames; }
    // The sections as shown, and their keys sorted by plain text order ("#" before "A").
    const std::map<std::string, std::vector<std::size_t>>& names() const { return m_names; }
    const std::vector<std::string>& keys() const { return m_keys; }

    // Shows every section again.
    void resetSearch();
    // Keeps the people whose composite name holds the term, letters in any case; a person
    // without a composite name always stays. Sections left empty are hidden.
    void handleSearchForTerm(const std::string& term);

    // The person shown at (section, row); null when no one is shown there.
    const qk::Person* personAt(std::size_t section, std::size_t row) const;
    bool isTicked(std::size_t section, std::size_t row) const;
    // Ticks or unticks the person shown there; false when no one is.
    bool toggleTick(std::size_t section, std::size_t row);
    bool hasTicks() const { return !m_ticked.empty(); }
    // The first phone number of every ticked person, in the order ticked; people without a
    // number add nothing.
    std::vector<std::string> recipients() const;

    const std::vector<qk::Person>& people() const { return m_people; }

private:
    const std::vector<std::size_t>* shownSection(std::size_t section) const;

    std::vector<qk::Person> m_people;
    std::map<std::string, std::vector<std::size_t>> m_allNames;
    std::map<std::string, std::vector<std::size_t>> m_names;
    std::vector<std::string> m_keys;
    std::vector<std::size_t> m_ticked; // positions in m_people, in the order ticked
};
