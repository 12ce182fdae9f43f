#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListReader.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <plist/plist.h>
#include <unordered_map>
#include <variant>

namespace qk {

namespace {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};

struct Dictionary {
    Plist::Entries entries;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index;

    void reindexFrom(std::size_t first)
    {
        for (std::size_t i = first; i < entries.size(); ++i)
            index[entries[i].first] = i;
    }
};

// Seconds between 1970-01-01 and the property-list epoch 2001-01-01.
constexpr double referenceEpoch = 978307200.0;

const Plist::Entries emptyEntries;
const Plist::Items emptyItems;
const Plist::Data emptyData;

template <typename T, typename Node> T* valueOf(Node* node)
{
    return node ? std::get_if<T>(&node->value) : nullptr;
}

} // namespace

struct Plist::Node {
    std::variant<std::string, std::int64_t, double, bool, Date, Data, Dictionary, Items> value;
};

Plist::Plist(std::string text)
    : m_node(std::make_shared<Node>(Node { std::move(text) }))
{
}

Plist::Plist(std::string_view text)
    : Plist(std::string(text))
{
}

Plist::Plist(const char* text)
    : Plist(std::string(text ? text : ""))
{
}

Plist::Plist(Integer value)
    : m_node(std::make_shared<Node>(Node { value.value }))
{
}

Plist::Plist(double value)
    : m_node(std::make_shared<Node>(Node { value }))
{
}

Plist::Plist(bool value)
    : m_node(std::make_shared<Node>(Node { value }))
{
}

Plist::Plist(Date value)
    : m_node(std::make_shared<Node>(Node { value }))
{
}

Plist::Plist(Data value)
    : m_node(std::make_shared<Node>(Node { std::move(value) }))
{
}

Plist Plist::dictionary()
{
    Plist result;
    result.m_node = std::make_shared<Node>(Node { Dictionary {} });
    return result;
}

Plist Plist::array()
{
    return array({});
}

Plist Plist::array(Items items)
{
    Plist result;
    result.m_node = std::make_shared<Node>(Node { std::move(items) });
    return result;
}

Plist::Type Plist::type() const
{
    if (!m_node)
        return Type::Null;
    static constexpr Type types[] = { Type::String, Type::Integer, Type::Real, Type::Boolean, Type::Date, Type::Data,
        Type::Dictionary, Type::Array };
    return types[m_node->value.index()];
}

