#include "platform/device/SystemCalendarStore.h"

#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxTest.h"
#include "testing/device/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qk {
namespace {

std::string calendarText(const std::string& events, const std::string& header = "")
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fixture//EN\r\n" + header + events + "END:VCALENDAR\r\n";
}

std::string event(const std::string& lines)
{
    return "BEGIN:VEVENT\r\nUID:" + std::to_string(std::hash<std::string> {}(lines)) + "\r\n" + lines
        + "END:VEVENT\r\n";
}

double localSeconds(int year, int month, int day, int hour = 0, int minute = 0)
{
    return dateFrom(year, month, day, hour, minute).timeIntervalSince1970();
}

class SystemCalendarStoreTest : public SandboxTest {
protected:
    std::vector<CalendarEvent> eventsIn(int fromYear, int toYear) const
    {
        return SystemCalendarStore().events(dateFrom(fromYear, 1, 1), dateFrom(toYear, 1, 1));
    }
};

struct StartCase {
    const char* name;
    const char* dtstart;
    double expected;
    bool allDay;
};

TEST_F(SystemCalendarStoreTest, ReadsStartsInTheirZones)
{
    const StartCase cases[] = {
        { "floating", "DTSTART:20160305T093000\r\n", localSeconds(2016, 3, 5, 9, 30), false },
        { "utc", "DTSTART:20160305T013000Z\r\n", localSeconds(2016, 3, 5, 9, 30), false },
        { "zone", "DTSTART;TZID=Europe/Berlin:20160305T093000\r\n", localSeconds(2016, 3, 5, 16, 30), false },
        { "date", "DTSTART;VALUE=DATE:20160305\r\n", localSeconds(2016, 3, 5), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::writeDeviceFile("Calendar/one.ics", calendarText(event(std::string(c.dtstart) + "SUMMARY:x\r\n")));
        auto events = eventsIn(2016, 2017);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].startDate.timeIntervalSince1970(), c.expected);
        EXPECT_EQ(events[0].allDay, c.allDay);
        if (c.allDay) {
            EXPECT_EQ(events[0].endDate.timeIntervalSinceDate(events[0].startDate), 86400);
        }
    }
}

TEST_F(SystemCalendarStoreTest, KeepsTextsAndCalendarKinds)
{
    fixtures::writeDeviceFile("Calendar/a.ics",
        calendarText(event("DTSTART:20160305T093000\r\nSUMMARY:Tom's \"big\" day\\, “really”\r\n"
                           "DESCRIPTION:line one\\nline 'two'\r\n"),
            "X-WR-CALNAME:Family\r\n"));
    fixtures::writeDeviceFile("Calendar/b.ics",
        calendarText(
            event("DTSTART;VALUE=DATE:20160306\r\nSUMMARY:“张三”的生日\r\n"), "X-QK-CALENDAR-KIND:birthday\r\n"));
    fixtures::writeDeviceFile("Calendar/c.ics",
        calendarText(event("DTSTART:20160307T080000\r\nSUMMARY:feed\r\n"), "X-QK-CALENDAR-KIND:Subscription\r\n"));

    auto events = eventsIn(2016, 2017);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].title, "Tom's \"big\" day, “really”");
    EXPECT_EQ(events[0].notes, "line one\nline 'two'");
    EXPECT_EQ(events[0].calendarTitle, "Family");
    EXPECT_EQ(events[0].calendarKind, CalendarKind::Local);
    EXPECT_EQ(events[1].title, "“张三”的生日");
    EXPECT_EQ(events[1].calendarTitle, "b");
    EXPECT_EQ(events[1].calendarKind, CalendarKind::Birthday);
    EXPECT_EQ(events[2].calendarKind, CalendarKind::Subscription);
}

TEST_F(SystemCalendarStoreTest, ExpandsRepeatsInsideTheWindow)
{
    struct Case {
        const char* rule;
        RecurrenceFrequency frequency;
        size_t occurrences; // in 2016
    };
    const Case cases[] = {
        { "RRULE:FREQ=YEARLY\r\n", RecurrenceFrequency::Yearly, 1 },
        { "RRULE:FREQ=MONTHLY\r\n", RecurrenceFrequency::Monthly, 12 },
        { "RRULE:FREQ=WEEKLY;COUNT=3\r\n", RecurrenceFrequency::Weekly, 3 },
        { "RRULE:FREQ=DAILY;UNTIL=20160110T000000Z\r\n", RecurrenceFrequency::Daily, 9 },
        { "RRULE:FREQ=HOURLY;COUNT=2\r\n", RecurrenceFrequency::None, 2 },
        { "", RecurrenceFrequency::None, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        fixtures::writeDeviceFile(
            "Calendar/one.ics", calendarText(event(std::string("DTSTART:20160101T093000\r\n") + c.rule)));
        auto events = eventsIn(2016, 2017);
        ASSERT_EQ(events.size(), c.occurrences);
        for (const auto& e : events)
            EXPECT_EQ(e.firstRuleFrequency, c.frequency);
    }

    // A yearly event begun long ago appears once a year, at its own date.
    fixtures::writeDeviceFile(
        "Calendar/one.ics", calendarText(event("DTSTART;VALUE=DATE:19800305\r\nRRULE:FREQ=YEARLY\r\n")));
    auto events = eventsIn(2015, 2017);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].startDate.timeIntervalSince1970(), localSeconds(2015, 3, 5));
    EXPECT_EQ(events[1].startDate.timeIntervalSince1970(), localSeconds(2016, 3, 5));
}

