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

// What a name begins with. A surname (a last name, or a whole name as a list shows it, 曾国藩) is
// read as a surname: some are read otherwise than their characters are (曾 zeng, not ceng; 单于
// chan yu). A given name is read as its characters are.
enum class NameStart { Surname, GivenName };

// People of an address book (or any held in memory) as a picker lists them: in sections by the
// first letter of the last name (Han names by their pinyin, so 张 files under Z and 曾 under Z),
// sorted by name within each, and searched by name, pinyin or phone number. Transliterating a Han
// name takes a good part of a millisecond, so each person's names are transliterated once, when
// the index is made; a search reads what was kept.
class PeopleIndex {
public:
    PeopleIndex() = default;
    explicit PeopleIndex(std::vector<Person> people);

    const std::vector<PeopleSection>& sections() const { return m_sections; }
    // The sections that keep only the people the query finds; empty sections are left out.
    // An empty query keeps everyone.
    std::vector<PeopleSection> matching(std::string_view query) const;

    // The name in Latin letters, lowered: "zhang san" for 张三, "zeng guo fan" for 曾国藩 read as
    // beginning with a surname.
    static std::string sortKey(std::string_view name, NameStart start);
    // "A"…"Z" for a name that begins with that Latin letter, or with a Han surname whose pinyin
    // does (张 gives "Z", 阿 "A", 曾 "Z"); "#" for any other name and for none.
    static std::string initialOf(std::string_view name);
    // The section a person files under, in every list of people: the initial of the keyed name,
    // the card's last name when it has one (单;于飞 under S), else the name as shown (单于飞 under C).
    static std::string sectionTitle(const Person& person);
    // Last name, then first name, by their sort keys, then as written; for people whether or not
    // they are in any address book. Negative, zero or positive.
    static int compareByName(const Person& a, const Person& b);
    // The people in the order of compareByName, each one's names transliterated once; people whose
    // names compare equal keep their order.
    static std::vector<Person> sortedByName(std::vector<Person> people);

private:
    // What a search compares with, a person each, in the order of the sections.
    struct Searched {
        std::string name; // as the list shows it, lowered
        std::string latin; // its Latin letters without spaces
        std::vector<std::string> numbers; // phone numbers, digits and signs only
    };

    std::vector<PeopleSection> m_sections;
    std::vector<std::vector<Searched>> m_searched;
};

} // namespace qk
