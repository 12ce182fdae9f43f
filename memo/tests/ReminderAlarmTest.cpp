#include "memo/tests/ReminderFixture.h"

#include "platform/foundation/PropertyList.h"

namespace {

using namespace memotest;

class ReminderAlarmTest : public ReminderTest {
protected:
    // A once-only memo at 09:30 today that reminds at its start.
    std::int64_t addDueMemo(const std::string& title, MemoType type = MemoType::Memo, MemoCycle cycle = MemoCycle::Once)
    {
        return addMemo({ .title = title,
            .start = dateAt(2026, 5, 23, 9, 30),
            .cycle = cycle,
            .createSecond = 1779000000 + std::int64_t(title.size()),
            .type = type });
    }

    void rebuild()
    {
        QKGlobal::setReminderBmemoArray();
        QKGlobal::setReminderTiQianBmemoArray();
    }

    FakeMainScreen mainScreen;
};

TEST_F(ReminderAlarmTest, ADueMemoAlarmsWithinTwentySecondsOfItsMinute)
{
    std::int64_t created = addDueMemo("开会");
    struct Case {
        int second; // after 09:30:00
        bool alarms;
    };
    const Case cases[] = { { -1, false }, { 0, true }, { 10, true }, { 20, true }, { 21, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        setNow(timeAt(2026, 5, 23, 9, 30) + qk::Seconds(c.second));
        rebuild();
        mainScreen.index = 0;
        QKGlobal::onTimer(mainScreen);
        if (c.alarms) {
            EXPECT_EQ(alertMessages(), std::vector<std::string> { "开会\r\n5月23日 上午9:30" });
            EXPECT_EQ(mainScreen.index, created * 1000);
        } else {
            EXPECT_TRUE(alertMessages().empty());
            EXPECT_EQ(mainScreen.index, 0);
        }
        dismissAlerts();
    }
}

TEST_F(ReminderAlarmTest, AlertTextsFollowTheKindOfMemoAndItsLead)
{
    struct Case {
        const char* name;
        MemoType type;
        ReminderOffset reminder;
        qk::Date start;
        const char* message;
    };
    const Case cases[] = {
        { "会议", MemoType::Memo, ReminderOffset::Minutes30, dateAt(2026, 5, 23, 10, 0), "30分钟后 会议" },
        { "婚礼", MemoType::Anniversary, ReminderOffset::AtStart, dateAt(2026, 5, 23, 9, 30),
            "婚礼纪念日\r\n5月23日 上午9:30" },
        { "小明", MemoType::Birthday, ReminderOffset::Day1, dateAt(2026, 5, 24, 9, 30), "1天后 小明的生日" },
        { "家庆", MemoType::OwnFestival, ReminderOffset::AtStart, dateAt(2026, 5, 23, 9, 30),
            "今天是家庆，祝节日快乐\r\n5月23日 上午9:30" },
        { "家庆日", MemoType::OwnFestival, ReminderOffset::Hours2, dateAt(2026, 5, 23, 11, 30), "2小时后 家庆日节日" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addMemo({ .title = c.name,
            .start = c.start,
            .reminder = c.reminder,
            .cycle = c.type == MemoType::Memo ? MemoCycle::Once : MemoCycle::Yearly,
            .type = c.type });
        setNow(timeAt(2026, 5, 23, 9, 30, 5));
        rebuild();
        QKGlobal::onTimer(mainScreen);
        EXPECT_EQ(alertMessages(), std::vector<std::string> { c.message });
        dismissAlerts();
        ASSERT_TRUE(BmemoStore::remove(1779000000).saved());
    }
}

TEST_F(ReminderAlarmTest, TheSoundSettingChoosesTheTone)
{
    addDueMemo("开会");
    struct Case {
        int setting;
        std::vector<std::string> played; // file names
    };
    const Case cases[] = { { 7, { "Ascending.acf" } }, { 3, { "3.aiff" } }, { 0, { "0.aiff" } }, { 9, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        QKGlobal::SetQKSettingsValue("QKSETTINGS_LSSZ", qk::Plist(c.setting));
        qk::SoundEffects::clearPlayed();
        setNow(timeAt(2026, 5, 23, 9, 30, 3));
        rebuild();
        QKGlobal::onTimer(mainScreen);
        std::vector<std::string> names;
        for (const std::string& path : qk::SoundEffects::played())
            names.push_back(path.substr(path.rfind('/') + 1));
        EXPECT_EQ(names, c.played);
        EXPECT_EQ(alertMessages().size(), 1u); // the alert comes with or without a tone
        dismissAlerts();
    }
}

TEST_F(ReminderAlarmTest, OneAlertPerTickDueBeforeAdvance)
{
    addDueMemo("甲");
    addMemo({ .title = "乙",
        .start = dateAt(2026, 5, 23, 9, 40),
        .reminder = ReminderOffset::Minutes10,
        .createSecond = 1779100000 });
    setNow(timeAt(2026, 5, 23, 9, 30, 1));
    rebuild();
    QKGlobal::onTimer(mainScreen);
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "甲\r\n5月23日 上午9:30" });
}

TEST_F(ReminderAlarmTest, ATickOnANewDayDoesNotReplayYesterdaysOnceOnlyMemo)
{
    addDueMemo("一次");
    addDueMemo("每天的", MemoType::Memo, MemoCycle::Daily);
    setNow(timeAt(2026, 5, 23, 8, 0));
    rebuild();
    // The application stays open past midnight; nothing rebuilds the lists but the tick.
    setNow(timeAt(2026, 5, 24, 9, 30, 2));
    QKGlobal::onTimer(mainScreen);
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "每天的\r\n5月24日 上午9:30" });
}

