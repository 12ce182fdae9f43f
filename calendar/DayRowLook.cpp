#include "calendar/DayRowLook.h"

#include "calendar/DayPageData.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Strings.h"

namespace {

std::string twoDigits(const std::string& number)
{
    return QKGlobal::FormatMonthOrDay(int(qk::intValue(number)));
}

} // namespace

DayRowLook DayRowLook::lookOfRow(const QKGlobal::Row& row, double screenWidth, DayCycle::Script script)
{
    DayRowLook look;
    look.strip = qk::Color::rgb255(255, 0, 0);
    if (row.size() == DayRows::kHistory) {
        look.strip = qk::Color::rgb255(251, 167, 30);
        look.text = row[1];
        look.textWidth = screenWidth - 30;
        return look;
    }
    if (row.size() == DayRows::kFestival) {
        look.text = QKGlobal::GetCaptionByKey(row[1]);
        look.textWidth = screenWidth - 30;
        return look;
    }
    if (row.size() != DayRows::kMemo)
        return look;

    int type = int(qk::intValue(row[DayRows::kMemoType]));
    if (type == 0)
        look.strip = qk::Color::rgb255(1, 251, 91);
    const std::string& title = row[DayRows::kTitle];
    if (type == 2 || type == 7)
        look.text = title + "生日";
    else if (type == 3)
        look.text = title + (script == DayCycle::Script::Traditional ? "紀念日" : "纪念日");
    else
        look.text = title.empty() ? row[DayRows::kContent] : title;

    const double shift = screenWidth - 320;
    int placed = 0;
    auto pictures = qk::split(row[DayRows::kPictures], ";");
    if (!pictures.empty() && !pictures.front().empty())
        look.picture = kPictureX + shift, ++placed;
    if (type == 2 || type == 7)
        look.cake = (placed ? kCakeX : kPictureX) + shift, ++placed;
    if (qk::intValue(row[DayRows::kRemindType]) > 0) {
        constexpr double afterPlaced[] { kPictureX, 241, kReminderX };
        look.reminder = afterPlaced[placed] + shift, ++placed;
    }
    if (qk::intValue(row[DayRows::kCycle]) > 0) {
        constexpr double afterPlaced[] { 260, 241, 222, 203 };
        look.repeat = afterPlaced[placed] + shift;
    }

    if (type == 7) {
        look.time = "全天";
    } else if (type == 6) {
        look.time = twoDigits(row[DayRows::kHour]) + ":" + twoDigits(row[DayRows::kMinute]);
    } else {
        qk::Date start(double(qk::intValue(row[DayRows::kTime]) / 1000));
        look.time = QKGlobal::FormatMonthOrDay(QKGlobal::getHour(start)) + ":"
            + QKGlobal::FormatMonthOrDay(QKGlobal::getMinute(start));
    }
    return look;
}
