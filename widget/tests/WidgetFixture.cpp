/*
 * Builds a private sandbox whose user database is the bundle's seed with its memo rows deleted,
 * then copies it to the app group for the widget. Tests add festivals and memos as rows of one
 * table, bmemo, numbered from one shared counter. Those rows land in the user database alone, so
 * they need another hand-over before the widget can show them.
 */
#include "widget/tests/WidgetFixture.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/WidgetHandOver.h"
#include "widget/AppExtensionPublic.h"

#include <gtest/gtest.h>

#include <cmath>

WidgetFixture::WidgetFixture()
    : m_sandbox({ qk::builtBundle() })
{
    // Tests in one process share these caches, so what an earlier test loaded goes before the new
    // databases are put in place.
    QKGlobal::ResetGlobalDictionaries();
    AppExtensionPublic::ForgetCaches();
    qk::files::createDirectories(qk::Sandbox::documents());
    std::string seed = qk::Sandbox::pathForResource("vazodezad", "db");
    EXPECT_FALSE(seed.empty());
    EXPECT_TRUE(qk::files::copy(seed, QKGlobal::UserDatabasePath()));
    EXPECT_TRUE(QKGlobal::SaveTovazodezadDataBase("delete from bmemo"));
    handOver();
    EXPECT_TRUE(WidgetHandOver::copyDailyWordFromMainBundleToAppGroup());
}

WidgetFixture::~WidgetFixture()
{
    // Members are destroyed after this body, so the caches are dropped while the sandbox still
    // stands.
    AppExtensionPublic::ForgetCaches();
    QKGlobal::ResetGlobalDictionaries();
}

void WidgetFixture::addFestival(const Festival& f)
{
    using I = std::int64_t;
    // Year 0 is stored as null, and the month is shifted to count from 0, so 5 becomes 4; the
    // lunar month goes in unshifted.
    EXPECT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime,time,memo_type,title,syear,smonth,sdate,nmonth,ndate,cycle,country,"
        "week_of_month,day_of_week,lastTimeSet) values(?1,0,5,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,0)",
        { I(m_nextCreateTime++), f.title, f.year ? QKGlobal::SqlValue(I(f.year)) : QKGlobal::SqlValue(nullptr),
            I(f.month - 1), I(f.day), I(f.lunarMonth), I(f.lunarDay), I(f.cycle), I(f.country), I(f.weekOfMonth),
            I(f.dayOfWeek) }));
}

void WidgetFixture::addMemo(const Memo& m)
{
    using I = std::int64_t;
    qk::Date start = QKGlobal::localDate(m.year, m.month, m.day, 9);
    auto lunar = QKGlobal::GetNLDate(m.year, m.month, m.day);
    int weekday = QKGlobal::getDayOfWeek(QKGlobal::getWeekday(m.year, m.month, m.day));
    // Both createtime and time are in milliseconds: a fresh fixture's first memo gets 1000 * 1000
    // = 1000000. Hour 9 and minute 0 repeat the start computed above.
    EXPECT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime,time,memo_type,title,content,syear,smonth,sdate,nyear,nmonth,ndate,hour,"
        "minute,day_of_week,cycle,interval,remind_type,country,lastTimeSet) "
        "values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,9,0,?12,?13,0,0,0,?14)",
        { I(m_nextCreateTime++ * 1000), I(std::llround(start.timeIntervalSince1970() * 1000)), I(m.memoType),
            m.nullTitle ? QKGlobal::SqlValue(nullptr) : QKGlobal::SqlValue(m.title), m.content, I(m.year),
            I(m.month - 1), I(m.day), I(lunar->year), I(lunar->month), I(lunar->day), I(weekday), I(m.cycle),
            I(m.lastTimeSet) }));
}

void WidgetFixture::handOver()
{
    EXPECT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
}

void WidgetFixture::setSuite(const std::string& key, const qk::Plist& value)
{
    auto& suite = qk::UserDefaults::suite(WidgetHandOver::kAppGroup);
    suite.setObject(key, value);
    suite.synchronize();
}
