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
    std::vector<const Entry*> firstOfDay(texts.size(), nullptr);
    for (const auto& [day, entries] : entriesByDay) {
        if (!entries.empty() && day >= 1 && day <= static_cast<int>(texts.size()))
            firstOfDay[std::size_t(day - 1)] = &entries.front();
    }
    return apply(texts, firstOfDay, shown);
}

std::map<int, int> apply(std::vector<std::string>& texts, std::span<const Entry* const> firstOfDay, Shown shown)
{
    std::map<int, int> marks;
    for (std::size_t index = 0; index < firstOfDay.size() && index < texts.size(); ++index) {
        if (!firstOfDay[index])
            continue;
        int day = int(index) + 1;
        const Entry& first = *firstOfDay[index];
        int k = first.kind;
        marks.emplace_hint(marks.end(), day, k > 0 ? 1 : 0);
        if (!(k > 0 ? shown.important : shown.ordinary))
            continue;
        const std::string& title = first.title.empty() && k != 2 && k != 3 ? first.content : first.title;
        std::string& text = texts[index];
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
