#include "platform/device/AddressBook.h"

#include "testing/SandboxTest.h"
#include "testing/device/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qk {
namespace {

std::string card(const std::string& lines, const char* version = "3.0")
{
    return std::string("BEGIN:VCARD\r\nVERSION:") + version + "\r\n" + lines + "END:VCARD\r\n";
}

Person only(const std::string& vcard)
{
    auto people = AddressBook::parse(vcard);
    EXPECT_EQ(people.size(), 1u);
    return people.empty() ? Person {} : people[0];
}

TEST(AddressBookParse, ReadsNamesNotesAndOrganisation)
{
    auto person = only(card("N:张;三;;;\r\nFN:张三\r\nORG:Acme\\, Ltd;Sales\r\n"
                            "NOTE:likes tea\\nand \\\"cake\\\"\\; O'Brien\\\\\r\n"));
    EXPECT_EQ(person.lastName, "张");
    EXPECT_EQ(person.firstName, "三");
    EXPECT_EQ(person.formattedName, "张三");
    EXPECT_EQ(person.organization, "Acme, Ltd");
    EXPECT_EQ(person.note, "likes tea\nand \"cake\"; O'Brien\\");

    // Folded lines continue the line before; quoted-printable values of old cards are decoded.
    person = only(card(
        "N:Smith;Jo\r\n hn;;;\r\nNOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=E7=94=9F=E6=97=\r\n=A5\r\n", "2.1"));
    EXPECT_EQ(person.firstName, "John");
    EXPECT_EQ(person.lastName, "Smith");
    EXPECT_EQ(person.note, "生日");
}

TEST(AddressBookParse, LabelsPhonesInTheirOrder)
{
    auto person
        = only(card("TEL;TYPE=HOME,VOICE:010-1234\r\n"
                    "item1.TEL;type=CELL;type=pref:+86 138 0000 0000\r\n"
                    "TEL;TYPE=IPHONE:1\r\nTEL;TYPE=MAIN:2\r\nTEL;TYPE=HOME,FAX:3\r\nTEL;TYPE=FAX:4\r\n"
                    "TEL;PAGER:5\r\nTEL;TYPE=\"work,voice\":6\r\nTEL:7\r\nTEL;VALUE=uri;TYPE=cell:tel:+1-555\r\n"
                    "TEL;TYPE=HOME:\r\n"));
    std::vector<std::pair<PhoneLabel, std::string>> phones;
    for (const auto& phone : person.phoneNumbers)
        phones.emplace_back(phone.label, phone.number);
    using P = std::pair<PhoneLabel, std::string>;
    EXPECT_THAT(phones,
        ::testing::ElementsAre(P { PhoneLabel::Home, "010-1234" }, P { PhoneLabel::Mobile, "+86 138 0000 0000" },
            P { PhoneLabel::IPhone, "1" }, P { PhoneLabel::Main, "2" }, P { PhoneLabel::HomeFax, "3" },
            P { PhoneLabel::WorkFax, "4" }, P { PhoneLabel::Pager, "5" }, P { PhoneLabel::Work, "6" },
            P { PhoneLabel::Other, "7" }, P { PhoneLabel::Mobile, "+1-555" }));
}

TEST(AddressBookParse, ReadsBirthdaysWithAndWithoutYear)
{
    struct Case {
        const char* line;
        std::optional<int> year;
        int month;
        int day;
    };
    const Case cases[] = {
        { "BDAY:1990-05-17\r\n", 1990, 5, 17 },
        { "BDAY:19900517\r\n", 1990, 5, 17 },
        { "BDAY;VALUE=date:1990-05-17T00:00:00Z\r\n", 1990, 5, 17 },
        { "BDAY:--0517\r\n", std::nullopt, 5, 17 },
        { "BDAY:--05-17\r\n", std::nullopt, 5, 17 },
        { "BDAY;X-APPLE-OMIT-YEAR=1604:1604-10-05\r\n", std::nullopt, 10, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto birthday = only(card(c.line)).birthday;
        ASSERT_TRUE(birthday);
        EXPECT_EQ(birthday->year, c.year);
        EXPECT_EQ(birthday->month, c.month);
        EXPECT_EQ(birthday->day, c.day);
    }
    for (const char* line : { "BDAY:circa 1800\r\n", "BDAY:1990-13-01\r\n", "BDAY:\r\n" }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(only(card(line)).birthday);
    }
}

TEST(AddressBookParse, ComposesNames)
{
    struct Case {
        const char* lines;
        const char* composite;
    };
    const Case cases[] = {
        { "N:Smith;John;;;\r\n", "John Smith" },
        { "N:张;三;;;\r\n", "张三" },
        { "N:;Anna;;;\r\n", "Anna" },
        { "N:Li;;;;\r\n", "Li" },
        { "N:Smith;John;;;\r\nFN:Dr. J. Smith\r\n", "Dr. J. Smith" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(only(card(c.lines)).compositeName(), c.composite) << c.lines;
}

class AddressBookTest : public SandboxTest { };

TEST_F(AddressBookTest, ReadsEveryCardOfEveryFileInOrder)
{
    fixtures::writeDeviceFile("Contacts/b.vcf", card("N:B;2;;;\r\n") + card("N:B;3;;;\r\n"));
    fixtures::writeDeviceFile("Contacts/a.VCF", card("N:A;1;;;\r\n"));
    fixtures::writeDeviceFile("Contacts/readme.txt", card("N:X;x;;;\r\n"));
    fixtures::writeDeviceFile("Contacts/c.vcf", "garbage without cards");

    std::vector<std::string> names;
    for (const auto& person : AddressBook().people())
        names.push_back(person.lastName.str() + person.firstName.str());
    EXPECT_THAT(names, ::testing::ElementsAre("A1", "B2", "B3"));

    fixtures::writeDeviceFile("permissions", "contacts denied\n");
    EXPECT_TRUE(AddressBook().people().empty());
}

TEST_F(AddressBookTest, SortsByLastNameKeepingTheBookOrderOfEqualNames)
{
    fixtures::writeDeviceFile("Contacts/a.vcf",
        card("N:张;三;;;\r\n") + card("N:Brown;Ann;;;\r\n") + card("N:王;五;;;\r\n") + card("N:张;三;;;\r\nTEL:2\r\n")
            + card("N:安;宁;;;\r\n"));

    std::vector<std::string> names;
    for (const auto& person : AddressBook().peopleSortedByLastName())
        names.push_back(
            person.compositeName().str() + (person.phoneNumbers.empty() ? "" : person.phoneNumbers[0].number));
    // Han names by their pinyin.
    EXPECT_THAT(names, ::testing::ElementsAre("安宁", "Ann Brown", "王五", "张三", "张三2"));
}

} // namespace
} // namespace qk