namespace {

std::string formatReal(double value)
{
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

bool textBoolValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i == text.size())
        return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::int64_t truncateReal(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

} // namespace

std::string Plist::string() const
{
    if (!m_node)
        return {};
    switch (type()) {
    case Type::String:
        return std::get<std::string>(m_node->value);
    case Type::Integer:
        return std::to_string(std::get<std::int64_t>(m_node->value));
    case Type::Real:
        return formatReal(std::get<double>(m_node->value));
    case Type::Boolean:
        return std::get<bool>(m_node->value) ? "1" : "0";
    default:
        return {};
    }
}

std::int64_t Plist::integer() const
{
    if (!m_node)
        return 0;
    switch (type()) {
    case Type::String:
        return intValue(std::get<std::string>(m_node->value));
    case Type::Integer:
        return std::get<std::int64_t>(m_node->value);
    case Type::Real:
        return truncateReal(std::get<double>(m_node->value));
    case Type::Boolean:
        return std::get<bool>(m_node->value) ? 1 : 0;
    default:
        return 0;
    }
}

double Plist::real() const
{
    if (!m_node)
        return 0;
    switch (type()) {
    case Type::String:
        return doubleValue(std::get<std::string>(m_node->value));
    case Type::Integer:
        return double(std::get<std::int64_t>(m_node->value));
    case Type::Real:
        return std::get<double>(m_node->value);
    case Type::Boolean:
        return std::get<bool>(m_node->value) ? 1 : 0;
    default:
        return 0;
    }
}

bool Plist::boolean() const
{
    if (!m_node)
        return false;
    switch (type()) {
    case Type::String:
        return textBoolValue(std::get<std::string>(m_node->value));
    case Type::Integer:
        return std::get<std::int64_t>(m_node->value) != 0;
    case Type::Real:
        return std::get<double>(m_node->value) != 0;
    case Type::Boolean:
        return std::get<bool>(m_node->value);
    default:
        return false;
    }
}

Plist::Date Plist::date() const
{
    if (const Date* value = valueOf<Date>(m_node.get()))
        return *value;
    return Date {};
}

const Plist::Data& Plist::data() const
{
    if (const Data* value = valueOf<Data>(m_node.get()))
        return *value;
    return emptyData;
}

// Dictionaries ---------------------------------------------------------------------------------

Plist Plist::get(std::string_view key) const
{
    const Dictionary* dictionary = valueOf<Dictionary>(m_node.get());
    if (!dictionary)
        return {};
    auto found = dictionary->index.find(key);
    return found == dictionary->index.end() ? Plist() : dictionary->entries[found->second].second;
}

bool Plist::contains(std::string_view key) const
{
    const Dictionary* dictionary = valueOf<Dictionary>(m_node.get());
    return dictionary && dictionary->index.find(key) != dictionary->index.end();
}

void Plist::set(std::string key, Plist value)
{
    Dictionary* dictionary = valueOf<Dictionary>(m_node.get());
    if (!dictionary)
        return;
    // Setting nil removes the key, as with the mutable dictionary this stands in for.
    if (value.isNull()) {
        remove(key);
        return;
    }
    auto found = dictionary->index.find(key);
    if (found != dictionary->index.end()) {
        dictionary->entries[found->second].second = std::move(value);
        return;
    }
    dictionary->index.emplace(key, dictionary->entries.size());
    dictionary->entries.emplace_back(std::move(key), std::move(value));
}

void Plist::remove(std::string_view key)
{
    Dictionary* dictionary = valueOf<Dictionary>(m_node.get());
    if (!dictionary)
        return;
    auto found = dictionary->index.find(key);
    if (found == dictionary->index.end())
        return;
    std::size_t position = found->second;
    dictionary->index.erase(found);
    dictionary->entries.erase(dictionary->entries.begin() + std::ptrdiff_t(position));
    dictionary->reindexFrom(position);
}

const Plist::Entries& Plist::entries() const
{
    const Dictionary* dictionary = valueOf<Dictionary>(m_node.get());
    return dictionary ? dictionary->entries : emptyEntries;
}

std::vector<std::string> Plist::keys() const
{
    std::vector<std::string> result;
    for (const auto& [key, value] : entries())
        result.push_back(key);
    return result;
}

// Arrays ---------------------------------------------------------------------------------------

std::size_t Plist::size() const
{
    if (const Dictionary* dictionary = valueOf<Dictionary>(m_node.get()))
        return dictionary->entries.size();
    if (const Items* items = valueOf<Items>(m_node.get()))
        return items->size();
    return 0;
}

Plist Plist::at(std::size_t index) const
{
    const Items* items = valueOf<Items>(m_node.get());
    return items && index < items->size() ? (*items)[index] : Plist();
}

void Plist::append(Plist value)
{
    if (Items* items = valueOf<Items>(m_node.get()); items && !value.isNull())
        items->push_back(std::move(value));
}

void Plist::insert(std::size_t index, Plist value)
{
    if (Items* items = valueOf<Items>(m_node.get()); items && !value.isNull() && index <= items->size())
        items->insert(items->begin() + std::ptrdiff_t(index), std::move(value));
}

void Plist::removeAt(std::size_t index)
{
    if (Items* items = valueOf<Items>(m_node.get()); items && index < items->size())
        items->erase(items->begin() + std::ptrdiff_t(index));
}

void Plist::replaceAt(std::size_t index, Plist value)
{
    if (Items* items = valueOf<Items>(m_node.get()); items && !value.isNull() && index < items->size())
        (*items)[index] = std::move(value);
}

const Plist::Items& Plist::items() const
{
    const Items* items = valueOf<Items>(m_node.get());
    return items ? *items : emptyItems;
}

Plist Plist::deepCopy() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Dictionary: {
        Plist copy = dictionary();
        for (const auto& [key, value] : entries())
            copy.set(key, value.deepCopy());
        return copy;
    }
    case Type::Array: {
        Items copies;
        copies.reserve(size());
        for (const Plist& item : items())
            copies.push_back(item.deepCopy());
        return array(std::move(copies));
    }
    default: {
        Plist copy;
        copy.m_node = std::make_shared<Node>(*m_node);
        return copy;
    }
    }
}

bool Plist::operator==(const Plist& other) const
{
    if (m_node == other.m_node)
        return true;
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Dictionary: {
        if (size() != other.size())
            return false;
        for (const auto& [key, value] : entries()) {
            if (!other.contains(key) || !(value == other.get(key)))
                return false;
        }
        return true;
    }
    case Type::Array: {
        const Items& mine = items();
        const Items& theirs = other.items();
        return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end());
    }
    case Type::String:
        return string() == other.string();
    case Type::Integer:
        return integer() == other.integer();
    case Type::Real:
        return real() == other.real();
    case Type::Boolean:
        return boolean() == other.boolean();
    case Type::Date:
        return date() == other.date();
    case Type::Data:
        return data() == other.data();
    case Type::Null:
        break;
    }
    return true;
}

// Conversion to and from the library's trees ---------------------------------------------------

