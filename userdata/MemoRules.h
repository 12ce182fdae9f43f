#pragma once

#include "userdata/BmemoRow.h"

// The repeat rules of memo rows as tests of one day, without the database: what the month grid's
// per-day filter and the day page ask of a row.
namespace MemoRules {

// A day with what the rules compare: its lunar date and its Sunday-first weekday.
struct Day {
    qk::CivilDate date;
    LunarDay lunar;
    int weekday = 0; // 1 Sunday … 7 Saturday

    static Day of(qk::CivilDate date);
    // Each day of the month from the 1st, as `of` gives them, for a pass over a whole month.
    static std::vector<Day> ofMonth(int year, int month, int dayCount);
};

// The row's occurrence on the day is not after the end of its series. The occurrence is at the
// row's hour and minute, those of its start when it keeps no reminder.
bool notAfterEnd(const BmemoRow& row, qk::CivilDate day);

// The rule's own day test, without the start and end: the weekday, day of the month, month and
// day, or lunar day it repeats on. Rules that repeat every day or by a count of days pass every day.
bool fallsOnRuleDay(const BmemoRow& row, MemoCycle rule, const Day& day);

// Whether the day is an occurrence of the row under the rule (normally the row's own). No rule
// has occurrences before the row's start day; every rule but once also ends with the series.
// Rules without a day test (nth weekday, unknown values) never occur.
bool occursOn(const BmemoRow& row, MemoCycle rule, const Day& day);
inline bool occursOn(const BmemoRow& row, const Day& day)
{
    return occursOn(row, row.cycle, day);
}

} // namespace MemoRules
