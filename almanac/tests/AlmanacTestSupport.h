#pragma once

#include "almanac/DayAlmanac.h"
#include "almanac/PengzuTaboos.h"

#include <gtest/gtest.h>

#include <string>

// Computes a day that must lie in range; a refusal fails the test with its reason.
inline DayAlmanac almanacOf(qk::CivilDate date, int clockHour = 10, AlmanacScript script = AlmanacScript::Simplified,
    const PengzuTaboos& taboos = PengzuTaboos())
{
    auto result = DayAlmanac::compute(date, clockHour, script, taboos);
    if (auto* error = std::get_if<AlmanacError>(&result)) {
        ADD_FAILURE() << date.year << "-" << date.month << "-" << date.day << ": " << DayAlmanac::describe(*error);
        return {};
    }
    return std::get<DayAlmanac>(std::move(result));
}

inline const char* scriptName(AlmanacScript script)
{
    return script == AlmanacScript::Traditional ? "traditional" : "simplified";
}

inline std::string dateText(qk::CivilDate date)
{
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}
