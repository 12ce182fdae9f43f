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
// of both with +. A run of the program's may name the reviewed words it is written in (the
// classical jokes, where 云 is "said"): the filter converts it with them (inWordsOf()).
class Text {
public:
    enum class Kind { Program, User };
    struct Run {
        std::string_view text;
        Kind kind;
        std::string_view words; // the program's runs: the name of their word list, empty for none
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
    // A text of the program's in the words of the named list; `words` names it for the program's
    // lifetime (a literal).
    Text(std::string text, std::string_view words);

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
        std::string_view words;
        friend bool operator==(const Bound&, const Bound&) = default;
    };
    std::vector<Bound> m_bounds;
};

// A text whose maker says whose words it holds: it takes a Text (userText(), a composed text, or
// Text(...) for the program's), never a bare string, which would silently be the program's. Fields
// and setters where a user's words may come take one, so no page passes them as the program's
// without saying so in its code.
class DeclaredText : public Text {
public:
    DeclaredText() = default;
    DeclaredText(Text text)
        : Text(std::move(text))
    {
    }
    DeclaredText(std::string) = delete;
    DeclaredText(std::string_view) = delete;
    DeclaredText(const char*) = delete;
};

// What a user wrote (a memo's title, a name he gave, a word he looks for): shown as written.
inline Text userText(std::string text)
{
    return Text(std::move(text), Text::Kind::User);
}

// What users wrote (names in a list of recipients), each his run, with `separator` between them.
Text joinedUserTexts(const std::vector<std::string>& parts, const Text& separator);

// Words of the program's written in a register of their own (the classical jokes, list "jrdesc"):
// shown in the chosen script with that list's reviewed words.
inline Text inWordsOf(std::string text, std::string_view words)
{
    return Text(std::move(text), words);
}

// A text already in the form the screen shows (the program's words converted once, then cut to
// fit): the filter leaves it alone.
inline Text shownAsIs(std::string shown)
{
    return Text(std::move(shown), Text::Kind::User);
}

} // namespace qk
