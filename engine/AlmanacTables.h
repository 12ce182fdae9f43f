#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The reference database's per-day almanac tables, read once per bundle into memory: the day rows
// of JYDATA by day number, the suitable and avoided activities of TGDZYJ (TGDZYJT in the
// traditional script) by day officer and day pillar, already split into words, the sayings of
// the days and the double hours of the day pillars. A day page asks them without a query.
class AlmanacTables {
public:
    // One JYDATA row; the numbers are its columns' values, the texts its codes.
    struct Day {
        int officer = 0; // JC, 0-11
        std::string pillars; // GZ: year, month and day pillar codes in pairs
        int dayPillar = 0; // RI, 0-59
        int monthBranch = 0; // YB
        std::string avoidedCodes; // JI
        std::string suitableCodes; // YI
    };
    // The day's row; empty outside the table.
    static std::shared_ptr<const Day> day(std::chrono::sys_days date);

    // The row of TGDZYJ as the day page reads it (five fields), and its activity texts as words.
    struct Activities {
        std::vector<std::string> row;
        std::vector<std::string> suitable;
        std::vector<std::string> avoided;
    };
    enum class Script { Simplified, Traditional };
    // Empty when the table has no row for them.
    static std::shared_ptr<const Activities> activities(int officer, int dayPillar, Script script);

    // The saying of the day from DailyWords (DailyWordsT), by its month and day; empty when the
    // table has none.
    static std::string dailyWords(int month, int day, Script script);

    // The double hours of a day pillar number (VaRirT, VaRirTT: the rows whose gz / 10 is the
    // number), five fields each, in the order of their hour.
    using Rows = std::vector<std::vector<std::string>>;
    static std::shared_ptr<const Rows> doubleHours(int dayNumber, Script script);

    // The words of an activity text, separated by blanks.
    static std::vector<std::string> wordsOf(const std::string& text);

    // Drops what was read; the next look-up reads the tables again.
    static void forget();
};
