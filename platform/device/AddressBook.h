#pragma once

#include "platform/device/DeviceAccess.h"
#include "platform/graphics/UsersText.h"

#include <optional>
#include <string>
#include <vector>

namespace qk {

// The kinds of phone number a phone's address book labels, read from a vCard TEL's TYPE.
enum class PhoneLabel { Mobile, IPhone, Main, HomeFax, WorkFax, Pager, Home, Work, Other };

struct PhoneNumber {
    PhoneLabel label { PhoneLabel::Other };
    std::string number;
};

// A birthday may be kept without its year ("--0517" in a vCard).
struct Birthday {
    std::optional<int> year;
    int month { 1 };
    int day { 1 };
};

// What the phone's user wrote of a person is his: shown as written in either script.
struct Person {
    UsersText firstName;
    UsersText lastName;
    UsersText organization;
    UsersText formattedName; // the card's FN, empty when it has none
    std::vector<PhoneNumber> phoneNumbers;
    std::optional<Birthday> birthday;
    UsersText note;

    // The name as a list shows it: the card's formatted name, else last and first name, joined
    // without a blank when either is written in a script without word spaces (张三), with one
    // otherwise, first name first (John Smith).
    UsersText compositeName() const;
};

// The phone's contacts, read from the vCard files Device/Contacts/*.vcf (versions 2.1, 3.0 and
// 4.0; a file may hold any number of cards). The book keeps the order of the files (by name) and
// of the cards inside them.
class AddressBook {
public:
    AddressBook();
    explicit AddressBook(std::string folder);

    static AuthorizationStatus authorizationStatus() { return qk::authorizationStatus(DeviceService::Contacts); }
    void requestAccess(const std::function<void(bool granted)>& completion) const
    {
        qk::requestAccess(DeviceService::Contacts, completion);
    }

    // Every person of the book; empty without access. Unreadable files are skipped and logged.
    std::vector<Person> people() const;
    // The same people ordered by last name, then first name (PeopleIndex::compareByName); people
    // whose names compare equal keep the book's order.
    std::vector<Person> peopleSortedByLastName() const;

    // The cards of one vCard text, in order.
    static std::vector<Person> parse(std::string_view vcard);

private:
    std::string m_folder;
};

} // namespace qk