namespace {

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Owned = std::unique_ptr<void, PlistDeleter>;

// Null when `value` or anything inside it is Null: the formats have no nil.
plist_t toNode(const Plist& value)
{
    switch (value.type()) {
    case Plist::Type::Null:
        return nullptr;
    case Plist::Type::String:
        return plist_new_string(value.string().c_str());
    case Plist::Type::Integer:
        return plist_new_uint(static_cast<std::uint64_t>(value.integer()));
    case Plist::Type::Real:
        return plist_new_real(value.real());
    case Plist::Type::Boolean:
        return plist_new_bool(value.boolean());
    case Plist::Type::Date: {
        double sinceReference = value.date().time_since_epoch().count() - referenceEpoch;
        double seconds = std::floor(sinceReference);
        if (!(seconds >= std::numeric_limits<std::int32_t>::min()
                && seconds <= std::numeric_limits<std::int32_t>::max()))
            return nullptr;
        auto microseconds = static_cast<std::int32_t>(std::lround((sinceReference - seconds) * 1e6));
        if (microseconds == 1000000)
            microseconds = 999999;
        return plist_new_date(static_cast<std::int32_t>(seconds), microseconds);
    }
    case Plist::Type::Data: {
        const Plist::Data& data = value.data();
        return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
    }
    case Plist::Type::Array: {
        Owned array(plist_new_array());
        for (const Plist& item : value.items()) {
            plist_t node = toNode(item);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    case Plist::Type::Dictionary: {
        Owned dictionary(plist_new_dict());
        for (const auto& [key, item] : value.entries()) {
            plist_t node = toNode(item);
            if (!node)
                return nullptr;
            plist_dict_set_item(dictionary.get(), key.c_str(), node);
        }
        return dictionary.release();
    }
    }
    return nullptr;
}

// Null without logging; callers log once with what they know of the source.
Plist parseQuietly(std::string_view bytes, std::string& reason)
{
    PropertyListReader::Result result = PropertyListReader::read(bytes);
    if (auto* error = std::get_if<PropertyListReader::Error>(&result)) {
        reason = error->reason;
        return {};
    }
    return std::get<Plist>(std::move(result));
}

} // namespace

Plist Plist::parse(std::string_view bytes)
{
    std::string reason;
    Plist result = parseQuietly(bytes, reason);
    if (result.isNull())
        NSLog("Property list: malformed data (" + std::to_string(bytes.size()) + " bytes: " + reason + ")");
    return result;
}

namespace {

// Null and one log line when the file cannot be read or parsed; `missing` tells whether nothing was there.
Plist readLogged(const std::string& path, bool& missing)
{
    auto bytes = files::readFile(path, Plist::kMaxFileBytes);
    missing = !bytes && bytes.error().code == ENOENT;
    if (!bytes) {
        // Most property lists are state that is simply not written yet; only a file that is there
        // and cannot be read is worth a word on the terminal.
        if (missing)
            NSLog("Property list: no file " + path);
        else
            logWarning("Property list: cannot read " + bytes.error().message);
        return {};
    }
    std::string reason;
    Plist result = parseQuietly(*bytes, reason);
    if (result.isNull())
        NSLog("Property list: malformed file " + path + " (" + reason + ")");
    return result;
}

} // namespace

Plist Plist::readFile(const std::string& path)
{
    bool missing = false;
    return readLogged(path, missing);
}

Plist Plist::readStateFile(const std::string& path, Type expected)
{
    if (!files::exists(path))
        return {};
    Plist result = readFile(path);
    if (result.type() == expected)
        return result;
    files::keepAside(path);
    return {};
}

Plist Plist::readCacheFile(const std::string& path, Type expected)
{
    if (!files::exists(path))
        return {};
    bool missing = false;
    Plist result = readLogged(path, missing);
    if (result.type() == expected)
        return result;
    if (!missing)
        files::dropCopy(path);
    return {};
}

std::string Plist::serialize(Format format) const
{
    Owned root(toNode(*this));
    if (!root) {
        logWarning("Property list: a value cannot be stored (nil, or a date out of range)");
        return {};
    }
    char* bytes = nullptr;
    std::uint32_t length = 0;
    std::string result;
    if (format == Format::Binary) {
        plist_to_bin(root.get(), &bytes, &length);
        if (bytes)
            result.assign(bytes, length);
        plist_to_bin_free(bytes);
    } else {
        plist_to_xml(root.get(), &bytes, &length);
        if (bytes)
            result.assign(bytes, length);
        plist_to_xml_free(bytes);
    }
    return result;
}

bool Plist::writeFile(const std::string& path, Atomically atomically, Format format) const
{
    std::string bytes = serialize(format);
    if (bytes.empty())
        return false;
    bool written = atomically == Atomically::No
        ? files::write(path, bytes)
        : files::writeAtomically(
            path, bytes, atomically == Atomically::AsCache ? files::Keep::AsCache : files::Keep::Durably);
    if (!written)
        logWarning("Property list: cannot write " + path);
    return written;
}

} // namespace qk