TEST_F(ReminderAlarmTest, NothingWhileInactiveOrAfterTheSeriesEnded)
{
    addMemo({ .title = "结束了",
        .start = dateAt(2026, 5, 20, 9, 30),
        .cycle = MemoCycle::Daily,
        .createSecond = 1779200000,
        .end = dateAt(2026, 5, 22, 18, 0) });
    setNow(timeAt(2026, 5, 23, 9, 30, 2));
    rebuild();
    QKGlobal::onTimer(mainScreen);
    EXPECT_TRUE(alertMessages().empty());

    addDueMemo("开会");
    rebuild();
    QKGlobal::SetAppActive(false);
    QKGlobal::onTimer(mainScreen);
    EXPECT_TRUE(alertMessages().empty());
}

TEST(ReminderLeadText, ByDistanceFromReminderToStart)
{
    namespace C = BmemoColumn;
    struct Case {
        int days, hours, minutes; // from the reminder to the start
        const char* text;
    };
    const Case cases[] = {
        { 1, 0, 0, "1天后" },
        { 2, 0, 0, "2天后" },
        { 3, 0, 0, "3天后" },
        { 4, 0, 0, "" },
        { 0, 1, 0, "1小时后" },
        { 0, 2, 0, "2小时后" },
        { 0, 3, 0, "" },
        { 0, 0, 1, "1分钟后" },
        { 0, 0, 3, "3分钟后" },
        { 0, 0, 5, "5分钟后" },
        { 0, 0, 10, "10分钟后" },
        { 0, 0, 20, "20分钟后" },
        { 0, 0, 30, "30分钟后" },
        { 0, 0, 2, "" },
        { 0, 0, 0, "" },
        // Across the end of a month and of a year.
        { 1, 0, 0, "1天后" },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        QKGlobal::Row row(C::Count, "0");
        // The start at 2026-01-01 08:00 for the last case, else 2026-05-20 12:00; months 0-based.
        bool yearEnd = i + 1 == std::size(cases);
        qk::CivilDate start = yearEnd ? qk::CivilDate { 2026, 1, 1 } : qk::CivilDate { 2026, 5, 20 };
        int startMinutes = (yearEnd ? 8 : 12) * 60;
        int reminderMinutes = startMinutes - c.hours * 60 - c.minutes;
        qk::CivilDate reminder = qk::addDays(start, -c.days + (reminderMinutes < 0 ? -1 : 0));
        reminderMinutes = (reminderMinutes + 1440) % 1440;
        row[C::syear] = std::to_string(start.year);
        row[C::smonth] = std::to_string(start.month - 1);
        row[C::sdate] = std::to_string(start.day);
        row[C::hour] = std::to_string(startMinutes / 60);
        row[C::minute] = std::to_string(startMinutes % 60);
        row[C::rsyear] = std::to_string(reminder.year);
        row[C::rsmonth] = std::to_string(reminder.month - 1);
        row[C::rsdate] = std::to_string(reminder.day);
        row[C::rhour] = std::to_string(reminderMinutes / 60);
        row[C::rminute] = std::to_string(reminderMinutes % 60);
        EXPECT_EQ(QKGlobal::GetTiQianText(row), c.text);
    }
}

} // namespace
