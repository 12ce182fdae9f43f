#include "userdata/MemoMonthMarks.h"

#include "platform/foundation/Strings.h"

namespace MemoMonthMarks {

namespace {

std::string lastCharacter(const std::string& text)
{
    auto length = qk::utf8::length(text);
    return length == 0 ? std::string() : qk::utf8::substring(text, length - 1, 1);
}

} // namespace

std::map<int, int> apply(
    std::vector<std::string>& texts, const std::map<int, std::vector<Entry>>& entriesByDay, Shown shown)
{
    std::map<int, int> marks;
    for (const auto& [day, entries] : entriesByDay) {
        if (entries.empty() || day < 1 || day > static_cast<int>(texts.size()))
            continue;
        const Entry& first = entries.front();
        int k = first.kind;
        std::string title = first.title;
        if (title.empty() && k != 2 && k != 3)
            title = first.content;
        marks[day] = k > 0 ? 1 : 0;
        if (!(k > 0 ? shown.important : shown.ordinary))
            continue;
        std::string& text = texts[day - 1];
        std::string suffix = lastCharacter(text);
        if (k < 1) {
            // An ordinary title never replaces another memo's title.
            if (suffix != "7" && suffix != "8")
                text = title + "7";
        } else if (suffix != "8") {
            text = title + (k == 3 ? "纪念日" : k == 2 ? "生日" : "") + "8";
        }
    }
    return marks;
}

} // namespace MemoMonthMarks
