// Consistency of the almanac text sources that fill data.sqlite3 and the activity captions.
#include "engine/QKGlobalSolarTerms.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

constexpr std::string_view kNothingSuitable = "诸事不宜";
constexpr std::string_view kNothingToAvoid = "无";
// The item codes of the auspicious-day search, in the order of its activity lists.
constexpr std::string_view kSearchAlphabet = "8Vb2]1N0_h5lkHIBpP<TZ[=>mn;DEjFWG7Sd9A@e\\aXJfRKY";
constexpr std::string_view kStemCodes = "0123456789";
constexpr std::string_view kBranchCodes = "0123456789AB";

std::string sourcePath(const std::string& relative)
{
    const char* root = std::getenv("QK_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

enum class Header { None, FirstLine };

std::vector<Row> readTsv(const std::string& relative, Header layout = Header::FirstLine, Row* header = nullptr)
{
    std::ifstream in(sourcePath(relative));
    EXPECT_TRUE(in) << "cannot read " << relative;
    std::vector<Row> rows;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        Row row;
        std::size_t start = 0;
        for (;;) {
            auto tab = line.find('\t', start);
            row.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (first && layout == Header::FirstLine) {
            if (header)
                *header = row;
        } else {
            rows.push_back(std::move(row));
        }
        first = false;
    }
    return rows;
}

std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

struct Captions {
    std::map<std::string, std::string> textOfKey;
    std::multimap<std::string, std::string> keysOfText;
};

const Captions& almanacCaptions()
{
    static const Captions captions = [] {
        Captions c;
        for (const auto& row : readTsv("resources/captions/almanac.tsv", Header::None)) {
            EXPECT_EQ(row.size(), 2u);
            EXPECT_TRUE(c.textOfKey.emplace(row[0], row[1]).second) << "caption key twice: " << row[0];
            c.keysOfText.emplace(row[1], row[0]);
        }
        return c;
    }();
    return captions;
}

const nlohmann::json& descriptions()
{
    static const nlohmann::json records = [] {
        std::ifstream in(sourcePath("resources/plists/jrdesc.json"));
        return nlohmann::json::parse(in);
    }();
    return records;
}

std::string wordOfCode(char code)
{
    auto it = almanacCaptions().textOfKey.find(std::string("YJX_") + code);
    return it == almanacCaptions().textOfKey.end() ? std::string() : it->second;
}

// Verdict tables keyed by (first key, second key) → {suitable, avoided}.
struct VerdictTable {
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> rows;
};

VerdictTable readVerdicts(const std::string& relative, int divisor)
{
    VerdictTable table;
    for (const auto& row : readTsv(relative)) {
        EXPECT_EQ(row.size(), 5u) << relative;
        if (row.size() != 5)
            continue;
        std::pair key { std::stoi(row[1]) / divisor, std::stoi(row[2]) };
        EXPECT_TRUE(table.rows.emplace(key, std::pair { row[3], row[4] }).second)
            << relative << ": key " << key.first << "," << key.second << " twice";
    }
    return table;
}

const VerdictTable& dayVerdicts()
{
    static const VerdictTable table = readVerdicts("resources/data/TGDZYJ.tsv", 1);
    return table;
}

const VerdictTable& hourVerdicts()
{
    static const VerdictTable table = readVerdicts("resources/data/VaRirT.tsv", 10);
    return table;
}

std::set<std::string> activityWords()
{
    std::set<std::string> words;
    for (const auto* table : { &dayVerdicts(), &hourVerdicts() })
        for (const auto& [key, lists] : table->rows)
            for (const auto* text : { &lists.first, &lists.second })
                for (const auto& word : splitWords(*text))
                    if (word != kNothingSuitable && word != kNothingToAvoid)
                        words.insert(word);
    return words;
}

TEST(AlmanacData, VerdictTablesHoldEveryKeyOnce)
{
    struct Case {
        const VerdictTable& table;
        int firstKeys;
        int secondKeys;
    };
    for (const auto& [table, firstKeys, secondKeys] :
        { Case { dayVerdicts(), 12, 60 }, Case { hourVerdicts(), 60, 12 } }) {
        EXPECT_EQ(table.rows.size(), 720u);
        for (int a = 0; a < firstKeys; ++a)
            for (int b = 0; b < secondKeys; ++b)
                EXPECT_TRUE(table.rows.contains({ a, b })) << a << "," << b;
    }
}

TEST(AlmanacData, VerdictListsAreSingleBlankSeparatedWords)
{
    for (const auto* table : { &dayVerdicts(), &hourVerdicts() }) {
        for (const auto& [key, lists] : table->rows) {
            for (const auto* text : { &lists.first, &lists.second }) {
                auto words = splitWords(*text);
                std::string rejoined;
                for (const auto& w : words)
                    rejoined += (rejoined.empty() ? "" : " ") + w;
                EXPECT_EQ(rejoined, *text) << "blanks in row " << key.first << "," << key.second;
                EXPECT_FALSE(words.empty()) << "empty list in row " << key.first << "," << key.second;
                EXPECT_EQ(std::set(words.begin(), words.end()).size(), words.size()) << *text;
                for (auto marker : { kNothingSuitable, kNothingToAvoid }) {
                    if (std::find(words.begin(), words.end(), marker) != words.end()) {
                        EXPECT_EQ(words.size(), 1u) << marker << " among activities: " << *text;
                    }
                }
            }
            EXPECT_NE(lists.first, kNothingToAvoid) << "a suitable list says nothing to avoid";
        }
    }
}

TEST(AlmanacData, EveryActivityWordHasOneCaptionAndAnExplanation)
{
    const auto& captions = almanacCaptions();
    const auto& records = descriptions();
    for (const auto& word : activityWords()) {
        // The detail view explains a word once for every caption key whose text is the word and
        // that has a description record.
        std::vector<std::string> explained;
        auto [first, last] = captions.keysOfText.equal_range(word);
        for (auto it = first; it != last; ++it)
            if (records.contains(it->second))
                explained.push_back(it->second);
        ASSERT_EQ(explained.size(), 1u) << word;
        const auto& key = explained.front();
        const auto& record = records.at(key);
        ASSERT_TRUE(record.is_array() && record.size() >= 4) << key;
        EXPECT_EQ(record[0].get<std::string>(), word);
        EXPECT_FALSE(record[3].get<std::string>().empty()) << key;
    }
    // These two are no activities: the detail view writes "nothing suitable" itself, and a
    // caption with a record would make it appear twice.
    for (auto marker : { kNothingSuitable, kNothingToAvoid })
        EXPECT_EQ(captions.keysOfText.count(std::string(marker)), 0u) << marker;
}

TEST(AlmanacData, EverySearchCodeNamesAWordThatDaysCanBeSuitableFor)
{
    std::set<std::string> suitableWords;
    for (const auto& [key, lists] : dayVerdicts().rows)
        for (const auto& w : splitWords(lists.first))
            suitableWords.insert(w);
    std::set<std::string> seen;
    for (char code : kSearchAlphabet) {
        auto word = wordOfCode(code);
        ASSERT_FALSE(word.empty()) << "no caption YJX_" << code;
        EXPECT_TRUE(seen.insert(word).second) << word << " has two codes";
        EXPECT_TRUE(suitableWords.contains(word)) << "no day is suitable for " << word;
    }
}

TEST(AlmanacData, SexagenaryCodesHaveCaptions)
{
    const auto& captions = almanacCaptions().textOfKey;
    for (char c : kStemCodes)
        EXPECT_TRUE(captions.contains(std::string("TG_") + c)) << c;
    for (char c : kBranchCodes) {
        EXPECT_TRUE(captions.contains(std::string("DZ_") + c)) << c;
        EXPECT_TRUE(captions.contains(std::string("SX_") + c)) << c;
    }
    EXPECT_EQ(captions.at("TG_9") + captions.at("DZ_5") + captions.at("SX_5"), "癸巳蛇");
}

// ---- JYDATA ----

using namespace std::chrono;

struct DayRow {
    year_month_day date;
    int officer;
    std::string code;
    int pillar;
    int monthBranch;
    std::string avoidedCodes;
    std::string suitableCodes;
};

const std::vector<DayRow>& dayRows()
{
    static const std::vector<DayRow> rows = [] {
        Row header;
        auto raw = readTsv("resources/data/JYDATA.tsv", Header::FirstLine, &header);
        EXPECT_EQ(header, (Row { "JYDATE", "JC", "GZ", "RI", "YB", "JI", "YI" }));
        std::vector<DayRow> out;
        for (const auto& r : raw) {
            EXPECT_EQ(r.size(), 7u);
            EXPECT_EQ(r[0].size(), 8u);
            if (r.size() != 7 || r[0].size() != 8)
                continue;
            year_month_day date { year { std::stoi(r[0].substr(0, 4)) }, month(std::stoi(r[0].substr(4, 2))),
                day(std::stoi(r[0].substr(6, 2))) };
            out.push_back({ date, std::stoi(r[1]), r[2], std::stoi(r[3]), std::stoi(r[4]), r[5], r[6] });
        }
        return out;
    }();
    return rows;
}

int stemOf(const DayRow& row, int pair)
{
    return int(kStemCodes.find(row.code[2 * pair]));
}
int branchOf(const DayRow& row, int pair)
{
    return int(kBranchCodes.find(row.code[2 * pair + 1]));
}

int pillarIndex(int stem, int branch)
{
    return (6 * stem - 5 * branch + 60) % 60;
}

TEST(AlmanacData, DayCodesCoverEveryDayOfTheRangeInOrder)
{
    const auto& rows = dayRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().date, 1931y / January / 1);
    EXPECT_EQ(rows.back().date, 2099y / December / 31);
    EXPECT_EQ(rows.size(), std::size_t((sys_days(2099y / December / 31) - sys_days(1931y / January / 1)).count() + 1));
    for (std::size_t i = 1; i < rows.size(); ++i)
        ASSERT_EQ(sys_days(rows[i].date) - sys_days(rows[i - 1].date), days(1)) << i;
}

TEST(AlmanacData, DayPillarsFollowTheSixtyDayCycle)
{
    // 1898-12-27 is a 甲子 day; the cycle has run without a break ever since.
    for (const auto& row : dayRows()) {
        ASSERT_EQ(row.code.size(), 6u);
        int expected = int(((sys_days(row.date) - sys_days(1898y / December / 27)).count()) % 60);
        ASSERT_EQ(row.pillar, expected) << int(row.date.year()) << "-" << unsigned(row.date.month()) << "-"
                                        << unsigned(row.date.day());
        ASSERT_EQ(pillarIndex(stemOf(row, 2), branchOf(row, 2)), expected);
        ASSERT_EQ(branchOf(row, 1), row.monthBranch);
        ASSERT_EQ(row.officer, (row.pillar % 12 - row.monthBranch + 12) % 12);
    }
}

TEST(AlmanacData, YearsTurnAtSpringStartAndMonthsAtTheirTerms)
{
    // 立春 falls on 3-5 February and every other month-opening term between the 3rd and the 9th
    // in these years, so each month's branch changes once, early in the month.
    const DayRow* previous = nullptr;
    for (const auto& row : dayRows()) {
        int y = int(row.date.year());
        unsigned m = unsigned(row.date.month()), d = unsigned(row.date.day());
        int yearStem = stemOf(row, 0), yearBranch = branchOf(row, 0);
        bool newYear = yearStem == (y - 4 + 1000) % 10 && yearBranch == (y - 4 + 1200) % 12;
        bool oldYear = yearStem == (y - 5 + 1000) % 10 && yearBranch == (y - 5 + 1200) % 12;
        ASSERT_TRUE(newYear || oldYear) << y << "-" << m << "-" << d;
        if (m == 1 || (m == 2 && d < 3)) {
            ASSERT_TRUE(oldYear) << y << "-" << m << "-" << d;
        }
        if (m > 2 || (m == 2 && d > 5)) {
            ASSERT_TRUE(newYear) << y << "-" << m << "-" << d;
        }

        int before = int(m - 1) % 12, after = int(m) % 12;
        if (d < 3) {
            ASSERT_EQ(row.monthBranch, before) << y << "-" << m << "-" << d;
        }
        if (d > 9) {
            ASSERT_EQ(row.monthBranch, after) << y << "-" << m << "-" << d;
        }
        if (previous && unsigned(previous->date.month()) == m && previous->monthBranch != row.monthBranch) {
            ASSERT_EQ(previous->monthBranch, before) << "month branch goes back on " << y << "-" << m << "-" << d;
        }

        // The year's stem fixes the stem of its first month (寅); the others follow in order.
        int firstMonthStem = (yearStem % 5 * 2 + 2) % 10;
        ASSERT_EQ(stemOf(row, 1), (firstMonthStem + (row.monthBranch - 2 + 12) % 12) % 10) << y << "-" << m << "-" << d;
        previous = &row;
    }
}

// The year turns on the day of 立春 and the month on the day of its opening term, as the
// engine's own solar-term table gives them.
TEST(AlmanacData, PillarsAgreeWithTheEnginesSolarTerms)
{
    for (const auto& row : dayRows()) {
        int y = int(row.date.year());
        int m = int(unsigned(row.date.month())), d = int(unsigned(row.date.day()));
        int springStart = std::stoi(QKGlobal::GetSPJIEQI(y, 2, 0));
        int pillarYear = (m < 2 || (m == 2 && d < springStart)) ? y - 1 : y;
        int termDay = std::stoi(QKGlobal::GetSPJIEQI(y, m, 0));
        int monthBranch = (d >= termDay ? m : m - 1 + 12) % 12;
        int yearStem = (pillarYear - 4 + 1000) % 10;
        int firstMonthStem = (yearStem % 5 * 2 + 2) % 10;
        std::string where = std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
        ASSERT_EQ(stemOf(row, 0), yearStem) << where;
        ASSERT_EQ(branchOf(row, 0), (pillarYear - 4 + 1200) % 12) << where;
        ASSERT_EQ(branchOf(row, 1), monthBranch) << where;
        ASSERT_EQ(stemOf(row, 1), (firstMonthStem + (monthBranch - 2 + 12) % 12) % 10) << where;
    }
}

TEST(AlmanacData, KnownDays)
{
    struct Case {
        year_month_day date;
        const char* pillars; // year, month and day as stem-branch names
        int dayPillar;
    };
    const Case cases[] = {
        { 2000y / January / 1, "己卯丙子戊午", 54 },
        { 2014y / January / 31, "癸巳乙丑壬寅", 38 }, // lunar new year, before 立春
        { 2014y / February / 4, "甲午丙寅丙午", 42 }, // 立春
        { 2015y / February / 3, "甲午丁丑庚戌", 46 },
        { 2015y / February / 4, "乙未戊寅辛亥", 47 }, // 立春, still before the lunar new year
        { 1931y / January / 5, "庚午戊子庚申", 56 }, { 1931y / January / 6, "庚午己丑辛酉", 57 }, // 小寒
    };
    const auto& captions = almanacCaptions().textOfKey;
    for (const auto& c : cases) {
        const DayRow* found = nullptr;
        for (const auto& row : dayRows())
            if (row.date == c.date)
                found = &row;
        ASSERT_NE(found, nullptr);
        std::string names;
        for (int i = 0; i < 3; ++i)
            names += captions.at(std::string("TG_") + found->code[2 * i])
                + captions.at(std::string("DZ_") + found->code[2 * i + 1]);
        EXPECT_EQ(names, c.pillars) << int(c.date.year()) << "-" << unsigned(c.date.month()) << "-"
                                    << unsigned(c.date.day());
        EXPECT_EQ(found->pillar, c.dayPillar);
    }
}

TEST(AlmanacData, DayCodesListExactlyTheCodedWordsOfTheDaysVerdict)
{
    std::map<std::string, char> codeOfWord;
    for (char code : kSearchAlphabet)
        codeOfWord[wordOfCode(code)] = code;
    auto expectedCodes = [&](const std::string& list) {
        std::set<char> codes;
        for (const auto& w : splitWords(list))
            if (auto it = codeOfWord.find(w); it != codeOfWord.end())
                codes.insert(it->second);
        return codes;
    };
    for (const auto& row : dayRows()) {
        const auto& [yi, ji] = dayVerdicts().rows.at({ row.officer, row.pillar });
        ASSERT_EQ(std::set<char>(row.suitableCodes.begin(), row.suitableCodes.end()), expectedCodes(yi))
            << int(row.date.year()) << "-" << unsigned(row.date.month()) << "-" << unsigned(row.date.day());
        ASSERT_EQ(row.suitableCodes.size(), expectedCodes(yi).size()) << "a code twice";
        ASSERT_EQ(std::set<char>(row.avoidedCodes.begin(), row.avoidedCodes.end()), expectedCodes(ji));
    }
}

// ---- Sayings of the day ----

TEST(AlmanacData, OneSayingForEveryDayOfALeapYearNoneRepeated)
{
    Row header;
    auto rows = readTsv("resources/data/DailyWords.tsv", Header::FirstLine, &header);
    EXPECT_EQ(header, (Row { "id", "time", "words", "source" }));
    std::vector<std::string> expectedKeys;
    for (auto d = sys_days(2000y / January / 1); d <= sys_days(2000y / December / 31); d += days(1)) {
        year_month_day ymd { d };
        char key[16];
        std::snprintf(key, sizeof key, "%02u%02u", unsigned(ymd.month()), unsigned(ymd.day()));
        expectedKeys.emplace_back(key);
    }
    ASSERT_EQ(rows.size(), expectedKeys.size());
    std::set<std::string> sayings;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 4u);
        EXPECT_EQ(rows[i][1], expectedKeys[i]);
        EXPECT_FALSE(rows[i][2].empty());
        EXPECT_FALSE(rows[i][3].empty()) << "no source for " << rows[i][1];
        EXPECT_TRUE(sayings.insert(rows[i][2]).second) << "repeated: " << rows[i][2];
    }
}

} // namespace
