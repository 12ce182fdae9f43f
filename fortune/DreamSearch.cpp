#include "fortune/DreamSearch.h"

#include "platform/foundation/Strings.h"

namespace DreamSearch {

namespace {

constexpr std::size_t kShownLength = 5;
constexpr const char* kCut = "…";
constexpr std::size_t kExactBelow = 4;

// The statement's text with the value as a quoted literal, single quotes doubled.
std::string literal(const std::string& value)
{
    return "'" + qk::replaceAll(value, "'", "''") + "'";
}

// Appends "\r\n" after every `mark`; the text after the last one follows unchanged.
std::string breakAfter(std::string rest, const std::string& mark)
{
    std::string broken;
    for (auto at = rest.find(mark); at != std::string::npos; at = rest.find(mark)) {
        broken += rest.substr(0, at + mark.size()) + "\r\n";
        rest.erase(0, at + mark.size());
    }
    return broken + rest;
}

} // namespace

int categoryFlag(const std::string& title)
{
    return qk::hasPrefix(title, "孕妇") ? 1 : 2;
}

std::string categoryWord(const std::string& title)
{
    std::size_t length = qk::utf8::length(title);
    return length == 0 ? std::string() : qk::utf8::substring(title, 0, length - 1);
}

int rowCount(std::size_t results)
{
    return int(results / 3 + (results % 3 ? 1 : 0));
}

std::string shownName(const std::string& name, int selectBtnPressedFlag)
{
    std::string shown = name;
    if (qk::hasPrefix(name, kPregnant)) {
        shown = qk::utf8::substring(name, qk::utf8::length(kPregnant));
        if (selectBtnPressedFlag == 1)
            shown = " " + shown;
    }
    if (qk::utf8::length(shown) > kShownLength) {
        // A longer name says that it goes on; the lookup takes the mark off again.
        shown = qk::utf8::substring(shown, 0, kShownLength);
        if (qk::hasSuffix(shown, "、"))
            shown.erase(shown.size() - std::string("、").size());
        shown += kCut;
    }
    return shown;
}

std::string lookupName(const std::string& shownTitle, int selectDreamFlag)
{
    std::string title = shownTitle;
    if (qk::hasSuffix(title, kCut))
        title.erase(title.size() - std::string_view(kCut).size());
    if (selectDreamFlag == 1)
        return kPregnant + title;
    if (qk::hasPrefix(title, " "))
        return kPregnant + title.substr(1);
    return title;
}

std::string Statement::logged() const
{
    std::string shown = sql;
    auto at = shown.find("?1");
    if (at != std::string::npos)
        shown.replace(at, 2, literal(value));
    return shown;
}

Statement typedSearch(const std::string& text)
{
    return { "Select * From Dream Where DreamName like ?1", "%" + text + "%" };
}

Statement categorySearch(const std::string& word)
{
    return { "Select * From Dream Where Class like ?1", "%" + word + "%" };
}

Statement description(const std::string& name, int selectDreamFlag)
{
    if (selectDreamFlag == 1 || qk::utf8::length(name) < kExactBelow)
        return { "Select * From Dream Where DreamName  = ?1", name };
    return { "Select * From Dream Where DreamName  like ?1", "%" + name + "%" };
}

std::string readingText(const std::string& text)
{
    if (text.find("。") != std::string::npos)
        return breakAfter(text, "。");
    if (text.find("！") != std::string::npos)
        return breakAfter(text, "！");
    return text;
}

} // namespace DreamSearch
