#include "calendar/DayRowLook.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"

DayRowLook DayRowLook::lookOfRow(const DayRow& row, double screenWidth, DayCycle::Script script)
{
    DayRowLook look;
    look.strip = qk::Color::rgb255(255, 0, 0);
    if (row.isHistory()) {
        look.strip = qk::Color::rgb255(251, 167, 30);
        look.text = qk::Text(row.text(1)); // a history entry: the program's
        look.textWidth = screenWidth - 30;
        return look;
    }
    if (row.isFestival()) {
        look.text = qk::Text(QKGlobal::GetCaptionByKey(row.text(1)));
        look.textWidth = screenWidth - 30;
        return look;
    }

    const BmemoRow& memo = row.memo;
    int type = int(memo.memoType);
    // The user's own words stay as written, whatever the script the day is shown in.
    qk::Text title = memo.title;
    if (type == 0)
        look.strip = qk::Color::rgb255(1, 251, 91);
    if (type == 2 || type == 7)
        look.text = title + "生日";
    else if (type == 3)
        look.text = title + (script == DayCycle::Script::Traditional ? "紀念日" : "纪念日");
    else
        look.text = memo.title.empty() ? qk::Text(memo.content) : title;

    const double shift = screenWidth - 320;
    int placed = 0;
    if (!memo.pictures.empty())
        look.picture = kPictureX + shift, ++placed;
    if (type == 2 || type == 7)
        look.cake = (placed ? kCakeX : kPictureX) + shift, ++placed;
    if (memo.remindType > 0) {
        constexpr double afterPlaced[] { kPictureX, 241, kReminderX };
        look.reminder = afterPlaced[placed] + shift, ++placed;
    }
    if (int(memo.cycle) > 0) {
        constexpr double afterPlaced[] { 260, 241, 222, 203 };
        look.repeat = afterPlaced[placed] + shift;
    }

    if (type == 7) {
        look.time = "全天";
    } else if (type == 6) {
        look.time = QKGlobal::FormatMonthOrDay(memo.hour) + ":" + QKGlobal::FormatMonthOrDay(memo.minute);
    } else {
        qk::Date start(double(memo.startSecond));
        look.time = QKGlobal::FormatMonthOrDay(QKGlobal::getHour(start)) + ":"
            + QKGlobal::FormatMonthOrDay(QKGlobal::getMinute(start));
    }
    return look;
}
