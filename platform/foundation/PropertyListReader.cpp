/*
 * Turns the bytes of a property list into a Plist tree, or into an Error carrying a short reason.
 * The first bytes pick the path: binary input is decoded here by a bounds-checked reader, while
 * XML goes through libplist, whose tree is then copied node by node. Both paths refuse input
 * nested deeper than kMaxDepth, because both build the result by recursion. For XML that check
 * scans the raw text and has to come before parsing, since the copying step has no limit of its
 * own.
 */
#include "platform/foundation/PropertyListReader.h"

#include "platform/foundation/Strings.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <vector>

namespace qk {

namespace {

// Seconds between 1970-01-01 and the property-list epoch 2001-01-01.
constexpr double referenceEpoch = 978307200.0;

// Both formats count dates in seconds from 2001, while Plist::Date counts from 1970. A stored 0
// becomes 978307200, and negative values give dates before 2001.
Plist::Date dateFromReference(double seconds)
{
    return Plist::Date(std::chrono::duration<double>(referenceEpoch + seconds));
}

// The binary format: "bplist00", objects, a table of their offsets and a 32-byte trailer.
class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    // Checks the trailer first, because each later bounds check relies on m_table, m_objectCount
    // and the two sizes being sound. Decoding then starts at the top object and reaches the others
    // through references, so objects nothing refers to are not looked at.
    PropertyListReader::Result read()
    {
        // The length test comes first: with fewer than 32 bytes the subtraction for the trailer
        // position would wrap around.
        if (m_bytes.size() < 8 + 32 || m_bytes.substr(0, 8) != "bplist00")
            return fail("not a binary property list");
        std::size_t trailer = m_bytes.size() - 32;
        m_offsetSize = byte(trailer + 6);
        m_refSize = byte(trailer + 7);
        std::uint64_t objects = number(trailer + 8, 8);
        std::uint64_t top = number(trailer + 16, 8);
        std::uint64_t table = number(trailer + 24, 8);
        // Must precede the next check, which divides by m_offsetSize. Sizes above 8 would not fit
        // the 64-bit result of number().
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail("bad trailer");
        // Dividing the room left avoids the overflow that multiplying a huge object count could
        // cause. With the trailer at 100, the table at 80 and 2-byte offsets, at most 10 objects
        // are accepted.
        if (objects == 0 || top >= objects || table < 8 || table > trailer
            || objects > (trailer - table) / m_offsetSize)
            return fail("bad offset table");
        m_table = std::size_t(table);
        m_objectCount = std::size_t(objects);
        m_onPath.assign(m_objectCount, false);
        // Values shared between places are copied to each; without a bound a small file of
        // shared arrays could spell out more values than memory holds.
        m_budget = m_bytes.size() * 2 + 16;
        Plist root;
        if (!object(std::size_t(top), 0, root))
            return PropertyListReader::Error { m_error };
        return root;
    }

private:
    PropertyListReader::Result fail(std::string reason) { return PropertyListReader::Error { std::move(reason) }; }
    // Keeps the first reason, the one nearest the cause, and returns false so that a caller can
    // fail with a single return statement.
    bool error(std::string reason)
    {
        if (m_error.empty())
            m_error = std::move(reason);
        return false;
    }

    // A text holding a NUL cannot be written back whole: XML has no such character, and the
    // library's strings end there. Read, it would come back cut at the NUL after the next write.
    bool text(const Plist& value)
    {
        if (value.string().find('\0') != std::string::npos)
            return error("a text holding a NUL character");
        return true;
    }

    std::uint8_t byte(std::size_t at) const { return std::uint8_t(m_bytes[at]); }
    // Big-endian: the bytes 01 02 give 258. It checks no bounds, so the caller must have done so;
    // with a size above 8 only the last 8 bytes remain in the result.
    std::uint64_t number(std::size_t at, std::size_t size) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = (value << 8) | byte(at + i);
        return value;
    }
    // Whether [at, at + size) lies inside the object area.
    bool fits(std::size_t at, std::uint64_t size) const { return at <= m_table && size <= m_table - at; }

    // Needs an index below m_objectCount, which object() checks beforehand. An accepted offset
    // lies between the 8-byte header and the table, so the marker byte there can be read without
    // another check.
    bool offsetOf(std::size_t index, std::size_t& offset)
    {
        std::uint64_t value = number(m_table + index * m_offsetSize, m_offsetSize);
        if (value < 8 || value >= m_table)
            return error("object outside the file");
        offset = std::size_t(value);
        return true;
    }

