#include "calendar/DayNines.h"

#include "engine/QKGlobalSolarTerms.h"
#include "platform/foundation/Strings.h"

#include <optional>
#include <span>

namespace DayNines {

namespace {

enum class Form { Bracket, Counted };

// One run of days measured from a period's start: offsets first … last name `period`, the
// first day of the run being day `firstNumber` of that period.
struct Run {
    int first;
    int last;
    const char* period;
    Form form;
    int firstNumber = 1;
};

struct MonthRule {
    int month;
    int group; // where the start day is found
    int index;
    std::span<const Run> runs;
};

constexpr Run kJanuary[] { { -9, -1, "二九", Form::Bracket }, { 0, 8, "三九", Form::Bracket },
    { 9, 17, "四九", Form::Bracket }, { 18, 23, "五九", Form::Bracket } };
constexpr Run kFebruary[] { { -9, -1, "五九", Form::Bracket }, { 0, 8, "六九", Form::Bracket },
    { 9, 17, "七九", Form::Bracket }, { 18, 26, "八九", Form::Bracket } };
constexpr Run kMarch[] { { -9, -1, "八九", Form::Bracket }, { 0, 8, "九九", Form::Bracket } };
constexpr Run kJuly[] { { 0, 8, "初伏", Form::Bracket }, { 9, 9, "初伏", Form::Counted, 10 },
    { 10, 18, "中伏", Form::Bracket }, { 19, 25, "中伏", Form::Counted, 10 } };
constexpr Run kAugust[] { { 0, 8, "末伏", Form::Bracket }, { 9, 9, "末伏", Form::Counted, 10 } };
constexpr Run kDecember[] { { 0, 8, "一九", Form::Bracket }, { 9, 17, "二九", Form::Bracket } };

constexpr MonthRule kRules[] { { 1, 1, 0, kJanuary }, { 2, 2, 0, kFebruary }, { 3, 3, 0, kMarch }, { 7, 3, 1, kJuly },
    { 8, 4, 0, kAugust }, { 12, 4, 1, kDecember } };

// The start day the tables give; none where they have no value.
std::optional<int> startDay(int year, int group, int index)
{
    std::string text = QKGlobal::GetSPJIU(year, group, index);
    int day = int(qk::intValue(text));
    if (text.empty() || day <= 0)
        return std::nullopt;
    return day;
}

std::string named(const char* period, Form form, int number)
{
    if (form == Form::Bracket)
        return std::string(period) + "[" + std::to_string(number) + "]";
    return std::string(period) + "第" + std::to_string(number) + "天";
}

} // namespace

std::string labelJQ(qk::CivilDate day)
{
    for (const MonthRule& rule : kRules) {
        if (rule.month != day.month)
            continue;
        auto start = startDay(day.year, rule.group, rule.index);
        if (!start)
            return {};
        int offset = day.day - *start;
        if (rule.month == 8 && offset < 0) {
            // Before the last dog days August goes on counting the middle ones from July.
            auto middle = startDay(day.year, 3, 2);
            return middle ? named("中伏", Form::Counted, day.day + 32 - *middle) : std::string();
        }
        for (const Run& run : rule.runs) {
            if (offset >= run.first && offset <= run.last)
                return named(run.period, run.form, run.firstNumber + offset - run.first);
        }
        return {};
    }
    return {};
}

} // namespace DayNines
