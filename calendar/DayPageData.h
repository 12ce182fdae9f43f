#pragma once

#include "calendar/DayCycle.h"
#include "platform/foundation/Dates.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"

#include <string>
#include <vector>

// One row of the day's list: the day's history entry, a festival, or a memo (an imported event or
// birthday is a memo of kind 6 or 7), each decoded once when the day is read.
struct DayRow {
    enum class Kind { History, Festival, Memo };

    Kind kind = Kind::Memo;
    QKGlobal::Row texts; // history: its five texts; festival: "JR" and the festival's key
    BmemoRow memo; // memo rows only
    BmemoRow::Table table = BmemoRow::Table::Bmemo; // imported events and birthdays: SystemBmemo

    static DayRow history(QKGlobal::Row texts) { return { Kind::History, std::move(texts), {}, {} }; }
    static DayRow festival(std::string key) { return { Kind::Festival, { "JR", std::move(key) }, {}, {} }; }
    static DayRow of(BmemoRow memo, BmemoRow::Table table = BmemoRow::Table::Bmemo)
    {
        return { Kind::Memo, {}, std::move(memo), table };
    }

    bool isHistory() const { return kind == Kind::History; }
    bool isFestival() const { return kind == Kind::Festival; }
    bool isMemo() const { return kind == Kind::Memo; }
    // A history or festival row's text at the position; empty when it has none.
    std::string text(std::size_t index) const { return index < texts.size() ? texts[index] : std::string(); }
    // The editors find a memo by its stored createtime and time divided by 1000: whole seconds of a
    // memo's milliseconds, an imported row's seconds divided once more.
    std::int64_t editorKey() const { return storedDividedBy1000(memo.createSecond); }
    std::int64_t editorItemKey() const { return storedDividedBy1000(memo.startSecond); }

    friend bool operator==(const DayRow&, const DayRow&) = default;

private:
    std::int64_t storedDividedBy1000(std::int64_t second) const
    {
        return table == BmemoRow::Table::SystemBmemo ? second / 1000 : second;
    }
};

// Everything the day page shows of one solar day, worked out without any view: the date texts,
// the cycle line, the nines, the suitable and avoided activities, the saying of the day and the
// rows of the day's list.
struct DayPageData {
    // Whether imported calendar events are listed (the application delegate's isSystemCalNum).
    enum class SystemEvents { Hidden, Listed };

    qk::CivilDate day;
    DayCycle::Script script = DayCycle::Script::Simplified;
    DayCycle::Pillars pillars;

    std::string labelGLDate; // 2014年01月
    std::string dayLabel; // 31
    std::string labelNLDate; // lunar month and day
    std::string labelWeek; // weekday
    std::string jujin; // 第5周
    std::string labelJQ; // nines and dog days
    std::string labelTGDate; // 癸巳年(蛇年) 乙丑月 壬寅日
    std::string dailyWords;
    std::string yText; // suitable activities, at most 26 characters
    std::string jText; // activities to avoid
    std::string xiangXi; // the detail link's text

    std::vector<std::string> festivalKeys; // solar terms, nines, dog days and festivals
    std::vector<BmemoRow> rurEdurMArray; // the memos after the daily-repeat filter
    std::vector<DayRow> rows; // festival rows, memo rows, event rows; the history row joins in front

    // Recomputes every text and the rows of `day`.
    static DayPageData GetYJAllData(qk::CivilDate day, SystemEvents events);

    // Drops the memos whose daily series ended before the day; the others keep their order.
    static std::vector<BmemoRow> getArray(std::vector<BmemoRow> memos, qk::CivilDate day);
    // The same on rows of 37 texts; rows that are no memo rows stay.
    static QKGlobal::Rows getArray(QKGlobal::Rows rows, qk::CivilDate day);
    // The list after a memo changed: history and festival rows as they were, then the day's memos
    // read again. Event rows wait for the next load of the day.
    static std::vector<DayRow> refreshedRows(const std::vector<DayRow>& rows, qk::CivilDate day);
    // The day's memos after the daily-repeat filter.
    static std::vector<BmemoRow> memoRows(qk::CivilDate day);
    // Imported events (type 6), then imported birthdays (type 7), of the day.
    static std::vector<DayRow> eventRows(qk::CivilDate day);
    // The information page's buttons show from 89 days before today to tomorrow.
    static bool showsInfoButtons(qk::CivilDate today, qk::CivilDate shown);
    // A text cut to its first 26 characters.
    static std::string activityText(const std::string& words);
};