    // A count of 15 in the marker's low half means the count follows as an integer object.
    bool count(std::size_t& at, std::uint8_t low, std::uint64_t& result)
    {
        // Here `at` is just past the marker. A short count leaves it there; a long one moves it
        // past the integer, so in both cases the caller finds the contents at `at`.
        if (low != 0x0F) {
            result = low;
            return true;
        }
        if (!fits(at, 1) || (byte(at) & 0xF0) != 0x10)
            return error("bad count");
        // The low half is a power of two: 0 to 3 mean 1, 2, 4 or 8 bytes. A marker of 0x11
        // followed by 01 00 gives a count of 256.
        std::size_t size = std::size_t(1) << (byte(at) & 0x0F);
        if (size > 8 || !fits(at + 1, size))
            return error("bad count");
        result = number(at + 1, size);
        at += 1 + size;
        return true;
    }

    // Decodes one object and, through collection(), what it refers to. `out` counts only when the
    // result is true; after a failure it may hold a partly built value.
    bool object(std::size_t index, std::size_t depth, Plist& out)
    {
        if (index >= m_objectCount)
            return error("reference outside the object table");
        // The budget is charged per visit, not per distinct object, so an array referenced ten
        // times pays ten times, contents included. A 100-byte file may yield 216 values.
        if (m_budget == 0)
            return error("too many values");
        --m_budget;
        std::size_t at = 0;
        if (!offsetOf(index, at))
            return false;
        std::uint8_t marker = byte(at++);
        std::uint8_t low = marker & 0x0F;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                out = Plist(marker == 0x09);
                return true;
            }
            return error("no value");
        case 0x1: {
            // Widths below 8 bytes are zero-extended: a single byte FF reads as 255, while eight
            // bytes FF read as -1 after the cast.
            std::size_t size = std::size_t(1) << low;
            if (size > 16 || !fits(at, size))
                return error("bad integer");
            // 16-byte integers hold unsigned 64-bit values in their low half.
            std::uint64_t value = size == 16 ? number(at + 8, 8) : number(at, size);
            out = Plist(static_cast<std::int64_t>(value));
            return true;
        }
        case 0x2: {
            if (low == 2 && fits(at, 4)) {
                out = Plist(double(std::bit_cast<float>(std::uint32_t(number(at, 4)))));
                return true;
            }
            if (low == 3 && fits(at, 8)) {
                out = Plist(std::bit_cast<double>(number(at, 8)));
                return true;
            }
            return error("bad real");
        }
        case 0x3:
            if (marker != 0x33 || !fits(at, 8))
                return error("bad date");
            out = Plist(dateFromReference(std::bit_cast<double>(number(at, 8))));
            return true;
        case 0x4: {
            std::uint64_t length = 0;
            // count() has to run before fits(), as it sets the length and may move `at` to the
            // first content byte.
            if (!count(at, low, length) || !fits(at, length))
                return error("bad data");
            auto begin = reinterpret_cast<const std::uint8_t*>(m_bytes.data() + at);
            out = Plist(Plist::Data(begin, begin + length));
            return true;
        }
        case 0x5: {
            std::uint64_t length = 0;
            if (!count(at, low, length) || !fits(at, length))
                return error("bad string");
            out = Plist(std::string(m_bytes.substr(at, std::size_t(length))));
            return text(out);
        }
        case 0x6: {
            std::uint64_t units = 0;
            // Comparing units with m_table first keeps units * 2 from wrapping to a small number
            // that would pass fits().
            if (!count(at, low, units) || units > m_table || !fits(at, units * 2))
                return error("bad string");
            out = Plist(utf16(at, std::size_t(units)));
            return text(out);
        }
        // The low half holds the byte count minus one, so 0x80 is followed by one byte. A UID
        // becomes an ordinary integer, as it does on the XML path.
        case 0x8: {
            std::size_t size = std::size_t(low) + 1;
            if (!fits(at, size))
                return error("bad UID");
            out = Plist(static_cast<std::int64_t>(number(at, size)));
            return true;
        }
        case 0xA:
        case 0xD:
            return collection(marker >> 4 == 0xD, low, at, index, depth, out);
        default:
            return error("unknown object type");
        }
    }

    // Contents are stored as references of m_refSize bytes, each an index into the offset table. A
    // dictionary lists all its keys first and then all its values in the same order.
    bool collection(
        bool isDictionary, std::uint8_t low, std::size_t at, std::size_t index, std::size_t depth, Plist& out)
    {
        // The outermost collection has depth 0, so kMaxDepth nested collections are accepted and
        // one more is refused, the same limit as for XML.
        if (depth >= PropertyListReader::kMaxDepth)
            return error("nested too deeply");
        // Only collections still being decoded are marked. One array used in two places is
        // therefore fine, but one that leads back to itself would recurse until the depth limit.
        if (m_onPath[index])
            return error("an object contains itself");
        std::uint64_t entries = 0;
        // Bounding entries by m_table keeps the product small enough not to wrap. Three entries
        // with 2-byte references need 12 bytes in a dictionary and 6 in an array.
        if (!count(at, low, entries) || entries > m_table || !fits(at, entries * m_refSize * (isDictionary ? 2 : 1)))
            return error("bad collection");
        // From here on failures travel in `ok` rather than by an early return, so the mark is
        // cleared at the end in every case.
        m_onPath[index] = true;
        std::size_t n = std::size_t(entries);
        bool ok = true;
        if (isDictionary) {
            out = Plist::dictionary();
            for (std::size_t i = 0; ok && i < n; ++i) {
                Plist key;
                Plist value;
                ok = object(std::size_t(number(at + i * m_refSize, m_refSize)), depth + 1, key);
                if (ok && key.type() != Plist::Type::String)
                    ok = error("a key that is not a string");
                // With n = 3 and 1-byte references, the key of entry 1 is at `at + 1` and its
                // value at `at + 4`.
                if (ok)
                    ok = object(std::size_t(number(at + (n + i) * m_refSize, m_refSize)), depth + 1, value);
                if (ok)
                    out.set(key.string(), value);
            }
        } else {
            Plist::Items items;
            // The count comes from the file, so only a modest amount is reserved before any item
            // has proved readable; longer arrays grow as they fill.
            items.reserve(std::min<std::size_t>(n, 4096));
            for (std::size_t i = 0; ok && i < n; ++i) {
                Plist value;
                ok = object(std::size_t(number(at + i * m_refSize, m_refSize)), depth + 1, value);
                if (ok)
                    items.push_back(std::move(value));
            }
            out = Plist::array(std::move(items));
        }
        m_onPath[index] = false;
        return ok;
    }

    // Lone surrogates become U+FFFD as the text is encoded.
    std::string utf16(std::size_t at, std::size_t units) const
    {
        std::u32string text;
        text.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            char32_t c = char32_t(number(at + 2 * i, 2));
            // A high surrogate combines with a low one right after it: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600. The extra increment skips the second half. Without a
            // partner the unit is appended as it is.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
                char32_t next = char32_t(number(at + 2 * i + 2, 2));
                if (next >= 0xDC00 && next < 0xE000) {
                    text += char32_t(0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00));
                    ++i;
                    continue;
                }
            }
            text += c;
        }
        return utf8::encode(text);
    }

    // A view, not a copy: the caller's bytes must outlive the reader.
    std::string_view m_bytes;
    std::size_t m_offsetSize { 0 };
    std::size_t m_refSize { 0 };
    // Start of the offset table and, at the same time, the end of the area objects may occupy.
    std::size_t m_table { 0 };
    std::size_t m_objectCount { 0 };
    std::size_t m_budget { 0 };
    // One flag per object, set while that collection is being decoded.
    std::vector<bool> m_onPath;
    std::string m_error;
};

