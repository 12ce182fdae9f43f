/*
 * Turns the lunar picker's report into plain numbers with a solar date, and puts such a picker on
 * a page. The month comes as a text key that carries the leap mark as well as the number, so the
 * lookup of the solar date gets the whole key and not the parsed month.
 */
#include "birthchart/LunarPick.h"

#include "pages/arguments/ExNongLiViewControllerArguments.h"
#include "engine/DateCalculations.h"
#include "engine/IDJChineseCalendar.h"
#include "pages/PageRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

#include <cstdlib>

std::optional<LunarPick> LunarPick::read(IDJCalendar& calendar)
{
    auto* lunar = dynamic_cast<IDJChineseCalendar*>(&calendar);
    if (!lunar) {
        qk::NSLog("IDJCalendar:era=" + calendar.era() + ", year=" + calendar.year() + ", month=" + calendar.month()
            + ", day=" + calendar.day() + ", weekday=" + calendar.weekday());
        return std::nullopt;
    }
    const std::string& key = lunar->month();
    LunarPick pick;
    pick.year = std::atoi(lunar->year().c_str());
    pick.day = std::atoi(lunar->day().c_str());
    pick.leap = key.starts_with("b-");
    // The number follows a two-character prefix: "b-06" gives month 6 with leap set, and a key of
    // two characters or fewer gives month 0.
    pick.month = key.size() > 2 ? std::atoi(key.c_str() + 2) : 0;
    auto solar = DateCalculations::lunarPickDate(pick.year, key, pick.day);
    if (!solar) {
        qk::NSLog("lunar pick " + lunar->year() + " " + key + " " + lunar->day() + " is not in the lunar table");
        return std::nullopt;
    }
    pick.solar = *solar;
    return pick;
}

std::shared_ptr<qk::ViewController> embedLunarPicker(
    qk::ViewController& page, IDNLDelegate& delegate, int flag, const qk::Rect& frame, const std::string& name)
{
    ExNongLiViewControllerArguments arguments;
    arguments.flag = flag;
    arguments.delegate = &delegate;
    auto picker = PageRegistry::make("ExNongLiViewController", page, arguments);
    if (!picker)
        return nullptr;
    auto& wheels = picker->view();
    wheels->setName(name);
    wheels->setFrame(frame);
    wheels->setHidden(false);
    // The page's view gets the wheels only; the picker itself goes back to the caller.
    page.view()->addSubview(wheels);
    return picker;
}
