#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qk {

// A property-list value: dictionary (keys keep their order), array, string, integer, real,
// boolean, date or data. Dictionaries and arrays are shared by reference, like the mutable
// collections they stand in for: copying a Plist copies the handle, not the contents.
class Plist {
public:
    enum class Type { Null, Dictionary, Array, String, Integer, Real, Boolean, Date, Data };
    using Date = std::chrono::sys_time<std::chrono::duration<double>>;
    using Data = std::vector<std::uint8_t>;
    using Entries = std::vector<std::pair<std::string, Plist>>;
    using Items = std::vector<Plist>;

    Plist() = default; // Null: what a failed read or a missing key gives
    Plist(std::string text);
    Plist(std::string_view text);
    Plist(const char* text);
    // Any integer type (int, long, size_t…) without ambiguity; bool stays a boolean.
    template <std::integral T>
    requires(!std::same_as<T, bool>) Plist(T value)
        : Plist(Integer { static_cast<std::int64_t>(value) })
    {
    }
    Plist(double value);
    Plist(bool value);
    Plist(Date value);
    Plist(Data value);

    static Plist dictionary();
    static Plist array();
    static Plist array(Items items);

    Type type() const;
    bool isNull() const { return !m_node; }
    explicit operator bool() const { return !isNull(); }

    // Scalars. Reading a number as text or text as a number follows the platform's
    // intValue/stringValue habits: "12" reads as 12, 3 reads as "3", true as "1", anything else
    // as 0 or "". boolean() of a text is true when it starts (after blanks, sign and zeros) with
    // Y, y, T, t or a digit 1-9.
    std::string string() const;
    std::int64_t integer() const;
    double real() const;
    bool boolean() const;
    Date date() const;
    const Data& data() const;

    // Dictionaries. A missing key gives Null; set keeps the key's place or appends it.
    Plist get(std::string_view key) const;
    bool contains(std::string_view key) const;
    void set(std::string key, Plist value);
    void remove(std::string_view key);
    const Entries& entries() const; // empty for a non-dictionary
    std::vector<std::string> keys() const;

    // Arrays.
    std::size_t size() const; // entries of a dictionary, items of an array, 0 otherwise
    Plist at(std::size_t index) const; // Null when out of range
    void append(Plist value);
    void insert(std::size_t index, Plist value);
    void removeAt(std::size_t index);
    void replaceAt(std::size_t index, Plist value);
    const Items& items() const; // empty for a non-array

    // Deep copy: a mutable copy that shares nothing with this value.
    Plist deepCopy() const;
    // Deep comparison. Types must match (an integer 1 differs from the real 1.0); dictionaries
    // compare as sets of keys, ignoring order.
    bool operator==(const Plist& other) const;

    // Files and bytes. Reading accepts XML and binary; a missing or malformed file gives Null
    // and one log line. Writing fails (false, or empty bytes, and one log line) when the value
    // is Null or holds a Null anywhere: such a file could not be read back as written.
    // Dates keep whole seconds in XML; the file formats hold dates from December 1932 to January 2069.
    // A file larger than kMaxFileBytes is not read at all (Null and one log line): parsing it would
    // take minutes and gigabytes. Settings files of 47 MB are known to exist and are still read.
    static constexpr std::uint64_t kMaxFileBytes = 64 * 1024 * 1024;
    static Plist readFile(const std::string& path);
    // For files the program keeps its own state in: Null when the file is missing (no log
    // line), and when it cannot be read or its top value is not of type `expected`, in which
    // case the file is first moved aside (files::keepAside), so a fresh one written in its place
    // never destroys what might still be recovered.
    static Plist readStateFile(const std::string& path, Type expected);
    // For a copy of what a server said (a cache, fetched again when missing): the same, except that
    // a file that cannot be read or is not of type `expected` is removed rather than kept, and a
    // folder in its place is moved aside. Either way the next answer can be written there.
    static Plist readCacheFile(const std::string& path, Type expected);
    static Plist parse(std::string_view bytes);
    enum class Format { Xml, Binary };
    // AsCache: atomically, without waiting for the disk (files::Keep::AsCache), for a copy of
    // what a server said.
    enum class Atomically { No, Yes, AsCache };
    std::string serialize(Format format = Format::Xml) const;
    bool writeFile(const std::string& path, Atomically atomically, Format format = Format::Xml) const;

private:
    struct Integer {
        std::int64_t value;
    };
    explicit Plist(Integer value);
    struct Node;
    std::shared_ptr<Node> m_node;
};

} // namespace qk
