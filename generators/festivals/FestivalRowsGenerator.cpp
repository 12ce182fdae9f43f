// Writes the built-in festival rows (bmemo, memo_type 5) of the seed user database from the
// engine's festival tables, one row per festival and region:
//   - fixed solar dates: every year (cycle 4); fixed lunar dates: every lunar year (cycle 6);
//   - the n-th weekday of a month: cycle 7;
//   - a festival kept from a founding year carries that year in syear; its per-year rows start there;
//   - everything else (the last Monday of a month, the Monday on or before the 25th, the last
//     day of a lunar month such as New Year's Eve, Easter and its neighbours, the per-year
//     tables): one row per year (cycle 0).
//
// It also writes the festival-name table's source: every title the rows carry, so that the month
// grid can show each built-in festival in traditional script (the build adds the traditional forms).
//
//   festival_rows_generator <festivals.tsv> <bmemo.tsv> <jieRiNameTable.tsv>          write both
//   festival_rows_generator --check <festivals.tsv> <bmemo.tsv> <jieRiNameTable.tsv>  fail when one differs
#include "engine/FestivalTables.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "userdata/UserDatabaseTables.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace tables = QKGlobal::FestivalTables;
using namespace std::chrono;

// Row ids: the yearly rows below the ids that the upgrades insert (686-770), the per-year rows
// above them; every id stays under 10000, which the millisecond fix of old rows never touches.
constexpr int kFirstYearlyId = 1;
constexpr int kLastYearlyId = 685;
constexpr int kFirstDatedId = 771;
constexpr int kLastDatedId = 9999;
// Years that get per-year rows: those of the solar-term table.
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2100;

// The built-in rows fill the columns of the rebuilt table; the upgrades' modifytime and
// lastTimeSet are set by the seed's own statement.
constexpr auto& kColumns = UserDatabaseTables::kMemoColumns;
constexpr std::size_t kColumnCount = UserDatabaseTables::kRebuiltMemoColumns;

struct Row {
    std::map<std::string, std::string> values;
    void set(const std::string& column, int value) { values[column] = std::to_string(value); }
};

