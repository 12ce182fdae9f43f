#pragma once

#include <cstddef>
#include <string>

// What dream reading decides without a screen: how a result name is shown, which name a tapped
// button looks up and with which statement, and how a reading is broken into lines. Names and
// titles are counted in characters, not bytes.
namespace DreamSearch {

// The beginning of the pregnant-woman variant of a dream's name.
inline constexpr const char* kPregnant = "孕妇梦见";

// selectDreamFlag after a category button: 1 for a title beginning with 孕妇, else 2.
int categoryFlag(const std::string& title);
// The category word: the title without its last character.
std::string categoryWord(const std::string& title);

// List rows for a number of results, three names to a row.
int rowCount(std::size_t results);

// The name a list button shows: 孕妇梦见 dropped (behind one space after a typed search), then cut
// to five characters without a trailing "、".
std::string shownName(const std::string& name, int selectBtnPressedFlag);
// The name a tapped button looks up: 孕妇梦见 put back in the pregnant-woman category, or in
// place of the leading space that a typed search shows.
std::string lookupName(const std::string& title, int selectDreamFlag);

// A statement on table `Dream` with its one bound value (?1), and how it reads with the value
// written in (for the log).
struct Statement {
    std::string sql;
    std::string value;
    std::string logged() const;
};
// Names containing the typed text; "%" and "_" in it keep their pattern meaning.
Statement typedSearch(const std::string& text);
// Rows whose Class contains the category word.
Statement categorySearch(const std::string& word);
// The rows of a tapped name: that name exactly when it is shorter than four characters or in the
// pregnant-woman category, else the names containing it.
Statement description(const std::string& name, int selectDreamFlag);

// The reading with "\r\n" after every "。", or after every "！" when it has no "。".
std::string readingText(const std::string& text);

} // namespace DreamSearch
