#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalReminderLists.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class MainScreenAlarm;

// The memo book's reminders: the main screen's 20-second tick that tests today's due and advance
// lists (kept in userdata/), the texts of the alerts, and the local notifications scheduled when the application goes
// to the background (memo reminders, app-icon day numbers, festival and solar-term notices).
namespace QKGlobal {

// "<text>\r\n<month-day> <12-hour time>" of the date.
std::string GetHintContent(const std::string& text, qk::Date date);
// How far ahead of its start the row reminds: "1天后" … "30分钟后", or empty for any other lead.
std::string GetTiQianText(const Row& row);

// The main screen's tick: shows at most one alert, due reminders before advance ones.
void onTimer(MainScreenAlarm& mainScreen);

// Cancels every notification of the application and schedules the reminders of the next 15
// days, the badge day numbers and the festival notices.
void SetBackgroundRemaind();
// The same as the application goes to the background: the reminders' rows of the next days are
// read on the worker pool, and the notifications scheduled on the main loop once they are read,
// unless the application has become active again or gone to the background once more meanwhile.
void SetBackgroundRemaindAfterReading();
// Replaces the festival and solar-term notices of the next 30 days.
void setbackGroundReminder();
// The notice time "当天 上午 9:02" as [lead, half-day, hour, minute]; empty for another length.
std::vector<std::string> returnArrayFromString(const std::string& text);

// The second (1-10) of their minute at which memo notifications fire; tests make it fixed. An
// empty function goes back to the random one.
void setReminderSecondSource(std::function<int()> source);

} // namespace QKGlobal