std::optional<std::map<std::string, std::string>> readCaptions(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::map<std::string, std::string> captions;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        auto tab = line.find('\t');
        if (tab != std::string::npos)
            captions[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return captions;
}

class Writer {
public:
    explicit Writer(const std::map<std::string, std::string>& captions)
        : m_captions(captions)
    {
    }

    bool ok() const { return m_ok; }

    // The festival-name table's source: a header and every distinct title, in code-point order.
    std::string names() const
    {
        std::set<std::string> titles;
        for (const auto& row : m_rows)
            titles.insert(row.values.at("title"));
        std::string text = "jieRiTitle\n";
        for (const auto& title : titles)
            text += title + "\n";
        return text;
    }

    Row festival(std::string_view key, std::string_view rowRegion, int cycle)
    {
        Row row;
        auto caption = m_captions.find(std::string(key));
        auto code = QKGlobal::FestivalRegionCode(rowRegion);
        if (caption == m_captions.end() || !code) {
            std::fprintf(stderr, "festival_rows_generator: no caption or region code for %.*s (%.*s)\n",
                int(key.size()), key.data(), int(rowRegion.size()), rowRegion.data());
            m_ok = false;
        }
        row.values["time"] = "1";
        row.set("memo_type", 5);
        row.values["title"] = caption == m_captions.end() ? std::string(key) : caption->second;
        row.set("hour", 9);
        row.set("minute", 30);
        row.set("rhour", 9);
        row.set("rminute", 30);
        row.set("interval", 0);
        row.set("cycle", cycle);
        row.set("remind_type", 1);
        row.set("country", code.value_or(0));
        return row;
    }

    void yearly(Row row)
    {
        if (m_nextYearlyId > kLastYearlyId) {
            std::fprintf(stderr, "festival_rows_generator: more yearly rows than ids\n");
            m_ok = false;
        }
        row.set("createtime", m_nextYearlyId++);
        m_rows.push_back(std::move(row));
    }

    void dated(std::string_view key, std::string_view rowRegion, year_month_day date)
    {
        Row row = festival(key, rowRegion, 0);
        int smonth = int(unsigned(date.month())) - 1, sdate = int(unsigned(date.day()));
        row.set("syear", int(date.year()));
        row.set("smonth", smonth);
        row.set("sdate", sdate);
        row.set("rsyear", int(date.year()));
        row.set("rsmonth", smonth);
        row.set("rsdate", sdate);
        if (m_nextDatedId > kLastDatedId) {
            std::fprintf(stderr, "festival_rows_generator: more dated rows than ids\n");
            m_ok = false;
        }
        row.set("createtime", m_nextDatedId++);
        m_rows.push_back(std::move(row));
    }

    std::string text() const
    {
        std::ostringstream out;
        for (std::size_t i = 0; i < kColumnCount; ++i)
            out << kColumns[i].name << (i + 1 < kColumnCount ? '\t' : '\n');
        for (const auto& row : m_rows) {
            for (std::size_t i = 0; i < kColumnCount; ++i) {
                auto value = row.values.find(std::string(kColumns[i].name));
                out << (value == row.values.end() ? std::string("\\N") : value->second)
                    << (i + 1 < kColumnCount ? '\t' : '\n');
            }
        }
        return out.str();
    }

private:
    const std::map<std::string, std::string>& m_captions;
    std::vector<Row> m_rows;
    int m_nextYearlyId = kFirstYearlyId;
    int m_nextDatedId = kFirstDatedId;
    bool m_ok = true;
};

year_month_day dateOf(int year, std::string_view mmdd)
{
    unsigned month = unsigned(std::stoi(std::string(mmdd.substr(0, 2))));
    unsigned day = unsigned(std::stoi(std::string(mmdd.substr(2, 2))));
    return std::chrono::year { year } / month / day;
}

std::string_view rowRegionOf(std::string_view region)
{
    const auto* entry = tables::region(region);
    return entry ? entry->rowRegionKey : region;
}

// A festival kept only from a founding year carries that year as the first year of its yearly
// row (syear), the way a repeating memo keeps the year it starts in.
void setFirstYear(Row& row, std::string_view region, std::string_view key)
{
    if (int year = tables::firstYearOf(region, key))
        row.set("syear", year);
}

void writeRows(Writer& writer)
{
    for (const auto& region : tables::regions()) {
        for (const auto& entry : region.solar) {
            Row row = writer.festival(entry.key, region.rowRegionKey, 4);
            setFirstYear(row, region.key, entry.key);
            auto date = dateOf(2000, entry.date);
            row.set("smonth", int(unsigned(date.month())) - 1);
            row.set("sdate", int(unsigned(date.day())));
            row.set("rsmonth", int(unsigned(date.month())) - 1);
            row.set("rsdate", int(unsigned(date.day())));
            writer.yearly(std::move(row));
        }
        for (const auto& entry : region.lunar) {
            if (tables::isLastDayOfLunarMonth(entry.date))
                continue;
            Row row = writer.festival(entry.key, region.rowRegionKey, 6);
            setFirstYear(row, region.key, entry.key);
            int month = std::stoi(std::string(entry.date.substr(0, 2)));
            int day = std::stoi(std::string(entry.date.substr(2, 2)));
            row.set("nmonth", month);
            row.set("ndate", day);
            row.set("rnmonth", month);
            row.set("rndate", day);
            writer.yearly(std::move(row));
        }
    }
    for (const auto& holiday : tables::weekdayHolidays()) {
        auto occurrence = tables::weekOfMonthOf(holiday.rule);
        if (!occurrence)
            continue;
        Row row = writer.festival(holiday.key, rowRegionOf(holiday.region), 7);
        setFirstYear(row, holiday.region, holiday.key);
        row.set("smonth", holiday.month - 1);
        row.set("rsmonth", holiday.month - 1);
        row.set("week_of_month", occurrence->weekOfMonth);
        row.set("day_of_week", occurrence->dayOfWeek);
        row.set("rday_of_week", occurrence->dayOfWeek);
        writer.yearly(std::move(row));
    }

    for (const auto& region : tables::regions()) {
        for (const auto& entry : region.lunar) {
            if (!tables::isLastDayOfLunarMonth(entry.date))
                continue;
            for (int year = std::max(kFirstYear, tables::firstYearOf(region.key, entry.key)); year <= kLastYear;
                 ++year) {
                if (auto date = tables::solarDateInYear(year, entry.date))
                    writer.dated(entry.key, region.rowRegionKey, *date);
            }
        }
    }
    for (const auto& holiday : tables::weekdayHolidays()) {
        if (tables::weekOfMonthOf(holiday.rule))
            continue;
        for (int year = std::max(kFirstYear, tables::firstYearOf(holiday.region, holiday.key)); year <= kLastYear;
             ++year) {
            int day = tables::dayOfRule(holiday.rule, year, holiday.month);
            writer.dated(holiday.key, rowRegionOf(holiday.region),
                std::chrono::year { year } / unsigned(holiday.month) / unsigned(day));
        }
    }
    for (const auto& holiday : tables::easterHolidays()) {
        for (int year = std::max(tables::kEasterFirstYear, tables::firstYearOf(holiday.region, holiday.key));
             year <= kLastYear; ++year) {
            int easter = tables::easterSunday(year);
            sys_days sunday { std::chrono::year { year } / unsigned(easter / 100) / unsigned(easter % 100) };
            writer.dated(
                holiday.key, rowRegionOf(holiday.region), year_month_day { sunday + days { holiday.daysFromEaster } });
        }
    }
    for (const auto& holiday : tables::islamicHolidays())
        writer.dated(holiday.key, rowRegionOf(tables::kIslamicRegion), dateOf(holiday.year, holiday.date));
    for (const auto& holiday : tables::singaporeHolidays())
        writer.dated(holiday.key, rowRegionOf(tables::kSingaporeRegion), dateOf(holiday.year, holiday.date));
}

} // namespace

namespace {

bool isCurrent(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (current == text)
        return true;
    std::fprintf(stderr, "festival_rows_generator: %s is out of date; run the generator\n", path.c_str());
    return false;
}

bool write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool check = !args.empty() && args[0] == "--check";
    if (check)
        args.erase(args.begin());
    if (args.size() != 3) {
        std::fprintf(
            stderr, "usage: festival_rows_generator [--check] <festivals.tsv> <bmemo.tsv> <jieRiNameTable.tsv>\n");
        return 2;
    }
    auto captions = readCaptions(args[0]);
    if (!captions) {
        std::fprintf(stderr, "festival_rows_generator: cannot read %s\n", args[0].c_str());
        return 1;
    }
    Writer writer(*captions);
    writeRows(writer);
    if (!writer.ok())
        return 1;
    if (check) {
        bool rowsCurrent = isCurrent(args[1], writer.text());
        bool namesCurrent = isCurrent(args[2], writer.names());
        return rowsCurrent && namesCurrent ? 0 : 1;
    }
    return write(args[1], writer.text()) && write(args[2], writer.names()) ? 0 : 1;
}
