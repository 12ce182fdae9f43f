#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
    Plist(const char* text);
    Plist(std::int64_t value);
    Plist(int value);
    Plist(double value);
    Plist(bool value);
    Plist(Date value);
    Plist(Data value);

    static Plist dictionary();
    static Plist array();
    static Plist array(Items items);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    explicit operator bool() const { return !isNull(); }

    // Scalars. Reading a number as text or text as a number follows the platform's
    // intValue/stringValue habits: "12" reads as 12, 3 reads as "3", anything else as 0 or "".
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
    bool operator==(const Plist& other) const; // deep comparison

    // Files and bytes. Reading accepts XML and binary; a missing or malformed file gives Null
    // and one log line.
    static Plist readFile(const std::string& path);
    static Plist parse(std::string_view bytes);
    enum class Format { Xml, Binary };
    enum class Atomically { No, Yes };
    std::string serialize(Format format = Format::Xml) const;
    bool writeFile(const std::string& path, Atomically atomically, Format format = Format::Xml) const;

private:
    struct Node;
    std::shared_ptr<Node> m_node;
};

} // namespace qk
