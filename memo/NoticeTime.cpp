#include "memo/NoticeTime.h"

#include "memo/QKGlobalReminders.h"
#include "platform/foundation/Strings.h"

#include <algorithm>

namespace NoticeTime {

int hourOfDay(bool afternoon, int hour12)
{
    return hour12 % 12 + (afternoon ? 12 : 0);
}

std::optional<Choice> parse(const std::string& text)
{
    auto parts = QKGlobal::returnArrayFromString(text);
    if (parts.size() != 4)
        return std::nullopt;
    Choice choice;
    for (std::size_t row = 0; row < kLeads.size(); ++row) {
        if (parts[0] == kLeads[row])
            choice.lead = int(row);
    }
    choice.halfDay = parts[1] == kHalfDays[0] ? 0 : 1;
    choice.hour = std::clamp(int(qk::intValue(parts[2])), 1, 12);
    choice.minute = std::clamp(int(qk::intValue(parts[3])), 0, 59);
    return choice;
}

std::string timeText(const Choice& choice)
{
    std::string minute = (choice.minute < 10 ? "0" : "") + std::to_string(choice.minute);
    return std::string(kHalfDays[choice.halfDay]) + " " + std::to_string(choice.hour) + ":" + minute;
}

std::string text(const Choice& choice)
{
    return std::string(kLeads[choice.lead]) + " " + timeText(choice);
}

} // namespace NoticeTime
