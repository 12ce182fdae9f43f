#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// A text for the screen, made of runs that are each the program's or its user's. The program's
// runs are shown in the script its user chose (the shown-text filter); a user's runs stay as he
// wrote them. The kind is given where the text is made: a string converts to a run of the
// program's, userText() makes one of the user's, and a composed text ("妈妈  23岁生日") joins runs
// of both with +.
class Text {
public:
    enum class Kind { Program, User };
    struct Run {
        std::string_view text;
        Kind kind;
    };

    Text() = default;
    Text(std::string text)
        : Text(std::move(text), Kind::Program)
    {
    }
    Text(std::string_view text)
        : Text(std::string(text), Kind::Program)
    {
    }
    Text(const char* text)
        : Text(std::string(text), Kind::Program)
    {
    }
    Text(std::string text, Kind kind);

    // Every run as written, joined.
    const std::string& string() const { return m_written; }
    bool empty() const { return m_written.empty(); }
    std::vector<Run> runs() const;
    // The text as the screen shows it now: the program's runs through the filter.
    std::string shown() const;
    // Whether the filter leaves the whole text alone: it is its user's, or empty.
    bool isUsers() const;

    Text& operator+=(const Text& more);
    friend Text operator+(Text a, const Text& b) { return a += b; }
    friend bool operator==(const Text& a, const Text& b) = default;

private:
    std::string m_written;
    // Where each run ends (bytes of m_written) and whose it is; neighbours differ in kind.
    struct Bound {
        std::size_t end = 0;
        Kind kind = Kind::Program;
        friend bool operator==(const Bound&, const Bound&) = default;
    };
    std::vector<Bound> m_bounds;
};

// What a user wrote (a memo's title, a name he gave, a word he looks for): shown as written.
inline Text userText(std::string text)
{
    return Text(std::move(text), Text::Kind::User);
}

// A text already in the form the screen shows (the program's words converted once, then cut to
// fit): the filter leaves it alone.
inline Text shownAsIs(std::string shown)
{
    return Text(std::move(shown), Text::Kind::User);
}

} // namespace qk
