/*
 * Answers from a fixed table of 28 ages by 12 lunar months and keeps no state. A row is the
 * nominal age less kFirstAge; entry looks the number up and answerText turns it into words.
 * solarWheelBounds limits the birth years to the same span of ages, so the three have to change
 * together with the table.
 */
#include "birthchart/BoyGirlPrediction.h"

#include <array>

namespace BoyGirlPrediction {

namespace {

using Row = std::array<int, 12>;

// Nominal ages 18 to 45 down, lunar months 1 to 12 across.
constexpr std::array<Row, 28> kTable { {
    { 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, // 18
    { 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0 }, // 19
    { 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1 }, // 20
    { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 21
    { 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0 }, // 22
    { 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0 }, // 23
    { 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0 }, // 24
    { 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1 }, // 25
    { 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0 }, // 26
    { 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1 }, // 27
    { 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0 }, // 28
    { 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0 }, // 29
    { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1 }, // 30
    { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, // 31
    { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, // 32
    { 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1 }, // 33
    { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1 }, // 34
    { 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1 }, // 35
    { 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1 }, // 36
    { 1, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1 }, // 37
    { 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0 }, // 38
    { 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0 }, // 39
    { 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0 }, // 40
    { 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1 }, // 41
    { 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0 }, // 42
    { 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1 }, // 43
    { 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0 }, // 44
    { 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1 }, // 45
} };
// Adding or dropping a row without moving the age limits stops the build: 45 − 18 + 1 = 28.
static_assert(kTable.size() == kLastAge - kFirstAge + 1);
// Row 25 − 18 = 7, column 6 − 1 = 5.
static_assert(kTable[7][5] == 1, "age 25, sixth month: the answer shown when the page opens");
static_assert(kTable[13][0] == 1, "age 31, first month: the answer of the untouched inputs");

} // namespace

std::optional<int> entry(int row, int monthIndex)
{
    // The check comes before the casts, because a negative index would become a huge std::size_t.
    if (row < 0 || row >= int(kTable.size()) || monthIndex < 0 || monthIndex >= 12)
        return std::nullopt;
    return kTable[std::size_t(row)][std::size_t(monthIndex)];
}

std::string_view answerText(int entry)
{
    if (entry < 0)
        return {};
    return entry ? "生育男孩" : "生育女孩";
}

WheelBounds solarWheelBounds(int nowYear)
{
    // For 2024 this gives 1980 to 2007, and the nominal ages 2024 − 1980 + 1 = 45 and 2024 − 2007
    // + 1 = 18 are the two ends of the table.
    return { qk::dateFrom(nowYear - 44, 1, 1), qk::dateFrom(nowYear - 17, 12, 31) };
}

} // namespace BoyGirlPrediction