TEST_F(SystemCalendarStoreTest, LeavesOutExcludedAndMovedOccurrences)
{
    fixtures::writeDeviceFile("Calendar/one.ics",
        calendarText("BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:weekly\r\nDTSTART:20160104T090000\r\n"
                     "RRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE:20160111T090000\r\nEND:VEVENT\r\n"
                     "BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:moved\r\nRECURRENCE-ID:20160118T090000\r\n"
                     "DTSTART:20160119T100000\r\nEND:VEVENT\r\n"));
    auto events = eventsIn(2016, 2017);
    std::vector<std::pair<std::string, double>> seen;
    for (const auto& e : events)
        seen.emplace_back(e.title, e.startDate.timeIntervalSince1970());
    EXPECT_THAT(seen,
        ::testing::ElementsAre(std::pair<std::string, double> { "weekly", localSeconds(2016, 1, 4, 9) },
            std::pair<std::string, double> { "moved", localSeconds(2016, 1, 19, 10) },
            std::pair<std::string, double> { "weekly", localSeconds(2016, 1, 25, 9) }));
}

TEST_F(SystemCalendarStoreTest, ChoosesEventsThatTouchTheWindowInStartOrder)
{
    fixtures::writeDeviceFile("Calendar/a.ics",
        calendarText(event("SUMMARY:late\r\nDTSTART:20160601T080000\r\n")
            + event("SUMMARY:before\r\nDTSTART:20151230T080000\r\nDTEND:20151230T090000\r\n")
            + event("SUMMARY:spanning\r\nDTSTART:20151231T230000\r\nDTEND:20160101T010000\r\n")
            + event("SUMMARY:after\r\nDTSTART:20170101T000000\r\n")));
    fixtures::writeDeviceFile("Calendar/b.ics", calendarText(event("SUMMARY:early\r\nDTSTART:20160201T080000\r\n")));

    std::vector<std::string> titles;
    for (const auto& e : eventsIn(2016, 2017))
        titles.push_back(e.title);
    EXPECT_THAT(titles, ::testing::ElementsAre("spanning", "early", "late"));
}

TEST_F(SystemCalendarStoreTest, SkipsFilesItCannotReadAndSaysSo)
{
    fixtures::writeDeviceFile("Calendar/a-broken.ics", "this is not a calendar\n");
    files::createDirectories(files::join(Sandbox::device(), "Calendar/b-folder.ics"));
    fixtures::writeDeviceFile("Calendar/c-good.ics", calendarText(event("SUMMARY:ok\r\nDTSTART:20160201T080000\r\n")));
    fixtures::writeDeviceFile("Calendar/notes.txt", "BEGIN:VCALENDAR");

    auto events = eventsIn(2016, 2017);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "ok");
    auto lines = sandbox.logLines();
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("a-broken.ics")));
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("b-folder.ics")));
}

TEST_F(SystemCalendarStoreTest, RepeatsBeyondTheirBudgetAreSkippedAndTheRestRead)
{
    const std::string ordinary = event("SUMMARY:ok\r\nDTSTART:20160201T080000\r\n")
        + event("SUMMARY:weekly\r\nDTSTART:20160201T090000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n");
    const std::string everySecond = event("SUMMARY:every second\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\n");
    struct Case {
        const char* name;
        std::string file;
        SystemCalendarStore::Budget budget;
        std::vector<std::string> titles;
        const char* logged;
    };
    SystemCalendarStore::Budget tight;
    tight.occurrencesPerRead = 3; // the three repeats of the first weekly event
    const Case cases[] = {
        { "a zone changing every second", HostileFiles::perSecondZoneCalendar(ordinary), {},
            { "ok", "weekly", "weekly", "weekly" }, "time zone changes too often" },
        { "an event repeating every second since 1970", calendarText(everySecond + ordinary), {},
            { "ok", "weekly", "weekly", "weekly" }, "repeats past its budget" },
        { "a read whose repeats are spent", calendarText(ordinary + ordinary), tight,
            { "ok", "ok", "weekly", "weekly", "weekly" }, "repeats are spent" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::writeDeviceFile("Calendar/one.ics", c.file);
        std::size_t before = sandbox.logLines().size();
        auto events = SystemCalendarStore(files::join(Sandbox::device(), "Calendar"), c.budget)
                          .events(dateFrom(2016, 1, 1), dateFrom(2017, 1, 1));
        std::vector<std::string> titles;
        for (const auto& e : events)
            titles.push_back(e.title);
        EXPECT_EQ(titles, c.titles);
        auto lines = sandbox.logLines();
        EXPECT_THAT(std::vector<std::string>(lines.begin() + std::ptrdiff_t(before), lines.end()),
            ::testing::Contains(::testing::HasSubstr(c.logged)));
    }
}

TEST_F(SystemCalendarStoreTest, GivesNothingWithoutAccess)
{
    fixtures::writeDeviceFile("Calendar/a.ics", calendarText(event("SUMMARY:ok\r\nDTSTART:20160201T080000\r\n")));
    fixtures::writeDeviceFile("permissions", "calendar denied\n");
    EXPECT_TRUE(eventsIn(2016, 2017).empty());
    bool granted = true;
    SystemCalendarStore().requestAccessToEvents([&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted);
}

} // namespace
} // namespace qk
