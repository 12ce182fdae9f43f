#include "platform/device/PeopleIndex.h"

#include "platform/device/DeviceFiles.h"
#include "platform/device/DeviceLibraries.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qk {

namespace {

// Han characters to pinyin without tone marks; one transliterator for the process. Through ICU's
// C interface, which the program opens by name when the people picker first sorts.
std::string toLatin(std::string_view text)
{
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

const std::string& sortName(const Person& p)
{
    return !p.lastName.empty() ? p.lastName.str() : p.firstName.str();
}

bool contains(std::string_view haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string_view::npos;
}

} // namespace

std::string PeopleIndex::sortKey(std::string_view name)
{
    return asciiLowered(toLatin(name));
}

std::string PeopleIndex::initialOf(std::string_view name)
{
    std::string key = sortKey(name);
    char first = key.empty() ? '#' : key.front();
    if (first >= 'a' && first <= 'z')
        return std::string(1, char(first - 'a' + 'A'));
    return "#";
}

std::string PeopleIndex::sectionTitle(const Person& person)
{
    std::string name = sortName(person);
    return initialOf(name.empty() ? person.compositeName().str() : name);
}

int PeopleIndex::compareByName(const Person& a, const Person& b)
{
    auto key = [](const Person& p) {
        return std::tuple(
            sortKey(sortName(p)), sortKey(p.lastName.empty() ? std::string() : p.firstName.str()), p.compositeName());
    };
    auto ka = key(a), kb = key(b);
    return ka < kb ? -1 : kb < ka ? 1 : 0;
}

PeopleIndex::PeopleIndex(std::vector<Person> people)
{
    std::stable_sort(
        people.begin(), people.end(), [](const Person& a, const Person& b) { return compareByName(a, b) < 0; });
    std::map<std::string, std::vector<Person>> byTitle;
    for (auto& p : people)
        byTitle[sectionTitle(p)].push_back(std::move(p));
    for (auto& [title, members] : byTitle)
        if (title != "#")
            m_sections.push_back({ title, std::move(members) });
    // As on a phone, the names without a letter come last.
    if (auto other = byTitle.find("#"); other != byTitle.end())
        m_sections.push_back({ "#", std::move(other->second) });
}

std::vector<PeopleSection> PeopleIndex::matching(std::string_view query) const
{
    std::string wanted = asciiLowered(query);
    if (wanted.empty())
        return m_sections;
    std::string compact = wanted;
    std::erase(compact, ' ');
    std::vector<PeopleSection> found;
    for (const auto& section : m_sections) {
        PeopleSection kept { section.title, {} };
        for (const auto& p : section.people) {
            std::string name = p.compositeName().str();
            std::string latin = sortKey(name);
            std::string latinCompact = latin;
            std::erase(latinCompact, ' ');
            bool hit = contains(asciiLowered(name), wanted) || contains(latinCompact, compact);
            for (const auto& phone : p.phoneNumbers) {
                std::string digits = phone.number;
                std::erase_if(digits, [](char c) { return c == ' ' || c == '-' || c == '(' || c == ')'; });
                hit = hit || contains(digits, compact);
            }
            if (hit)
                kept.people.push_back(p);
        }
        if (!kept.people.empty())
            found.push_back(std::move(kept));
    }
    return found;
}

} // namespace qk
