#pragma once

#include "platform/device/AddressBook.h"

#include <string>
#include <string_view>
#include <vector>

namespace qk {

struct PeopleSection {
    std::string title; // "A"…"Z", or "#" for names that start with neither a letter nor a Han character
    std::vector<Person> people;
};

// People of an address book (or any held in memory) as a picker lists them: in sections by the
// first letter of the last name (Han names by their pinyin, so 张 files under Z), sorted by
// name within each, and searched by name, pinyin or phone number.
class PeopleIndex {
public:
    explicit PeopleIndex(std::vector<Person> people);

    const std::vector<PeopleSection>& sections() const { return m_sections; }
    // The sections that keep only the people the query finds; empty sections are left out.
    // An empty query keeps everyone.
    std::vector<PeopleSection> matching(std::string_view query) const;

    // The name in Latin letters, lowered: "zhang san" for 张三.
    static std::string sortKey(std::string_view name);
    // "A"…"Z" for a name that begins with that Latin letter, or with a Han character whose pinyin
    // does (张 gives "Z", 阿 "A"); "#" for any other name and for none.
    static std::string initialOf(std::string_view name);
    // The initial of the last name (the first name when there is none, then the whole name).
    static std::string sectionTitle(const Person& person);
    // Last name, then first name, by their sort keys, then as written; for people whether or not
    // they are in any address book. Negative, zero or positive.
    static int compareByName(const Person& a, const Person& b);

private:
    std::vector<PeopleSection> m_sections;
};

} // namespace qk
