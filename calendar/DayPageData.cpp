#include "calendar/DayPageData.h"

#include "calendar/DayMemoSource.h"
#include "calendar/DayNines.h"
#include "engine/AlmanacTables.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Strings.h"

#include <algorithm>

namespace {

std::string column(const QKGlobal::Row& row, std::size_t index)
{
    return index < row.size() ? row[index] : std::string();
}

} // namespace

DayPageData DayPageData::GetYJAllData(qk::CivilDate day, SystemEvents events)
{
    DayPageData data;
    data.day = day;
    data.script = DayCycle::currentScript();
    bool traditional = data.script == DayCycle::Script::Traditional;
    data.pillars = DayCycle::pillarsOf(day);

    // The verdict of the day's officer and day name, and the saying of the day, kept in memory.
    auto script = traditional ? AlmanacTables::Script::Traditional : AlmanacTables::Script::Simplified;
    auto verdict = AlmanacTables::activities(data.pillars.officer, data.pillars.day, script);
    QKGlobal::Row activities = verdict ? verdict->row : QKGlobal::Row {};

    CFGregorianDate date { day.year, std::int8_t(day.month), std::int8_t(day.day) };
    data.labelGLDate = QKGlobal::FormatGLDateTextYJ(day.year, day.month, day.day);
    data.dayLabel = std::to_string(day.day);
    data.labelNLDate = QKGlobal::FormatNLDateTtYJ(day.year, day.month, day.day);
    data.labelJQ = DayNines::labelJQ(day);
    data.labelWeek = QKGlobal::FormatWeekText(QKGlobal::getWeekday(date));
    data.jujin = "第" + std::to_string(QKGlobal::getWeekyear(date)) + "周";
    data.labelTGDate = DayCycle::cycleLine(data.pillars, data.script);

    data.dailyWords = AlmanacTables::dailyWords(day.month, day.day, script);
    data.yText = activityText(column(activities, 3));
    data.jText = activityText(column(activities, 4));
    data.xiangXi = traditional ? "詳細" : "详细";

    data.rurEdurMArray = memoRows(day);
    data.festivalKeys = QKGlobal::GetJrRi(day.year, day.month, day.day, QKGlobal::getMonthWeekday(day.year, day.month));
    data.rows.reserve(data.festivalKeys.size() + data.rurEdurMArray.size());
    for (const auto& key : data.festivalKeys)
        data.rows.push_back(DayRow::festival(key));
    for (const auto& memo : data.rurEdurMArray)
        data.rows.push_back(DayRow::of(memo));
    if (events == SystemEvents::Listed) {
        auto eventsOfDay = eventRows(day);
        data.rows.insert(data.rows.end(), eventsOfDay.begin(), eventsOfDay.end());
    }
    return data;
}

namespace {

bool seriesEnded(const BmemoRow& memo, qk::CivilDate day)
{
    return memo.cycle == MemoCycle::Daily && !DayMemoSource::getDateBool(memo, day);
}

} // namespace

std::vector<BmemoRow> DayPageData::getArray(std::vector<BmemoRow> memos, qk::CivilDate day)
{
    std::erase_if(memos, [day](const BmemoRow& memo) { return seriesEnded(memo, day); });
    return memos;
}

QKGlobal::Rows DayPageData::getArray(QKGlobal::Rows rows, qk::CivilDate day)
{
    std::erase_if(rows, [day](const QKGlobal::Row& row) {
        auto memo = BmemoRow::fromColumns(row);
        return memo && seriesEnded(*memo, day);
    });
    return rows;
}

std::vector<BmemoRow> DayPageData::memoRows(qk::CivilDate day)
{
    return getArray(DayMemoSource::getYiJiRurEdur(day), day);
}

std::vector<DayRow> DayPageData::refreshedRows(const std::vector<DayRow>& rows, qk::CivilDate day)
{
    std::vector<DayRow> kept;
    for (const auto& row : rows) {
        if (!row.isMemo())
            kept.push_back(row);
    }
    for (auto& memo : memoRows(day))
        kept.push_back(DayRow::of(std::move(memo)));
    return kept;
}

std::vector<DayRow> DayPageData::eventRows(qk::CivilDate day)
{
    std::vector<DayRow> events;
    for (int type : { 6, 7 }) {
        auto found = QKGlobal::SelectVireCalendarBySql(
            "select * from systemBmemo where syear=?1 and smonth=?2 and sdate=?3 and memo_type=" + std::to_string(type),
            int(BmemoColumn::Count), { std::int64_t(day.year), std::int64_t(day.month), std::int64_t(day.day) });
        for (const auto& row : found) {
            if (auto event = BmemoRow::fromColumns(row, BmemoRow::Table::SystemBmemo))
                events.push_back(DayRow::of(std::move(*event), BmemoRow::Table::SystemBmemo));
        }
    }
    return events;
}

bool DayPageData::showsInfoButtons(qk::CivilDate today, qk::CivilDate shown)
{
    long long span = (today.days() - shown.days()).count() + 1;
    return span >= 0 && span <= 90;
}

std::string DayPageData::activityText(const std::string& words)
{
    constexpr std::size_t kMost = 26;
    if (qk::utf8::length(words) <= kMost)
        return words;
    // Cut at 26 characters, then back to the last blank: a word is shown whole or not at all.
    std::string cut = qk::utf8::substring(words, 0, kMost);
    if (qk::utf8::substring(words, kMost, 1) == " ")
        return cut;
    std::size_t blank = cut.rfind(' ');
    return blank == std::string::npos ? cut : cut.substr(0, blank);
}
