#include "platform/device/SystemCalendarStore.h"

#include "platform/device/DeviceFiles.h"
#include "platform/device/DeviceLibraries.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace qk {

namespace {

constexpr double kSecondsPerDay = 86400;
// Zones are worked out by the library up to this year; their rules are counted as far.
constexpr int kZoneYearsCovered = 2038;

// libical's zone cache is shared by the whole process and not safe for concurrent use.
std::mutex& libicalLock()
{
    static std::mutex lock;
    return lock;
}

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPointer = std::unique_ptr<icalcomponent, ComponentDeleter>;

bool isFloating(const icaltimetype& time)
{
    return time.is_date || (!time.zone && !icaltime_is_utc(time));
}

// Floating times and dates are wall-clock readings: they mean the same clock time wherever the
// phone is, so they are read in the local zone.
Date dateOf(const icaltimetype& time)
{
    if (isFloating(time))
        return dateFrom(time.year, time.month, time.day, time.is_date ? 0 : time.hour, time.is_date ? 0 : time.minute,
            time.is_date ? 0 : time.second);
    return Date(static_cast<double>(icaltime_as_timet_with_zone(time, time.zone)));
}

RecurrenceFrequency frequencyOf(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_DAILY_RECURRENCE:
        return RecurrenceFrequency::Daily;
    case ICAL_WEEKLY_RECURRENCE:
        return RecurrenceFrequency::Weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return RecurrenceFrequency::Monthly;
    case ICAL_YEARLY_RECURRENCE:
        return RecurrenceFrequency::Yearly;
    default:
        return RecurrenceFrequency::None;
    }
}

CalendarKind kindOf(const std::string& word)
{
    static const std::map<std::string, CalendarKind> kinds {
        { "local", CalendarKind::Local },
        { "caldav", CalendarKind::CalDAV },
        { "exchange", CalendarKind::Exchange },
        { "subscription", CalendarKind::Subscription },
        { "birthday", CalendarKind::Birthday },
    };
    auto found = kinds.find(asciiLowered(trim(word)));
    return found == kinds.end() ? CalendarKind::Local : found->second;
}

std::string xProperty(icalcomponent* component, const char* name)
{
    for (auto* property = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char* propertyName = icalproperty_get_x_name(property);
        const char* value = icalproperty_get_x(property);
        if (propertyName && value && std::string_view(propertyName) == name)
            return value;
    }
    return {};
}

std::string text(const char* value)
{
    return value ? value : "";
}

// Start times of the occurrences that an event's own EXDATEs or a separate override (a VEVENT
// with the same UID and a RECURRENCE-ID) take out of its rule.
using Exclusions = std::map<std::string, std::set<double>>;

