#include "platform/device/PeopleIndex.h"

#include "platform/device/DeviceFiles.h"
#include "platform/device/DeviceLibraries.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace qk {

namespace {

// Han characters to pinyin without tone marks; one transliterator for the process. Through ICU's
// C interface, which the program opens by name when the people picker first sorts.
std::string toLatin(std::string_view text)
{
    // Plain ASCII is its own transliteration, and needs no transliterator opened for it.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; }))
        return std::string(text);
    static std::mutex mutex;
    static UTransliterator* transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UTransliterator* t = utrans_openU(u"Han-Latin; Latin-ASCII", -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
        return U_SUCCESS(status) ? t : nullptr;
    }();
    // A Han character becomes a syllable of up to six letters and a space.
    std::u16string unicode(text.size() * 8 + 16, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(
        unicode.data(), int32_t(unicode.size()), &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return std::string(text);
    if (transliterator) {
        std::lock_guard lock(mutex);
        int32_t limit = length;
        utrans_transUChars(transliterator, unicode.data(), &length, int32_t(unicode.size()), 0, &limit, &status);
        if (U_FAILURE(status))
            return std::string(text);
    }
    std::string latin(std::size_t(length) * 3, '\0');
    int32_t bytes = 0;
    u_strToUTF8(latin.data(), int32_t(latin.size()), &bytes, unicode.data(), length, &status);
    if (U_FAILURE(status))
        return std::string(text);
    latin.resize(std::size_t(bytes));
    return latin;
}

// Surnames whose reading as a surname is not the one ICU gives their characters, so a name files
// under its surname's letter as in a phone's address book: the two-character surnames first, then
// the single ones, each in its simplified and, where it differs, its traditional form (the surname
// 种 stays 种: 種 is another word). Facts of general knowledge (see resources/README.md).
struct SurnameReading {
    std::string_view surname;
    std::string_view latin; // lowered, a space between syllables, as the transliterator writes them
};
constexpr std::array kSurnameReadings {
    SurnameReading { "尉迟", "yu chi" },
    SurnameReading { "尉遲", "yu chi" },
    SurnameReading { "万俟", "mo qi" },
    SurnameReading { "萬俟", "mo qi" },
    SurnameReading { "单于", "chan yu" },
    SurnameReading { "單于", "chan yu" },
    SurnameReading { "澹台", "tan tai" },
    SurnameReading { "澹臺", "tan tai" },
    SurnameReading { "曾", "zeng" },
    SurnameReading { "单", "shan" },
    SurnameReading { "單", "shan" },
    SurnameReading { "解", "xie" },
    SurnameReading { "区", "ou" },
    SurnameReading { "區", "ou" },
    SurnameReading { "仇", "qiu" },
    SurnameReading { "朴", "piao" },
    SurnameReading { "查", "zha" },
    SurnameReading { "盖", "ge" },
    SurnameReading { "蓋", "ge" },
    SurnameReading { "覃", "qin" },
    SurnameReading { "缪", "miao" },
    SurnameReading { "繆", "miao" },
    SurnameReading { "翟", "zhai" },
    SurnameReading { "种", "chong" },
    SurnameReading { "折", "she" },
    SurnameReading { "员", "yun" },
    SurnameReading { "員", "yun" },
    SurnameReading { "繁", "po" },
    SurnameReading { "秘", "bi" },
    SurnameReading { "召", "shao" },
    SurnameReading { "句", "gou" },
    SurnameReading { "乜", "nie" },
    SurnameReading { "祭", "zhai" },
    SurnameReading { "都", "du" },
    // 重 as a surname reads chóng; ICU reads the character zhòng, as most words do, which filed a
    // name like 重耳 under Z.
    SurnameReading { "重", "chong" },
};
static_assert(kSurnameReadings.size() == 35);
static_assert(kSurnameReadings[0].surname == "尉迟" && kSurnameReadings[8].latin == "zeng");

// The longest surname of the table that `name` begins with; null when it begins with none.
const SurnameReading* surnameReadingOf(std::string_view name)
{
    const SurnameReading* found = nullptr;
    for (const auto& reading : kSurnameReadings)
        if (name.starts_with(reading.surname) && (!found || reading.surname.size() > found->surname.size()))
            found = &reading;
    return found;
}

const std::string& sortName(const Person& p)
{
    return !p.lastName.empty() ? p.lastName.str() : p.firstName.str();
}

std::string initialOfKey(std::string_view key)
{
    char first = key.empty() ? '#' : key.front();
    if (first >= 'a' && first <= 'z')
        return std::string(1, char(first - 'a' + 'A'));
    return "#";
}

std::string withoutSpaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}

bool contains(std::string_view haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string_view::npos;
}

// A person with the sort keys of his names, transliterated once.
struct Keyed {
    Person person;
    std::string family; // of the name that heads the listing: the last name, else the first name
    std::string given; // of the first name when a last name heads the listing
    std::string shown; // the name as the list shows it

    explicit Keyed(Person p)
        : person(std::move(p))
        , family(PeopleIndex::sortKey(sortName(person), NameStart::Surname))
        , given(person.lastName.empty() ? std::string()
                                        : PeopleIndex::sortKey(person.firstName.str(), NameStart::GivenName))
        , shown(person.compositeName().str())
    {
    }
    auto order() const { return std::tie(family, given, shown); }

    // The shown name in Latin letters without spaces; most names are the last and first name
    // joined, whose keys are at hand.
    std::string shownLatin() const
    {
        const std::string &last = person.lastName.str(), &first = person.firstName.str();
        if (shown == last + first)
            return withoutSpaces(family + given);
        if (!last.empty() && shown == first + " " + last)
            return withoutSpaces(given + family);
        return withoutSpaces(PeopleIndex::sortKey(shown, NameStart::Surname));
    }
    // The section, from the keyed name: the card's last name when it has one, which says where
    // the surname ends (单;于飞 is 单 shàn, although 单于 chányú is a surname too), else the name as
    // shown, read from its longest surname.
    std::string title() const
    {
        return initialOfKey(person.lastName.empty() ? PeopleIndex::sortKey(shown, NameStart::Surname) : family);
    }
};

std::vector<Keyed> sortedKeyed(std::vector<Person> people)
{
    std::vector<Keyed> keyed;
    keyed.reserve(people.size());
    for (auto& p : people)
        keyed.emplace_back(std::move(p));
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.order() < b.order(); });
    return keyed;
}

} // namespace

