/*
 * Checks which local notifications are scheduled as the application goes to the background: memo
 * reminders, numbered badges and festival notices. A typical test fixes the clock, puts memos and
 * settings in place, runs a scheduling pass of QKGlobal and reads back what qk::Application holds.
 * The three kinds share that one list, so the helpers tell them apart by userInfo: the key
 * qkcalendar for memos, jieriNotifition for festivals, nothing at all for badges. The clock has to
 * be set before the pass, since minutes already gone are left out.
 */
#include "memo/tests/ReminderFixture.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Strings.h"
#include "testing/CompiledStatements.h"

#include <algorithm>
#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace memotest;

class MemoNotificationsTest : public ReminderTest {
protected:
    // A badge carries neither userInfo nor alert text, just a number for the icon. Memo reminders
    // and festival notices have a userInfo key, so they can't be taken for one.
    static std::vector<qk::LocalNotification> badges()
    {
        std::vector<qk::LocalNotification> found;
        for (const auto& notification : qk::Application::shared().scheduledLocalNotifications()) {
            if (notification.userInfo.size() == 0 && notification.alertBody.empty())
                found.push_back(notification);
        }
        return found;
    }
};

TEST_F(MemoNotificationsTest, ALeadReminderFiresAtItsMinuteWithTheLeadText)
{
    // 12:00 less the five-minute lead is 11:55, still ahead of this clock.
    setNow(timeAt(2026, 5, 23, 11, 50));
    std::int64_t created
        = addMemo({ .title = "午饭", .start = dateAt(2026, 5, 23, 12, 0), .reminder = ReminderOffset::Minutes5 });
    QKGlobal::SetBackgroundRemaind();
    auto memos = scheduledWith("qkcalendar");
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0].fireDate, dateAt(2026, 5, 23, 11, 55, kSecond));
    EXPECT_EQ(memos[0].alertBody, "5分钟后 午饭");
    EXPECT_EQ(memos[0].userInfo.keys(), std::vector<std::string> { "qkcalendar" });
    // The reminder names its memo by creation time in milliseconds, while addMemo returns seconds,
    // hence the factor of 1000.
    EXPECT_EQ(memos[0].userInfo.get("qkcalendar").string(), std::to_string(created * 1000));
    EXPECT_EQ(memos[0].alertAction, QKGlobal::GetCaptionByKey("QKDIARY_DETAIL_SHOW"));
    EXPECT_EQ(memos[0].soundName, "Ascending.acf");
    EXPECT_TRUE(memos[0].usesDeviceTimeZone);
}

TEST_F(MemoNotificationsTest, DueRemindersSkipTheMinutesPastAndStopAtTheSeriesEnd)
{
    setNow(timeAt(2026, 5, 23, 10, 0));
    // Daily at 09:00 until the 25th at 18:00: today's minute has passed, so the 24th and 25th.
    addMemo({ .title = "吃药",
        .start = dateAt(2026, 5, 20, 9, 0),
        .cycle = MemoCycle::Daily,
        .end = dateAt(2026, 5, 25, 18, 0) });
    QKGlobal::SetBackgroundRemaind();
    std::vector<qk::Date> fires;
    for (const auto& notification : scheduledWith("qkcalendar"))
        fires.push_back(*notification.fireDate);
    // The 25th is in because its 09:00 comes before the 18:00 end; the 26th would lie past it.
    EXPECT_EQ(
        fires, (std::vector<qk::Date> { dateAt(2026, 5, 24, 9, 0, kSecond), dateAt(2026, 5, 25, 9, 0, kSecond) }));
    // With no lead given, the text is the title, a line break and the time of the occurrence
    // itself: the 24th, though the memo starts on the 20th.
    EXPECT_EQ(scheduledWith("qkcalendar")[0].alertBody, "吃药\r\n5月24日 上午9:00");
}