// plist_free releases a node with all its children, so only the root may be owned this way.
// plist_t is a void pointer, hence the unique_ptr to void.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Owned = std::unique_ptr<void, PlistDeleter>;

// The library's tree, already checked to be no deeper than the limit.
Plist fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return Plist(value != 0);
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The library keeps signed integers in the same 64 bits.
        return Plist(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return Plist(value);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        // This pointer belongs to the node and must not be freed, unlike the buffer
        // plist_get_data_val hands out below. The explicit length is used for the copy, and a null
        // pointer gives an empty string.
        const char* text = plist_get_string_ptr(node, &length);
        return Plist(std::string(text ? text : "", text ? length : 0));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        std::uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        Plist::Data data(bytes, bytes + (bytes ? length : 0));
        std::free(bytes);
        return Plist(std::move(data));
    }
    case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
        // The library reports dates relative to 2001 as well, so they take the same conversion as
        // binary ones.
        plist_get_date_val(node, &seconds, &microseconds);
        return Plist(dateFromReference(seconds + microseconds / 1e6));
    }
    case PLIST_ARRAY: {
        Plist array = Plist::array();
        std::uint32_t count = plist_array_get_size(node);
        for (std::uint32_t i = 0; i < count; ++i)
            array.append(fromNode(plist_array_get_item(node, i)));
        return array;
    }
    case PLIST_DICT: {
        Plist dictionary = Plist::dictionary();
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            // The end is signalled by a null key. Each key is a fresh allocation to be freed after
            // set() has taken its text; the value stays owned by the tree.
            plist_dict_next_item(node, iterator, &key, &value);
            if (!key)
                break;
            dictionary.set(key, fromNode(value));
            std::free(key);
        }
        std::free(iterator);
        return dictionary;
    }
    case PLIST_UID: {
        std::uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return Plist(static_cast<std::int64_t>(value));
    }
    default:
        return {};
    }
}