std::string PeopleIndex::sortKey(std::string_view name, NameStart start)
{
    if (start == NameStart::Surname) {
        if (const SurnameReading* reading = surnameReadingOf(name)) {
            std::string_view rest = name.substr(reading->surname.size());
            std::string latin(reading->latin);
            if (!rest.empty())
                latin += (rest.front() == ' ' ? "" : " ") + asciiLowered(toLatin(rest));
            return latin;
        }
    }
    return asciiLowered(toLatin(name));
}

std::string PeopleIndex::initialOf(std::string_view name)
{
    return initialOfKey(sortKey(name, NameStart::Surname));
}

std::string PeopleIndex::sectionTitle(const Person& person)
{
    return Keyed(person).title();
}

int PeopleIndex::compareByName(const Person& a, const Person& b)
{
    Keyed ka(a), kb(b);
    return ka.order() < kb.order() ? -1 : kb.order() < ka.order() ? 1 : 0;
}

std::vector<Person> PeopleIndex::sortedByName(std::vector<Person> people)
{
    std::vector<Person> sorted;
    sorted.reserve(people.size());
    for (auto& keyed : sortedKeyed(std::move(people)))
        sorted.push_back(std::move(keyed.person));
    return sorted;
}

PeopleIndex::PeopleIndex(std::vector<Person> people)
{
    struct Filed {
        std::vector<Person> people;
        std::vector<Searched> searched;
    };
    std::map<std::string, Filed> byTitle;
    for (auto& keyed : sortedKeyed(std::move(people))) {
        Searched searched { asciiLowered(keyed.shown), keyed.shownLatin(), {} };
        for (const auto& phone : keyed.person.phoneNumbers) {
            std::string digits = phone.number;
            std::erase_if(digits, [](char c) { return c == ' ' || c == '-' || c == '(' || c == ')'; });
            searched.numbers.push_back(std::move(digits));
        }
        Filed& filed = byTitle[keyed.title()];
        filed.people.push_back(std::move(keyed.person));
        filed.searched.push_back(std::move(searched));
    }
    auto add = [this](const std::string& title, Filed& filed) {
        m_sections.push_back({ title, std::move(filed.people) });
        m_searched.push_back(std::move(filed.searched));
    };
    for (auto& [title, filed] : byTitle)
        if (title != "#")
            add(title, filed);
    // As on a phone, the names without a letter come last.
    if (auto other = byTitle.find("#"); other != byTitle.end())
        add("#", other->second);
}

std::vector<PeopleSection> PeopleIndex::matching(std::string_view query) const
{
    std::string wanted = asciiLowered(query);
    if (wanted.empty())
        return m_sections;
    std::string compact = withoutSpaces(wanted);
    std::vector<PeopleSection> found;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        PeopleSection kept { m_sections[s].title, {} };
        for (std::size_t i = 0; i < m_sections[s].people.size(); ++i) {
            const Searched& searched = m_searched[s][i];
            bool hit = contains(searched.name, wanted) || contains(searched.latin, compact)
                || std::any_of(searched.numbers.begin(), searched.numbers.end(),
                    [&](const std::string& digits) { return contains(digits, compact); });
            if (hit)
                kept.people.push_back(m_sections[s].people[i]);
        }
        if (!kept.people.empty())
            found.push_back(std::move(kept));
    }
    return found;
}

} // namespace qk
