#pragma once

#include "calendar/DayCycle.h"
#include "platform/foundation/Dates.h"
#include "userdata/QKGlobalDatabase.h"

#include <string>
#include <vector>

// Everything the day page shows of one solar day, worked out without any view: the date texts,
// the cycle line, the nines, the suitable and avoided activities, the saying of the day and the
// rows of the day's list. The kind of a row is told by its size: 5 history, 2 festival, 37 memo
// or imported event.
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
    QKGlobal::Rows rurEdurMArray; // the memos after the daily-repeat filter
    QKGlobal::Rows rows; // festival rows, memo rows, event rows; the history row joins in front

    // Recomputes every text and the rows of `day`.
    static DayPageData GetYJAllData(qk::CivilDate day, SystemEvents events);

    // Drops the memo rows whose daily series ended before the day; the others keep their order.
    static QKGlobal::Rows getArray(QKGlobal::Rows rows, qk::CivilDate day);
    // The list after a memo changed: history and festival rows as they were, then the day's memos
    // read again. Event rows wait for the next load of the day.
    static QKGlobal::Rows refreshedRows(const QKGlobal::Rows& rows, qk::CivilDate day);
    // The day's memo rows after the daily-repeat filter.
    static QKGlobal::Rows memoRows(qk::CivilDate day);
    // Imported events (type 6), then imported birthdays (type 7), of the day.
    static QKGlobal::Rows eventRows(qk::CivilDate day);
    // The information page's buttons show from 89 days before today to tomorrow.
    static bool showsInfoButtons(qk::CivilDate today, qk::CivilDate shown);
    // A text cut to its first 26 characters.
    static std::string activityText(const std::string& words);
};

// Row kinds by size.
namespace DayRows {
inline constexpr std::size_t kHistory = 5;
inline constexpr std::size_t kFestival = 2;
inline constexpr std::size_t kMemo = 37;
// Columns of a memo or event row.
inline constexpr int kCreatetime = 0, kTime = 1, kMemoType = 2, kTitle = 3, kContent = 4, kPictures = 7, kHour = 22,
                     kMinute = 23, kCycle = 32, kRemindType = 33;
} // namespace DayRows
