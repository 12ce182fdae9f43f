#include "userdata/MemoMonthMarks.h"

namespace MemoMonthMarks {

namespace {

// Whether the text's last character is the kind marker: an ASCII byte is never part of a longer
// sequence, so the last byte tells.
bool endsInMarker(const std::string& text, char marker)
{
    return !text.empty() && text.back() == marker;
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
        std::string_view title = first.title.empty() && k != 2 && k != 3 ? first.content : first.title;
        std::string& text = texts[index];
        if (k < 1) {
            // An ordinary title never replaces another memo's title.
            if (!endsInMarker(text, '7') && !endsInMarker(text, '8'))
                text = std::string(title) + "7";
        } else if (!endsInMarker(text, '8')) {
            text = std::string(title) + (k == 3 ? "纪念日" : k == 2 ? "生日" : "") + "8";
        }
    }
    return marks;
}

} // namespace MemoMonthMarks
