#include "memo/DiaryListRow.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/ShownText.h"
#include "userdata/BmemoRow.h"

namespace DiaryListRows {

int getNianLing(qk::Date date, qk::Date today)
{
    auto born = qk::components(date);
    auto now = qk::components(today);
    int years = now.year - born.year;
    if (now.month < born.month || (now.month == born.month && now.day < born.day))
        --years;
    return years;
}

QKGlobal::Row festivalRow(const std::string& festivalKey)
{
    std::string title = QKGlobal::GetGlobalDictJTCaptionAgain().get(festivalKey).string();
    if (title.empty())
        title = QKGlobal::GetCaptionByKey(festivalKey);
    if (title.empty())
        title = festivalKey;
    // Only shipped festival rows: a memo of the user's that bears a festival's name is not it.
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select * from bmemo where title = ?1 and memo_type = 5 limit 0,1;", BmemoColumn::Count, { title });
    if (!rows.empty())
        return rows.front();
    QKGlobal::Row row(BmemoColumn::Count);
    row[BmemoColumn::createtime] = "1";
    row[BmemoColumn::time] = "1";
    row[BmemoColumn::memo_type] = "5";
    row[BmemoColumn::title] = title;
    row[BmemoColumn::weeks] = "44";
    row[BmemoColumn::interval] = "6";
    row[BmemoColumn::cycle] = "1";
    row[BmemoColumn::remind_type] = "1";
    return row;
}

} // namespace DiaryListRows

namespace {

std::string twoDigits(long long value)
{
    return (value <= 9 ? "-0" : "-") + std::to_string(value);
}

} // namespace

DiaryListRow DiaryListRow::of(const DiaryEntryKey& key, const DiaryEntry& entry, std::int64_t now)
{
    BmemoRow festival;
    if (entry.isFestival())
        festival = BmemoRow::fromColumns(DiaryListRows::festivalRow(entry.festivalKey)).value_or(BmemoRow {});
    const BmemoRow& row = entry.isFestival() ? festival : entry.row();
    qk::Date today(static_cast<double>(now));
    qk::Date occurrence(static_cast<double>(key.second));
    auto type = static_cast<int>(row.memoType);

    DiaryListRow shown;
    shown.bar = (type == 0 || type == 5 || type == 6) ? Bar::Blue : Bar::Red;
    shown.picturesShown = !row.pictures.empty();
    shown.repeatShown = static_cast<int>(row.cycle) >= 1;
    shown.reminderShown = row.remindType >= 1;

    auto day = qk::components(occurrence);
    shown.date = QKGlobal::FormatGLMonthDayTextEx(day.month, day.day);
    if (type == 7)
        shown.time = "   全天";
    else if (type == 6)
        shown.time = QKGlobal::FormatChineseTimeText(row.hour, row.minute);
    else
        shown.time = QKGlobal::FormatChineseTimeText(day.hour, day.minute);
    shown.week = QKGlobal::FormatWeekText(QKGlobal::getWeekday(day.year, day.month, day.day));

    bool onToday = day.civilDate() == qk::components(today).civilDate();
    // The user's own words stay as written, whatever the script the list is shown in; a
    // festival's name, shipped with the database, is the program's.
    qk::Text title = entry.isFestival() ? qk::Text(row.title.str()) : qk::Text(row.title);
    switch (type) {
    case 2:
    case 3: {
        qk::Date start(static_cast<double>(row.startSecond));
        int age = DiaryListRows::getNianLing(start, today) + (onToday ? 0 : 1);
        // A birth or an event still ahead has no years to count yet: no "0岁生日".
        if (age >= 1)
            shown.title = title + "  " + std::to_string(age) + (type == 2 ? "岁生日" : "周年纪念日");
        else
            shown.title = title + (type == 2 ? "的生日" : "纪念日");
        shown.birthdayMarkShown = true;
        break;
    }
    case 7: {
        // Imported birthdays keep the birth year in their last column, 0 when it is not known.
        long long years = row.lastTimeSet;
        if (years >= 1) {
            auto born
                = qk::DateFormatter("yyyy-MM-dd")
                      .dateFromString(std::to_string(years) + twoDigits(row.start.month) + twoDigits(row.start.day));
            years = born ? DiaryListRows::getNianLing(*born, today) + 1 : 0;
        }
        shown.title = years >= 1 && years <= 200 ? title + "  " + std::to_string(years) + "岁生日" : title + "的生日";
        shown.birthdayMarkShown = true;
        break;
    }
    case 4:
        shown.title = title;
        shown.birthdayMarkShown = true;
        break;
    default:
        shown.title = title;
        shown.titleInBlack = true;
        break;
    }

    if (onToday)
        shown.shiJianCha = "今";
    else if (key.second > now)
        shown.shiJianCha = std::to_string(QKGlobal::dateSpanFromNow(occurrence, today));

    shown.content = withoutNullMark(row.content);
    shown.contentHidden = row.content.empty();
    return shown;
}
