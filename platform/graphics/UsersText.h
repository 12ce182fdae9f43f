#pragma once

#include "platform/graphics/Text.h"

#include <compare>
#include <cstddef>
#include <ostream>
#include <string>

namespace qk {

// What a user wrote as his data keeps it (a memo's title and content, a name he gave). On its way
// to the screen it becomes a user's run of Text by itself, so `label->setText(row.title)` shows it
// as written. It never passes for the program's words: it does not become a std::string unless
// its reader says str() (storage, search, sorting, file names), joined with + it makes a composed
// Text whose run of it stays the user's, and += onto a std::string does not compile.
class UsersText {
public:
    UsersText() = default;
    UsersText(std::string text)
        : m_text(std::move(text))
    {
    }
    UsersText(const char* text)
        : m_text(text)
    {
    }

    const std::string& str() const { return m_text; }
    operator Text() const { return userText(m_text); }
    operator DeclaredText() const { return userText(m_text); }
    bool empty() const { return m_text.empty(); }
    std::size_t size() const { return m_text.size(); }

    friend bool operator==(const UsersText&, const UsersText&) = default;
    friend std::strong_ordering operator<=>(const UsersText&, const UsersText&) = default;
    friend bool operator==(const UsersText& a, const std::string& b) { return a.m_text == b; }
    friend bool operator==(const UsersText& a, const char* b) { return a.m_text == b; }

    // A composed text: the user's run beside the other words' runs.
    friend Text operator+(const UsersText& a, const Text& b) { return Text(a) + b; }
    friend Text operator+(const Text& a, const UsersText& b) { return a + Text(b); }
    friend Text operator+(const UsersText& a, const UsersText& b) { return Text(a) + Text(b); }
    friend Text operator+(const UsersText& a, const std::string& b) { return Text(a) + Text(b); }
    friend Text operator+(const std::string& a, const UsersText& b) { return Text(a) + Text(b); }
    friend Text operator+(const UsersText& a, const char* b) { return Text(a) + Text(b); }
    friend Text operator+(const char* a, const UsersText& b) { return Text(a) + Text(b); }
    // For test failures.
    friend void PrintTo(const UsersText& text, std::ostream* out) { *out << '"' << text.m_text << '"'; }
    // Appended to a plain string it would be shown as the program's words.
    friend std::string& operator+=(std::string&, const UsersText&) = delete;

private:
    std::string m_text;
};

} // namespace qk