TEST_F(MemoNotificationsTest, EachPassStopsAtTwentyOne)
{
    setNow(timeAt(2026, 5, 23, 8, 0));
    for (int i = 0; i < 30; ++i) {
        // The starts run from 9:00 to 9:29, all ahead of the 8:00 clock, so all thirty memos are
        // due on the 23rd.
        addMemo({ .title = "每日" + std::to_string(i),
            .start = dateAt(2026, 5, 1, 9, i),
            .cycle = MemoCycle::Daily,
            .createSecond = 1779000000 + i });
    }
    QKGlobal::SetBackgroundRemaind();
    auto memos = scheduledWith("qkcalendar");
    EXPECT_EQ(memos.size(), 21u);
    // The cap counts reminders, not days: the first day alone uses it up, nine of its thirty memos
    // go without, and the 24th is not reached.
    for (const auto& notification : memos)
        EXPECT_EQ(qk::components(*notification.fireDate).day, 23);
}

TEST_F(MemoNotificationsTest, BadgeNumbersFollowTheSetting)
{
    setNow(timeAt(2026, 5, 23, 10, 0));
    // A nonzero number to begin with, so that the 0 read below has to come from the pass.
    qk::Application::shared().setApplicationIconBadgeNumber(9);
    QKGlobal::SetQKSettingsValue("QKSETTINGS_TBHZRQXS", qk::Plist(0));
    QKGlobal::SetBackgroundRemaind();
    EXPECT_EQ(qk::Application::shared().applicationIconBadgeNumber(), 0);
    // Holds when no badge is scheduled as well as when badges carrying 0 are.
    for (const auto& badge : badges())
        EXPECT_EQ(badge.applicationIconBadgeNumber, 0);

    struct Case {
        int setting;
        std::vector<int> firstNumbers;
    };
    auto lunarDay = [](int y, int m, int d) { return QKGlobal::GetNLDate(y, m, d)->day; };
    // Setting 1 numbers the badges by the day of the month, setting 2 by the day of the lunar
    // month.
    const Case cases[] = {
        { 1, { 23, 24, 25 } },
        { 2, { lunarDay(2026, 5, 23), lunarDay(2026, 5, 24), lunarDay(2026, 5, 25) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        QKGlobal::SetQKSettingsValue("QKSETTINGS_TBHZRQXS", qk::Plist(c.setting));
        // The second round runs while the first round's badges are still scheduled; the count
        // stays at 15 because a pass replaces them.
        QKGlobal::SetBackgroundRemaind();
        auto scheduled = badges();
        // Has to stop the test when it fails, as index 14 is read below.
        ASSERT_EQ(scheduled.size(), 15u);
        // The first badge comes two seconds after the clock, at 10:00:02, and the later ones at
        // midnight from 24 May on. Index 14 is 23 May plus 14 days, which is 6 June.
        EXPECT_EQ(scheduled[0].fireDate, dateAt(2026, 5, 23, 10, 0, 2));
        EXPECT_EQ(scheduled[1].fireDate, dateAt(2026, 5, 24, 0, 0));
        EXPECT_EQ(scheduled[14].fireDate, dateAt(2026, 6, 6, 0, 0));
        for (std::size_t i = 0; i < c.firstNumbers.size(); ++i)
            EXPECT_EQ(scheduled[i].applicationIconBadgeNumber, c.firstNumbers[i]);
    }
}

// Going to the background replaces every reminder, badges, memos and festival notices alike, in
// one write of the store: a durable write a notification held the main loop for a second in a
// home of memos.
TEST_F(MemoNotificationsTest, TheBackgroundWritesTheStoreOnce)
{
    setNow(timeAt(2026, 9, 23, 8, 0));
    for (int i = 0; i < 30; ++i) {
        addMemo({ .title = "每日" + std::to_string(i),
            .start = dateAt(2026, 5, 1, 9, i),
            .reminder = ReminderOffset::Minutes5,
            .cycle = MemoCycle::Daily,
            .createSecond = 1779000000 + i });
    }
    // Festival notices are switched on and set for 9:02 on the day itself, so that the pass has
    // all three kinds to store.
    QKGlobal::SetQKSettingsValue("QKSETTINGS_WLBWXS", qk::Plist("1"));
    QKGlobal::SetQKSettingsValue("QKSETTINGS_JRTXTIME", qk::Plist("当天 上午 9:02"));
    const std::string library = qk::Sandbox::home() + "/Library";
    const std::string store = library + "/LocalNotifications.plist";
    // Each write of the store renames a whole new file onto its name. The moves from the new
    // files' names are watched too: the kernel folds a move into the one before it when the two
    // read the same, as two moves onto the store in a row would.
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Added only after the memos and settings are in place, so moves made while preparing them are
    // not in the queue.
    ASSERT_GE(inotify_add_watch(watch, library.c_str(), IN_MOVED_FROM | IN_MOVED_TO), 0);
    QKGlobal::SetBackgroundRemaind();
    int writes = 0;
    // Events are read through a cast pointer, so the buffer needs the alignment of inotify_event.
    alignas(inotify_event) char buffer[64 * 1024];
    // The descriptor does not block: once the queue is drained, read returns -1 and the loop ends
    // instead of waiting for more.
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            // Only arrivals on the store's own name count, one each. The length is looked at first
            // because an event without a name has no bytes to compare.
            writes += (event->mask & IN_MOVED_TO) && event->len > 0
                && std::string(event->name) == "LocalNotifications.plist";
            // The name's length varies, so the next event starts after the fixed header plus len
            // bytes.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(writes, 1);
    // That one write holds them all: the badges, the memos and the festival notices.
    EXPECT_EQ(qk::Plist::readFile(store).size(), qk::Application::shared().scheduledLocalNotifications().size());
    EXPECT_EQ(scheduledWith("qkcalendar").size(), 21u);
    EXPECT_FALSE(scheduledWith("jieriNotifition").empty());
}

// As the application goes to the background, the rows of its reminders are read on the worker
// pool, and the main loop schedules what SetBackgroundRemaind schedules at once, running none of
// the reminders' queries itself: over a book of memos of every rule and lead. A read overtaken by
// a save is read again; one overtaken by the return to the foreground schedules nothing.
TEST_F(MemoNotificationsTest, TheBackgroundReadsOnTheWorkerPoolAndSchedulesWhatItWouldAtOnce)
{
    static constexpr MemoCycle kRules[]
        = { MemoCycle::Once, MemoCycle::Daily, MemoCycle::Weekly, MemoCycle::Monthly, MemoCycle::Yearly,
              MemoCycle::LunarMonthly, MemoCycle::LunarYearly, MemoCycle::EveryNDays, MemoCycle::EveryNWeeks };
    static constexpr ReminderOffset kLeads[]
        = { ReminderOffset::None, ReminderOffset::AtStart, ReminderOffset::Minutes10, ReminderOffset::Day1 };
    // Nine rules and four leads share no factor, so i % 9 and i % 4 run through all 36 pairs, and
    // 72 memos give each pair twice.
    for (int i = 0; i < 72; ++i)
        addMemo({ .title = "例行 " + std::to_string(i),
            .start = dateAt(2026, 1 + i % 5, 1 + i % 28, 6 + i % 14, (i * 7) % 60),
            .reminder = kLeads[i % 4],
            .cycle = kRules[i % 9],
            .createSecond = 1700000000 + i });
    setNow(timeAt(2026, 5, 20, 10, 0));
    auto& application = qk::Application::shared();
    // Returns a copy of what a direct pass schedules and empties the list, so the step after it
    // cannot succeed on leftovers.
    auto scheduledAtOnce = [&] {
        QKGlobal::SetBackgroundRemaind();
        auto all = application.scheduledLocalNotifications();
        application.cancelAllLocalNotifications();
        return all;
    };
    // The reading variant schedules only while the application is inactive; the last part of this
    // test turns on that flag.
    QKGlobal::SetAppActive(false);
    auto expected = scheduledAtOnce();
    // Keeps the comparison below from holding between two empty or nearly empty lists.
    ASSERT_GT(expected.size(), 40u);

    std::vector<std::string> onMainLoop;
    {
        // Records the statements run while it is in scope. settle has to be inside too, so that
        // the scheduling done once the rows arrive is covered, and the texts are taken before the
        // scope ends.
        qk::testing::StatementsRun run;
        QKGlobal::SetBackgroundRemaindAfterReading();
        settle();
        onMainLoop = run.texts();
    }
    EXPECT_EQ(application.scheduledLocalNotifications(), expected);
    // This condition marks the queries for reminder rows; finding it in a recorded text would mean
    // the main loop had read them itself.
    EXPECT_EQ(std::ranges::count_if(
                  onMainLoop, [](const std::string& sql) { return sql.find("remind_type>0") != std::string::npos; }),
        0);

    // The read starts on an empty list, and the memo is saved before settle lets its result be
    // used, so the rows read first are out of date by then.
    application.cancelAllLocalNotifications();
    QKGlobal::SetBackgroundRemaindAfterReading();
    // Due today, and first of the day's rows by its creation.
    addMemo({ .title = "刚存的", .start = dateAt(2026, 5, 20, 10, 30), .createSecond = 1600000000 });
    settle();
    // The copy must be taken before scheduledAtOnce runs, as that clears the list. The same
    // clearing gives the last part of the test its empty start.
    auto afterTheSave = application.scheduledLocalNotifications();
    EXPECT_EQ(afterTheSave, scheduledAtOnce());
    // The equality would also hold if both lists lacked the new memo, so its title is looked for
    // as well.
    EXPECT_TRUE(std::ranges::any_of(afterTheSave, [](const qk::LocalNotification& notification) {
        return notification.alertBody.find("刚存的") != std::string::npos;
    }));

    // The flag is raised between the start of the read and settle, so the rows come back to an
    // application that is active again.
    QKGlobal::SetBackgroundRemaindAfterReading();
    QKGlobal::SetAppActive(true);
    settle();
    EXPECT_TRUE(application.scheduledLocalNotifications().empty());
}

// Runs setbackGroundReminder, the festival part of the background pass, by itself. Expected
// notices are worked out from the keys QKGlobal gives for the festival day, and found ones are
// looked up by fire day.
class FestivalNoticesTest : public ReminderTest {
protected:
    static void setNoticeTime(const std::string& text)
    {
        QKGlobal::SetQKSettingsValue("QKSETTINGS_JRTXTIME", qk::Plist(text));
    }
    // Expected lists come from the same keys the captions are looked up by, so the tests don't fix
    // how many festivals a day has. The weekday passed along has to be that of the same year and
    // month.
    static std::vector<std::string> keysOf(int y, int m, int d)
    {
        return QKGlobal::GetJrRiTiXing(y, m, d, QKGlobal::getMonthWeekday(y, m));
    }
    // The notices of one fire day, in order.
    static std::vector<qk::LocalNotification> noticesOn(const std::string& day)
    {
        std::vector<qk::LocalNotification> found;
        for (const auto& notice : scheduledWith("jieriNotifition")) {
            // The value is the day the notice fires, not the festival's: a day-ahead notice for 1
            // October is filed under 20260930.
            if (notice.userInfo.get("jieriNotifition").string() == day)
                found.push_back(notice);
        }
        return found;
    }
};

TEST(NoticeTimeParts, CutByLength)
{
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    // The parts are day, half of the day, hour and minute. The hour keeps one or two digits as
    // written and the minute its leading zero, so 9:02 gives 9 and 02. A text without the spaces,
    // or an empty one, gives no parts.
    const Case cases[] = {
        { "当天 上午 9:02", { "当天", "上午", "9", "02" } },
        { "当天 下午 12:15", { "当天", "下午", "12", "15" } },
        { "提前一天 下午 8:30", { "提前一天", "下午", "8", "30" } },
        { "提前三天 上午 11:05", { "提前三天", "上午", "11", "05" } },
        { "当天9:02", {} },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QKGlobal::returnArrayFromString(c.text), c.parts) << c.text;
}

TEST_F(FestivalNoticesTest, TodaysPassedNoticeIsSkippedAndTomorrowsFiresAtTheChosenMinute)
{
    // Without keys on this day the sizes compared below would agree at zero, and national[0] would
    // not exist.
    ASSERT_FALSE(keysOf(2026, 10, 1).empty());
    ASSERT_FALSE(keysOf(2026, 9, 23).empty()); // today has a notice, but its minute has passed
    setNow(timeAt(2026, 9, 23, 10, 0)); // the autumn equinox
    setNoticeTime("当天 上午 9:02");
    QKGlobal::setbackGroundReminder();
    EXPECT_TRUE(noticesOn("20260923").empty());
    auto national = noticesOn("20261001");
    ASSERT_EQ(national.size(), keysOf(2026, 10, 1).size());
    EXPECT_EQ(national[0].fireDate, dateAt(2026, 10, 1, 9, 2, 0));
    EXPECT_EQ(national[0].alertAction, "栎汀节日提醒");
    EXPECT_EQ(national[0].soundName, qk::LocalNotification::defaultSoundName);
    std::string today = QKGlobal::GetCaptionByKey("QKAPP_ROOT_TODAY");
    std::vector<std::string> bodies;
    for (const auto& notice : national)
        bodies.push_back(notice.alertBody);
    std::vector<std::string> expected;
    // The order matters: the notices of a day follow the order of its keys, one notice a key.
    for (const std::string& key : keysOf(2026, 10, 1))
        expected.push_back(today + "是" + QKGlobal::GetCaptionByKey(key) + "！");
    EXPECT_EQ(bodies, expected);
}

TEST_F(FestivalNoticesTest, ADayAheadNoticeFiresTheEveningBefore)
{
    setNow(timeAt(2026, 9, 25, 10, 0));
    setNoticeTime("提前一天 下午 8:30");
    QKGlobal::setbackGroundReminder();
    auto eve = noticesOn("20260930");
    ASSERT_EQ(eve.size(), keysOf(2026, 10, 1).size());
    // One day before 1 October, with 下午 8:30 read as 20:30.
    EXPECT_EQ(eve[0].fireDate, dateAt(2026, 9, 30, 20, 30));
    // A search from position 0 backwards can match only at the very start, so the result 0 means
    // the text opens with the caption for tomorrow.
    EXPECT_EQ(eve[0].alertBody.rfind(QKGlobal::GetCaptionByKey("QKAPP_ROOT_TOMOROR"), 0), 0u);
}

TEST_F(FestivalNoticesTest, TwelveOClockReadsAsTheTimeTextsWriteIt)
{
    struct Case {
        const char* setting;
        int hour;
    };
    // Twelve is the special hour: 下午 12 stays 12 and 上午 12 becomes 0, while 下午 1 gains twelve and
    // becomes 13.
    const Case cases[] = { { "当天 下午 12:15", 12 }, { "当天 上午 12:15", 0 }, { "当天 下午 1:15", 13 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        setNow(timeAt(2026, 9, 25, 10, 0));
        setNoticeTime(c.setting);
        // Each pass replaces the notices of the case before, so national[0] belongs to the setting
        // under test.
        QKGlobal::setbackGroundReminder();
        auto national = noticesOn("20261001");
        ASSERT_FALSE(national.empty());
        EXPECT_EQ(national[0].fireDate, dateAt(2026, 10, 1, c.hour, 15));
    }
}

TEST_F(FestivalNoticesTest, ASolarTermGetsItsSentence)
{
    auto keys = keysOf(2026, 9, 23);
    // A solar term is told from the day's other keys by its suffix; its position is kept, as it is
    // also the index of its notice.
    auto term
        = std::find_if(keys.begin(), keys.end(), [](const std::string& key) { return qk::hasSuffix(key, "QF_JQ"); });
    ASSERT_NE(term, keys.end());
    setNow(timeAt(2026, 9, 20, 10, 0));
    setNoticeTime("提前一天 上午 9:02");
    QKGlobal::setbackGroundReminder();
    auto notices = noticesOn("20260922");
    // Equal sizes make the term's position a valid index into the notices.
    ASSERT_EQ(notices.size(), keys.size());
    // The opening is the usual one, but the term's own sentence takes the place of the closing
    // exclamation mark.
    EXPECT_EQ(notices[term - keys.begin()].alertBody,
        QKGlobal::GetCaptionByKey("QKAPP_ROOT_TOMOROR") + "是" + QKGlobal::GetCaptionByKey(*term)
            + "，秋高气爽，丹桂飘香，蟹肥菊花，准备美食期盼已久的螃蟹大餐吧。");
}

TEST_F(FestivalNoticesTest, ReplacesOnlyFestivalNoticesAndNothingWhenOff)
{
    setNow(timeAt(2026, 9, 25, 10, 0));
    // Carries the memo key alone, so a festival pass has to leave it where it is.
    qk::LocalNotification memo;
    memo.fireDate = dateAt(2026, 9, 26, 9, 0);
    memo.alertBody = "别的";
    memo.userInfo = qk::Plist::dictionary();
    memo.userInfo.set("qkcalendar", qk::Plist("1"));
    qk::Application::shared().scheduleLocalNotification(memo);
    QKGlobal::setbackGroundReminder();
    std::size_t festivals = scheduledWith("jieriNotifition").size();
    ASSERT_GT(festivals, 0u);
    QKGlobal::setbackGroundReminder(); // a second run replaces, not adds
    EXPECT_EQ(scheduledWith("jieriNotifition").size(), festivals);
    EXPECT_EQ(scheduledWith("qkcalendar").size(), 1u);

    QKGlobal::SetQKSettingsValue("QKSETTINGS_WLBWXS", qk::Plist("0"));
    setNoticeTime("提前三天 上午 9:02");
    QKGlobal::setbackGroundReminder(); // off: earlier notices stay as they were
    EXPECT_EQ(scheduledWith("jieriNotifition").size(), festivals);
}

// A month of festival notices reads the festival rows of all its days in one statement: over a book
// of repeating memos, the rows of a yearly rule are read once, not once a day. Each fire day gets
// the notices of its festival day's own list, none where the notice time has passed.
TEST_F(FestivalNoticesTest, AMonthOfNoticesReadsItsFestivalRowsInOneStatement)
{
    static constexpr MemoCycle kRules[] = { MemoCycle::Yearly, MemoCycle::LunarYearly, MemoCycle::Weekly };
    // Two memos in three follow a yearly rule, solar or lunar, and the rest repeat weekly.
    for (int i = 0; i < 60; ++i)
        addMemo({ .title = "例行 " + std::to_string(i),
            .start = dateAt(2020 + i % 6, 1 + i % 12, 1 + i % 28, 8, 0),
            .cycle = kRules[i % 3],
            .createSecond = 1700000000 + i });
    setNow(timeAt(2026, 9, 20, 10, 0));
    setNoticeTime("提前一天 上午 9:02");
    std::vector<std::string> ran;
    {
        // The recording ends before keysOf is called further down, so whatever that reads day by
        // day is not counted.
        qk::testing::StatementsRun run;
        QKGlobal::setbackGroundReminder();
        ran = run.texts();
    }
    EXPECT_EQ(
        std::ranges::count_if(ran, [](const std::string& sql) { return sql.find("memo_type=5") != std::string::npos; }),
        1);
    std::size_t notices = 0;
    for (int k = 0; k < 30; ++k) {
        qk::CivilDate fireDay = qk::addDays({ 2026, 9, 20 }, k);
        qk::CivilDate festivalDay = qk::addDays(fireDay, 1);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d%02d%02d", fireDay.year, fireDay.month, fireDay.day);
        // At k = 0 the notices would fire at 9:02 on 20 September, before the 10:00 clock, so none
        // are due. At k = 1 the fire day is the 21st and must hold the notices of the 22nd.
        std::size_t expected = k == 0 ? 0 : keysOf(festivalDay.year, festivalDay.month, festivalDay.day).size();
        EXPECT_EQ(noticesOn(digits).size(), expected) << digits;
        notices += expected;
    }
    EXPECT_GT(notices, 0u);
    // The thirty fire days add up to all the notices there are, so none is filed outside 20
    // September to 19 October.
    EXPECT_EQ(scheduledWith("jieriNotifition").size(), notices);
}

} // namespace