std::set<double> excludedStarts(icalcomponent* event, const Exclusions& overrides)
{
    std::set<double> starts;
    if (auto found = overrides.find(text(icalcomponent_get_uid(event))); found != overrides.end())
        starts = found->second;
    for (auto* property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        starts.insert(dateOf(icalproperty_get_datetime_with_component(property, event)).timeIntervalSince1970());
    return starts;
}

struct Calendar {
    std::string title;
    CalendarKind kind { CalendarKind::Local };
};

std::string tzidOf(icalproperty* property)
{
    auto* parameter = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    return parameter ? text(icalparameter_get_tzid(parameter)) : std::string();
}

using Clock = std::chrono::steady_clock;

class Expander {
public:
    Expander(Date start, Date end, const SystemCalendarStore::Budget& budget, std::vector<CalendarEvent>& out)
        : m_start(start)
        , m_end(end)
        , m_budget(budget)
        , m_readLeft(budget.occurrencesPerRead)
        , m_readDeadline(Clock::now() + budget.timePerRead)
        , m_out(out)
    {
    }

    void addCalendar(icalcomponent* root, const Calendar& calendar)
    {
        // Before any time is read: reading one works out its zone's changes.
        m_droppedZones = dropHostileZones(root);
        std::vector<icalcomponent*> events;
        if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT)
            events.push_back(root);
        for (auto* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
            events.push_back(event);

        std::erase_if(events, [&](icalcomponent* event) {
            if (!inDroppedZone(event))
                return false;
            logWarning("Calendar event skipped, its time zone changes too often: " + describe(event));
            return true;
        });

        Exclusions overrides;
        for (auto* event : events) {
            auto* property = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            if (property)
                overrides[text(icalcomponent_get_uid(event))].insert(
                    dateOf(icalproperty_get_datetime_with_component(property, event)).timeIntervalSince1970());
        }
        for (auto* event : events)
            addEvent(event, calendar, overrides);
    }

private:
    static std::string describe(icalcomponent* event)
    {
        return "\"" + text(icalcomponent_get_summary(event)) + "\" (" + text(icalcomponent_get_uid(event)) + ")";
    }

    // Counts the changes each rule of a zone makes up to the years the library covers; a zone
    // past the budget is taken out of the calendar.
    std::set<std::string> dropHostileZones(icalcomponent* root)
    {
        std::set<std::string> dropped;
        std::vector<icalcomponent*> zones;
        for (auto* zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); zone;
             zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT))
            zones.push_back(zone);
        for (auto* zone : zones) {
            if (!zoneWithinBudget(zone)) {
                auto* tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
                std::string name = tzid ? text(icalproperty_get_tzid(tzid)) : std::string();
                NSLog("Calendar time zone dropped, its rules change too often: " + name);
                dropped.insert(name);
                icalcomponent_remove_component(root, zone);
                icalcomponent_free(zone);
            }
        }
        return dropped;
    }

    bool zoneWithinBudget(icalcomponent* zone)
    {
        for (auto* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
             part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            icaltimetype start = icalcomponent_get_dtstart(part);
            for (auto* rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); rule;
                 rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
                if (icaltime_is_null_time(start))
                    return false;
                icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
                if (!iterator)
                    continue;
                int changes = 0;
                for (;;) {
                    icaltimetype next = icalrecur_iterator_next(iterator);
                    if (icaltime_is_null_time(next) || next.year > kZoneYearsCovered)
                        break;
                    if (++changes > m_budget.zoneChangesPerRule)
                        break;
                }
                icalrecur_iterator_free(iterator);
                if (changes > m_budget.zoneChangesPerRule)
                    return false;
            }
        }
        return true;
    }

    bool inDroppedZone(icalcomponent* event) const
    {
        if (m_droppedZones.empty())
            return false;
        for (auto* property = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
            if (m_droppedZones.contains(tzidOf(property)))
                return true;
        }
        return false;
    }

    void addEvent(icalcomponent* event, const Calendar& calendar, const Exclusions& overrides)
    {
        icaltimetype dtstart = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(dtstart))
            return;
        CalendarEvent base;
        base.title = text(icalcomponent_get_summary(event));
        base.notes = text(icalcomponent_get_description(event));
        base.allDay = dtstart.is_date;
        base.calendarKind = calendar.kind;
        base.calendarTitle = calendar.title;

        Date firstStart = dateOf(dtstart);
        icaltimetype dtend = icalcomponent_get_dtend(event);
        double length = icaltime_is_null_time(dtend) ? (dtstart.is_date ? kSecondsPerDay : 0)
                                                     : std::max(0.0, dateOf(dtend).timeIntervalSinceDate(firstStart));

        auto* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        bool isOverride = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        if (!rule || isOverride) {
            addOccurrence(base, firstStart, length);
            return;
        }

        if (m_readLeft <= 0 || Clock::now() > m_readDeadline) {
            logWarning("Calendar event skipped, the calendar's repeats are spent: " + describe(event));
            return;
        }
        icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        base.firstRuleFrequency = frequencyOf(recurrence.freq);
        std::set<double> excluded = excludedStarts(event, overrides);
        icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, dtstart);
        if (!iterator) {
            addOccurrence(base, firstStart, length);
            return;
        }
        std::size_t firstAdded = m_out.size();
        auto deadline = std::min(m_readDeadline, Clock::now() + m_budget.timePerEvent);
        bool finished = false;
        for (int i = 0;; ++i) {
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next)) {
                finished = true;
                break;
            }
            next.zone = dtstart.zone;
            next.is_date = dtstart.is_date;
            Date start = dateOf(next);
            if (start >= m_end) {
                finished = true;
                break;
            }
            if (i >= m_budget.occurrencesPerEvent || m_readLeft <= 0 || (i % 1024 == 1023 && Clock::now() > deadline))
                break;
            --m_readLeft;
            if (!excluded.contains(start.timeIntervalSince1970()))
                addOccurrence(base, start, length);
        }
        icalrecur_iterator_free(iterator);
        if (!finished) {
            // Half an event's repeats would show a wrong calendar; none of them is honest.
            m_out.erase(m_out.begin() + std::ptrdiff_t(firstAdded), m_out.end());
            logWarning("Calendar event skipped, it repeats past its budget: " + describe(event));
        }
    }

    void addOccurrence(const CalendarEvent& base, Date start, double length)
    {
        Date end = start.dateByAddingTimeInterval(length);
        // An event of no length still belongs to the window it starts in.
        bool overlaps = start < m_end && (end > m_start || start >= m_start);
        if (!overlaps)
            return;
        CalendarEvent event = base;
        event.startDate = start;
        event.endDate = end;
        m_out.push_back(std::move(event));
    }

    Date m_start;
    Date m_end;
    SystemCalendarStore::Budget m_budget;
    int m_readLeft;
    Clock::time_point m_readDeadline;
    std::set<std::string> m_droppedZones;
    std::vector<CalendarEvent>& m_out;
};

} // namespace

SystemCalendarStore::SystemCalendarStore()
    : SystemCalendarStore(files::join(Sandbox::device(), "Calendar"))
{
}

SystemCalendarStore::SystemCalendarStore(std::string folder)
    : SystemCalendarStore(std::move(folder), Budget {})
{
}

SystemCalendarStore::SystemCalendarStore(std::string folder, Budget budget)
    : m_folder(std::move(folder))
    , m_budget(budget)
{
}

std::vector<CalendarEvent> SystemCalendarStore::events(Date start, Date end) const
{
    std::vector<CalendarEvent> events;
    if (authorizationStatus() != AuthorizationStatus::Authorized)
        return events;

    std::lock_guard lock(libicalLock());
    Expander expander(start, end, m_budget, events);
    for (const DeviceFile& file : readDeviceFiles(m_folder, ".ics", "Calendar")) {
        const std::string& path = file.path;
        const std::string& name = file.name;
        ComponentPointer root(icalparser_parse_string(file.contents.c_str()));
        if (!root
            || (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT
                && icalcomponent_isa(root.get()) != ICAL_VEVENT_COMPONENT)) {
            logWarning("Calendar file skipped, not iCalendar: " + path);
            continue;
        }
        Calendar calendar;
        calendar.title = xProperty(root.get(), "X-WR-CALNAME");
        if (calendar.title.empty())
            calendar.title = name.substr(0, name.size() - 4);
        calendar.kind = kindOf(xProperty(root.get(), "X-QK-CALENDAR-KIND"));
        expander.addCalendar(root.get(), calendar);
    }
    std::stable_sort(events.begin(), events.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.startDate < b.startDate; });
    return events;
}

} // namespace qk
