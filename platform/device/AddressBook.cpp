#include "platform/device/AddressBook.h"

#include "platform/device/DeviceFiles.h"
#include "platform/device/PeopleIndex.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace qk {

namespace {

// Splits at `separator` where it is neither escaped by a backslash nor inside double quotes.
std::vector<std::string> splitUnescaped(std::string_view text, char separator, bool honourQuotes = false)
{
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            parts.back() += c;
            parts.back() += text[++i];
        } else if (honourQuotes && c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::string unescaped(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            result += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            result += text[i];
        }
    }
    return result;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
}

std::string quotedPrintableDecoded(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            result += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

struct ContentLine {
    std::string name; // upper case, group removed
    std::vector<std::string> types; // lower case, from TYPE= and from bare parameters
    std::map<std::string, std::string> parameters; // upper-case key → raw value
    std::string value; // raw, still escaped
};

bool isQuotedPrintable(std::string_view line)
{
    std::string head = asciiLowered(line.substr(0, line.find(':')));
    return head.find("quoted-printable") != std::string::npos;
}

// Physical lines joined into content lines: folded lines (a leading blank) and the soft breaks of
// quoted-printable values (a trailing "=") continue the line before.
std::vector<std::string> unfolded(std::string_view text)
{
    std::string normalized = replaceAll(replaceAll(std::string(text), "\r\n", "\n"), "\r", "\n");
    std::vector<std::string> lines;
    for (const std::string& line : split(normalized, "\n")) {
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.back() += line.substr(1);
            continue;
        }
        if (!lines.empty() && isQuotedPrintable(lines.back()) && hasSuffix(lines.back(), "=")) {
            lines.back().pop_back();
            lines.back() += line;
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<ContentLine> contentLine(const std::string& line)
{
    // The name and parameters end at the first colon outside a quoted parameter value.
    size_t colon = std::string::npos;
    bool quoted = false;
    for (size_t i = 0; i < line.size() && colon == std::string::npos; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    if (colon == std::string::npos)
        return std::nullopt;
    ContentLine result;
    result.value = line.substr(colon + 1);
    auto parameters = splitUnescaped(std::string_view(line).substr(0, colon), ';', true);
    std::string name = parameters[0];
    if (auto dot = name.rfind('.'); dot != std::string::npos)
        name = name.substr(dot + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    result.name = trim(name);
    for (size_t i = 1; i < parameters.size(); ++i) {
        const std::string& parameter = parameters[i];
        auto equals = parameter.find('=');
        if (equals == std::string::npos) {
            result.types.push_back(asciiLowered(trim(parameter)));
            continue;
        }
        std::string key = parameter.substr(0, equals);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        std::string value = parameter.substr(equals + 1);
        result.parameters[key] = value;
        if (key == "TYPE") {
            for (const std::string& type : split(value, ","))
                result.types.push_back(asciiLowered(trim(type)));
        }
    }
    if (result.parameters["ENCODING"] == "QUOTED-PRINTABLE"
        || std::find(result.types.begin(), result.types.end(), "quoted-printable") != result.types.end())
        result.value = quotedPrintableDecoded(result.value);
    return result;
}

bool has(const std::vector<std::string>& types, std::string_view type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

PhoneLabel phoneLabel(const std::vector<std::string>& types)
{
    if (has(types, "iphone"))
        return PhoneLabel::IPhone;
    if (has(types, "cell"))
        return PhoneLabel::Mobile;
    if (has(types, "main") || has(types, "x-main"))
        return PhoneLabel::Main;
    if (has(types, "fax"))
        return has(types, "home") ? PhoneLabel::HomeFax : PhoneLabel::WorkFax;
    if (has(types, "pager"))
        return PhoneLabel::Pager;
    if (has(types, "home"))
        return PhoneLabel::Home;
    if (has(types, "work"))
        return PhoneLabel::Work;
    return PhoneLabel::Other;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "1990-05-17", "19900517", "1990-05-17T08:00:00Z", "--0517", "--05-17". A year that the card
// marks as left out (X-APPLE-OMIT-YEAR, the way one phone stores year-less birthdays) is dropped.
std::optional<Birthday> birthdayOf(const ContentLine& line)
{
    std::string value = trim(line.value);
    value = value.substr(0, value.find('T'));
    std::string digits;
    bool yearless = hasPrefix(value, "--");
    for (char c : value) {
        if (c != '-')
            digits += c;
    }
    if (!allDigits(digits))
        return std::nullopt;
    Birthday birthday;
    if (yearless && digits.size() == 4) {
        birthday.month = std::stoi(digits.substr(0, 2));
        birthday.day = std::stoi(digits.substr(2, 2));
    } else if (!yearless && digits.size() == 8) {
        birthday.year = std::stoi(digits.substr(0, 4));
        birthday.month = std::stoi(digits.substr(4, 2));
        birthday.day = std::stoi(digits.substr(6, 2));
    } else {
        return std::nullopt;
    }
    if (birthday.month < 1 || birthday.month > 12 || birthday.day < 1 || birthday.day > 31)
        return std::nullopt;
    if (auto omitted = line.parameters.find("X-APPLE-OMIT-YEAR");
        omitted != line.parameters.end() && birthday.year && intValue(omitted->second) == *birthday.year)
        birthday.year.reset();
    return birthday;
}

bool hasWideCharacters(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x80; });
}

} // namespace

UsersText Person::compositeName() const
{
    if (!formattedName.empty())
        return formattedName;
    const std::string &first = firstName.str(), &last = lastName.str();
    if (first.empty() || last.empty() || hasWideCharacters(first) || hasWideCharacters(last))
        return last + first;
    return first + " " + last;
}

AddressBook::AddressBook()
    : AddressBook(files::join(Sandbox::device(), "Contacts"))
{
}

AddressBook::AddressBook(std::string folder)
    : m_folder(std::move(folder))
{
}

std::vector<Person> AddressBook::parse(std::string_view vcard)
{
    std::vector<Person> people;
    std::optional<Person> person;
    for (const std::string& text : unfolded(vcard)) {
        auto line = contentLine(text);
        if (!line)
            continue;
        std::string value = line->value;
        if (line->name == "BEGIN" && asciiLowered(trim(value)) == "vcard") {
            person.emplace();
            continue;
        }
        if (!person)
            continue;
        if (line->name == "END" && asciiLowered(trim(value)) == "vcard") {
            people.push_back(std::move(*person));
            person.reset();
        } else if (line->name == "N") {
            auto parts = splitUnescaped(value, ';');
            person->lastName = trim(unescaped(parts[0]));
            person->firstName = parts.size() > 1 ? trim(unescaped(parts[1])) : "";
        } else if (line->name == "FN") {
            person->formattedName = trim(unescaped(value));
        } else if (line->name == "ORG") {
            person->organization = trim(unescaped(splitUnescaped(value, ';')[0]));
        } else if (line->name == "TEL") {
            std::string number = trim(unescaped(value));
            if (hasPrefix(asciiLowered(number), "tel:"))
                number = number.substr(4);
            if (!number.empty())
                person->phoneNumbers.push_back({ phoneLabel(line->types), number });
        } else if (line->name == "BDAY") {
            person->birthday = birthdayOf(*line);
        } else if (line->name == "NOTE") {
            person->note = unescaped(value);
        }
    }
    return people;
}

std::vector<Person> AddressBook::people() const
{
    std::vector<Person> people;
    if (authorizationStatus() != AuthorizationStatus::Authorized)
        return people;
    for (const DeviceFile& file : readDeviceFiles(m_folder, ".vcf", "Contacts")) {
        auto cards = parse(file.contents);
        people.insert(people.end(), std::make_move_iterator(cards.begin()), std::make_move_iterator(cards.end()));
    }
    return people;
}

std::vector<Person> AddressBook::peopleSortedByLastName() const
{
    return PeopleIndex::sortedByName(people());
}

} // namespace qk