// `at` must not exceed the text's length, or substr throws. Near the end substr just returns less,
// and the comparison fails.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

} // namespace

// Counts open dict and array elements in the raw text without building anything. It returns as
// soon as stopAbove is exceeded, so a larger result means "too deep", not the full depth.
// `<dict><array></array></dict>` gives 2, while `<dict><array/></dict>` gives 1.
std::size_t PropertyListReader::xmlNestingDepth(std::string_view text, std::size_t stopAbove)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        // Tags inside comments and CDATA are plain text and must not count. If either is left
        // open, the scan ends with the depth found so far.
        if (startsWith(text, at, "<!--")) {
            std::size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos)
                break;
            at = end + 3;
            continue;
        }
        if (startsWith(text, at, "<![CDATA[")) {
            std::size_t end = text.find("]]>", at + 9);
            if (end == std::string_view::npos)
                break;
            at = end + 3;
            continue;
        }
        std::size_t close = text.find('>', at);
        if (close == std::string_view::npos)
            break;
        std::string_view tag = text.substr(at + 1, close - at - 1);
        at = close + 1;
        bool closing = !tag.empty() && tag.front() == '/';
        if (closing)
            tag.remove_prefix(1);
        // The slash ends the name too, so `array/` still reads as array. When no delimiter is
        // found, substr takes the whole tag.
        std::size_t nameEnd = tag.find_first_of(" \t\r\n/");
        std::string_view name = tag.substr(0, nameEnd);
        if (name != "dict" && name != "array")
            continue;
        if (closing) {
            // A stray closing tag is ignored; decrementing an unsigned zero would wrap to a huge
            // depth.
            if (depth > 0)
                --depth;
        } else if (tag.empty() || tag.back() != '/') {
            deepest = std::max(deepest, ++depth);
            if (deepest > stopAbove)
                return deepest;
        }
    }
    return deepest;
}

PropertyListReader::Result PropertyListReader::read(std::string_view bytes)
{
    if (bytes.empty())
        return Error { "empty" };
    // Only "bplist" is tested here, so a binary list of another format version is refused by the
    // binary reader instead of being tried as XML.
    if (bytes.size() >= 8 && bytes.substr(0, 6) == "bplist")
        return readBinary(bytes);
    return readXml(bytes);
}

PropertyListReader::Result PropertyListReader::readBinary(std::string_view bytes)
{
    return BinaryReader(bytes).read();
}

PropertyListReader::Result PropertyListReader::readXml(std::string_view bytes)
{
    // The library takes a 32-bit length; a longer input would be cut by the cast below.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return Error { "too large" };
    if (bytes.find("<plist") == std::string_view::npos && bytes.find("<?xml") == std::string_view::npos)
        return Error { "not a property list" };
    // XML holds no NUL. A file with a block of zeros is damaged there, and the library would read
    // on past the damage, keeping a text up to it (a character cut in two), as if the file were whole.
    if (bytes.find('\0') != std::string_view::npos)
        return Error { "a NUL byte in XML" };
    // Has to run before the parse: fromNode() recurses once per level and relies on this limit to
    // keep its stack use bounded.
    if (xmlNestingDepth(bytes, kMaxDepth) > kMaxDepth)
        return Error { "nested too deeply" };
    plist_t root = nullptr;
    plist_from_xml(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root)
        return Error { "malformed XML" };
    // Frees the library's tree on return, after fromNode() has copied everything out of it.
    Owned owned(root);
    return fromNode(root);
}

} // namespace qk
