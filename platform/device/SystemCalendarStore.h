#pragma once

#include "platform/device/DeviceAccess.h"
#include "platform/foundation/Dates.h"

#include <chrono>
#include <string>
#include <vector>

namespace qk {

// Kinds of calendar a phone keeps, numbered as the phone numbers them.
enum class CalendarKind { Local = 0, CalDAV = 1, Exchange = 2, Subscription = 3, Birthday = 4 };

// The repeat of an event's first recurrence rule, in the steps a phone's calendar offers.
// Rules repeating more often than daily have no such step and read as None.
enum class RecurrenceFrequency { None, Daily, Weekly, Monthly, Yearly };

// One occurrence of an event: a repeating event yields one per repetition in the asked window.
struct CalendarEvent {
    std::string title;
    std::string notes;
    Date startDate;
    Date endDate;
    bool allDay { false };
    CalendarKind calendarKind { CalendarKind::Local };
    std::string calendarTitle;
    RecurrenceFrequency firstRuleFrequency { RecurrenceFrequency::None };
};

// The phone's own calendar, read from the iCalendar files Device/Calendar/*.ics. Each file is one
// calendar: its title is X-WR-CALNAME (else the file name) and its kind the property
// X-QK-CALENDAR-KIND (local, caldav, exchange, subscription or birthday; local when absent).
// Times with a zone are read in that zone, floating times and dates in the local zone.
//
// Files are outside data: repeats are expanded within a budget. A time zone whose rules change
// more often than kZoneChangesPerRule times before 2038 is dropped with the events timed in it;
// an event whose repeats run past its budget is skipped; once the read's budget is spent the
// remaining repeating events are skipped. Each skip is logged.
class SystemCalendarStore {
public:
    struct Budget {
        int occurrencesPerEvent { 200000 };
        int occurrencesPerRead { 1000000 };
        int zoneChangesPerRule { 5000 };
        // Real time, a last guard on a slow machine; the counts above are what normally stops.
        std::chrono::milliseconds timePerEvent { 5000 };
        std::chrono::milliseconds timePerRead { 20000 };
    };

    SystemCalendarStore();
    explicit SystemCalendarStore(std::string folder);
    SystemCalendarStore(std::string folder, Budget budget);

    static AuthorizationStatus authorizationStatus() { return qk::authorizationStatus(DeviceService::Calendar); }
    void requestAccessToEvents(const std::function<void(bool granted)>& completion) const
    {
        requestAccess(DeviceService::Calendar, completion);
    }

    // The occurrences that overlap [start, end), sorted by start date (events starting at the
    // same time keep the order of their files). Empty without access. A file that cannot be read
    // or parsed is skipped and logged.
    std::vector<CalendarEvent> events(Date start, Date end) const;

private:
    std::string m_folder;
    Budget m_budget;
};

} // namespace qk
