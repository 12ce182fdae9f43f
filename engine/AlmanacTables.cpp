#include "engine/AlmanacTables.h"

#include "engine/ReferenceData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

namespace {

using namespace std::chrono;

struct Tables {
    sys_days first {};
    std::vector<std::shared_ptr<const AlmanacTables::Day>> days; // by day number from `first`
    // By script, officer and day pillar.
    std::array<std::array<std::shared_ptr<const AlmanacTables::Activities>, 12 * 60>, 2> activities;
    // By script, month and day.
    std::array<std::array<std::array<std::string, 32>, 13>, 2> dailyWords;
    // By script and day pillar number.
    std::array<std::map<int, std::shared_ptr<const AlmanacTables::Rows>>, 2> doubleHours;
};

std::mutex s_lock;
std::string s_bundle;
std::shared_ptr<const Tables> s_daysOf; // JYDATA, read at the first day asked for
std::shared_ptr<const Tables> s_activitiesOf; // TGDZYJ and TGDZYJT
std::shared_ptr<const Tables> s_wordsOf; // DailyWords and DailyWordsT
std::shared_ptr<const Tables> s_hoursOf; // VaRirT and VaRirTT

// A JYDATE text "yyyyMMdd" as a day; false for anything else.
bool dateOf(const std::string& text, sys_days& date)
{
    if (text.size() != 8)
        return false;
    year_month_day ymd { year(std::atoi(text.substr(0, 4).c_str())),
        month(unsigned(std::atoi(text.substr(4, 2).c_str()))), day(unsigned(std::atoi(text.substr(6, 2).c_str()))) };
    if (!ymd.ok())
        return false;
    date = ymd;
    return true;
}

std::shared_ptr<const Tables> loadDays()
{
    auto rows = QKGlobal::SelectReferenceRows("select JYDATE, JC, GZ, RI, YB, JI, YI from JYDATA order by JYDATE", 7);
    if (!rows) {
        qk::logError("JYDATA: " + rows.error().message);
        return nullptr;
    }
    auto tables = std::make_shared<Tables>();
    sys_days first {}, last {};
    bool any = false;
    for (const auto& row : rows.value()) {
        sys_days date;
        if (!dateOf(row[0], date))
            continue;
        if (!any || date < first)
            first = date;
        if (!any || date > last)
            last = date;
        any = true;
    }
    if (!any)
        return tables;
    tables->first = first;
    tables->days.resize(std::size_t((last - first).count() + 1));
    for (auto& row : rows.value()) {
        sys_days date;
        if (!dateOf(row[0], date))
            continue;
        auto day = std::make_shared<AlmanacTables::Day>();
        day->officer = std::atoi(row[1].c_str());
        day->pillars = std::move(row[2]);
        day->dayPillar = std::atoi(row[3].c_str());
        day->monthBranch = std::atoi(row[4].c_str());
        day->avoidedCodes = std::move(row[5]);
        day->suitableCodes = std::move(row[6]);
        tables->days[std::size_t((date - first).count())] = std::move(day);
    }
    return tables;
}

std::shared_ptr<const Tables> loadActivities()
{
    auto tables = std::make_shared<Tables>();
    const char* names[] { "TGDZYJ", "TGDZYJT" };
    for (std::size_t script = 0; script < 2; ++script) {
        auto rows = QKGlobal::SelectReferenceRows(std::string("select  * from ") + names[script] + " order by rowid", 5);
        if (!rows) {
            qk::logError(std::string(names[script]) + ": " + rows.error().message);
            continue;
        }
        for (auto& row : rows.value()) {
            int officer = std::atoi(row[1].c_str());
            int dayPillar = std::atoi(row[2].c_str());
            if (officer < 0 || officer >= 12 || dayPillar < 0 || dayPillar >= 60)
                continue;
            auto& slot = tables->activities[script][std::size_t(officer * 60 + dayPillar)];
            if (slot)
                continue; // the first row of the pair, as the day page keeps it
            auto activities = std::make_shared<AlmanacTables::Activities>();
            activities->suitable = AlmanacTables::wordsOf(row[3]);
            activities->avoided = AlmanacTables::wordsOf(row[4]);
            activities->row = std::move(row);
            slot = std::move(activities);
        }
    }
    return tables;
}

std::shared_ptr<const Tables> loadDailyWords()
{
    auto tables = std::make_shared<Tables>();
    const char* names[] { "DailyWords", "DailyWordsT" };
    for (std::size_t script = 0; script < 2; ++script) {
        auto rows = QKGlobal::SelectReferenceRows(std::string("Select * from ") + names[script] + " order by rowid", 3);
        if (!rows) {
            qk::logError(std::string(names[script]) + ": " + rows.error().message);
            continue;
        }
        for (auto& row : rows.value()) {
            // "MMdd"
            if (row[1].size() != 4
                || !std::all_of(row[1].begin(), row[1].end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            int month = std::atoi(row[1].substr(0, 2).c_str());
            int day = std::atoi(row[1].substr(2, 2).c_str());
            if (month < 1 || month > 12 || day < 1 || day > 31)
                continue;
            auto& slot = tables->dailyWords[script][std::size_t(month)][std::size_t(day)];
            if (slot.empty())
                slot = std::move(row[2]);
        }
    }
    return tables;
}

std::shared_ptr<const Tables> loadDoubleHours()
{
    auto tables = std::make_shared<Tables>();
    const char* names[] { "VaRirT", "VaRirTT" };
    for (std::size_t script = 0; script < 2; ++script) {
        // Ordered by hour; rows of one hour keep the table's order.
        auto rows = QKGlobal::SelectReferenceRows(std::string("select  * from ") + names[script] + " order by sc asc, rowid", 5);
        if (!rows) {
            qk::logError(std::string(names[script]) + ": " + rows.error().message);
            continue;
        }
        std::map<int, std::shared_ptr<AlmanacTables::Rows>> byDay;
        for (auto& row : rows.value()) {
            auto& day = byDay[std::atoi(row[1].c_str()) / 10];
            if (!day)
                day = std::make_shared<AlmanacTables::Rows>();
            day->push_back(std::move(row));
        }
        for (auto& [number, day] : byDay)
            tables->doubleHours[script][number] = std::move(day);
    }
    return tables;
}

// The tables of the current bundle: read again after the bundle changed.
std::shared_ptr<const Tables> held(std::shared_ptr<const Tables>& slot, std::shared_ptr<const Tables> (*load)())
{
    std::lock_guard guard(s_lock);
    if (s_bundle != qk::Sandbox::bundle()) {
        s_bundle = qk::Sandbox::bundle();
        s_daysOf.reset();
        s_activitiesOf.reset();
        s_wordsOf.reset();
        s_hoursOf.reset();
    }
    if (!slot)
        slot = load();
    return slot;
}

} // namespace

std::shared_ptr<const AlmanacTables::Day> AlmanacTables::day(sys_days date)
{
    auto tables = held(s_daysOf, loadDays);
    if (!tables || tables->days.empty() || date < tables->first)
        return nullptr;
    auto index = std::size_t((date - tables->first).count());
    return index < tables->days.size() ? tables->days[index] : nullptr;
}

std::shared_ptr<const AlmanacTables::Activities> AlmanacTables::activities(int officer, int dayPillar, Script script)
{
    if (officer < 0 || officer >= 12 || dayPillar < 0 || dayPillar >= 60)
        return nullptr;
    auto tables = held(s_activitiesOf, loadActivities);
    return tables ? tables->activities[script == Script::Traditional][std::size_t(officer * 60 + dayPillar)] : nullptr;
}

std::string AlmanacTables::dailyWords(int month, int day, Script script)
{
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    auto tables = held(s_wordsOf, loadDailyWords);
    return tables ? tables->dailyWords[script == Script::Traditional][std::size_t(month)][std::size_t(day)]
                  : std::string();
}

std::shared_ptr<const AlmanacTables::Rows> AlmanacTables::doubleHours(int dayNumber, Script script)
{
    static const auto kNone = std::make_shared<const Rows>();
    auto tables = held(s_hoursOf, loadDoubleHours);
    if (!tables)
        return kNone;
    const auto& byDay = tables->doubleHours[script == Script::Traditional];
    auto found = byDay.find(dayNumber);
    return found == byDay.end() ? kNone : found->second;
}

std::vector<std::string> AlmanacTables::wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

void AlmanacTables::forget()
{
    std::lock_guard guard(s_lock);
    s_bundle.clear();
    s_daysOf.reset();
    s_activitiesOf.reset();
    s_wordsOf.reset();
    s_hoursOf.reset();
}
