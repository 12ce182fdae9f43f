#pragma once

#include <functional>
#include <string_view>

// Calls the application delegate makes into other subsystems at the steps of its life: the memo
// book's notifications and reminder lists, the weather warnings. Like its pages, each subsystem
// registers its functions in its one registration function at program start-up (see
// PageRegistry.h), so the shell links none of them; a call without a function logs that its
// subsystem is not built yet and does nothing.
enum class SubsystemCall {
    SetBackgroundRemaind, // the memo book schedules its local notifications
    setReminderBmemoArray, // today's in-app reminder list
    setReminderTiQianBmemoArray, // today's in-app list of early reminders
    setYuJingGroundReminder, // refresh the weather warnings and schedule their notification
    setbackGroundReminder, // the memo book reschedules the festival and solar-term notices
    prepareWeatherPage, // the weather pages decode, off the main loop, the pictures their first visit shows
    prepareMemoList, // the memo list decodes, off the main loop, the pictures its rows show
    prepareInformationPage, // the information page seeds its card table and cache, off the main loop
};

namespace SubsystemCalls {

std::string_view name(SubsystemCall call);

// An empty function forgets the call again (tests).
void registerCall(SubsystemCall call, std::function<void()> function);
void forgetAll();

// From any thread; the function runs on the caller's.
void run(SubsystemCall call);

} // namespace SubsystemCalls
