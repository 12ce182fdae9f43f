#include "userdata/DatabaseUpgrades.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "testing/SandboxGuard.h"
#include "testing/SandboxTest.h"
#include "userdata/BmemoDataBaseUpadate.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/UpgradeRecord.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using fixture::Shape;
using Rows = std::vector<std::vector<std::string>>;

class DatabaseUpgradesTest : public qk::SandboxTest {
protected:
    std::string path() const { return QKGlobal::UserDatabasePath(); }

    // A user memo in milliseconds with an end date, one in seconds, one in seconds before 1970.
    void addMemos()
    {
        fixture::execute(path(),
            "insert into bmemo(createtime,time,memo_type,title,cycle) values(1500000000000,1500000000000,0,?,3)",
            { std::string("周会 'A'") });
        fixture::execute(
            path(), "insert into bmemo(createtime,time,memo_type,title) values(1400000000,1400000000,0,'s')");
        fixture::execute(path(), "insert into bmemo(createtime,time,memo_type,title) values(1300000000,-100,2,'b')");
    }
};

TEST_F(DatabaseUpgradesTest, ColumnRepairBringsEveryShapeToThirtySevenColumnsKeepingEveryRow)
{
    struct Case {
        Shape shape;
        DatabaseUpgrades::ColumnRepair repair;
        // lastTimeSet of the memo 1500000000000 after the repair; it was 1600000000 where it existed.
        std::string lastTimeSet;
        bool modifytimeSet;
    } cases[] = {
        { Shape::Columns35, DatabaseUpgrades::ColumnRepair::ColumnsAdded, "0", true },
        { Shape::Columns36ModifyTime, DatabaseUpgrades::ColumnRepair::ColumnsAdded, "0", false },
        // The rebuild carries the end date over.
        { Shape::Columns36LastTimeSet, DatabaseUpgrades::ColumnRepair::Rebuilt, "1600000000", true },
        { Shape::Columns37, DatabaseUpgrades::ColumnRepair::Nothing, "1600000000", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        fixture::createUserDatabase(path(), c.shape);
        addMemos();
        auto names = fixture::columnNames(path());
        if (names.back() == "lastTimeSet")
            fixture::execute(path(), "update bmemo set lastTimeSet = 1600000000 where createtime = 1500000000000");
        auto before = fixture::query(path(), "select createtime,time,memo_type,title,cycle,country from bmemo");

        EXPECT_EQ(DatabaseUpgrades::repairColumns(), c.repair);

        auto after = fixture::columnNames(path());
        ASSERT_EQ(after.size(), 37u);
        EXPECT_EQ(after[35], "modifytime");
        EXPECT_EQ(after[36], "lastTimeSet");
        EXPECT_EQ(fixture::query(path(), "select createtime,time,memo_type,title,cycle,country from bmemo"), before);
        EXPECT_EQ(fixture::query(path(), "select lastTimeSet from bmemo where createtime = 1500000000000"),
            (Rows { { c.lastTimeSet } }));
        if (c.modifytimeSet) {
            EXPECT_TRUE(fixture::query(path(), "select 1 from bmemo where modifytime is not createtime").empty());
        }
        EXPECT_TRUE(fixture::query(path(), "select name from sqlite_master where name = 'bmemotemp'").empty());
    }
}

TEST_F(DatabaseUpgradesTest, ColumnRepairWithoutTheProbeRowDoesNothing)
{
    fixture::createUserDatabase(path(), Shape::Columns35, false);
    EXPECT_EQ(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Nothing);
    EXPECT_EQ(fixture::columnNames(path()).size(), 35u);
}

// The launch's repair goes by column names, so it needs no probe row; on a current database it
// only reads, and the timed upgrades that follow alter nothing that is already there.
TEST_F(DatabaseUpgradesTest, SchemaRepairAtLaunchCompletesEveryShapeAndLeavesACurrentOneAlone)
{
    using DatabaseUpgrades::ColumnRepair;
    const std::pair<Shape, ColumnRepair> cases[] = {
        { Shape::Columns35, ColumnRepair::ColumnsAdded }, { Shape::Columns36ModifyTime, ColumnRepair::ColumnsAdded },
        { Shape::Columns36LastTimeSet, ColumnRepair::Rebuilt },
        { Shape::Columns37, ColumnRepair::ColumnsAdded }, // file's imageName and userNamed
    };
    for (const auto& [shape, repair] : cases) {
        SCOPED_TRACE(static_cast<int>(shape));
        fixture::createUserDatabase(path(), shape, false);
        addMemos();
        auto before = fixture::query(path(), "select createtime,time,memo_type,title,cycle,country from bmemo");

        EXPECT_EQ(DatabaseUpgrades::repairSchema(), repair);
        auto after = fixture::columnNames(path());
        ASSERT_EQ(after.size(), 37u);
        EXPECT_EQ(after[35], "modifytime");
        EXPECT_EQ(after[36], "lastTimeSet");
        EXPECT_EQ(
            fixture::columnNames(path(), "file"), (std::vector<std::string> { "filename", "imageName", "userNamed" }));
        EXPECT_EQ(fixture::query(path(), "select createtime,time,memo_type,title,cycle,country from bmemo"), before);

        // A second launch finds nothing to do and fails at nothing.
        auto logged = sandbox.logLines().size();
        auto schema = fixture::query(path(), "select sql from sqlite_master order by name");
        EXPECT_EQ(DatabaseUpgrades::repairSchema(), DatabaseUpgrades::ColumnRepair::Nothing);
        DatabaseUpgrades::updateDataBase();
        DatabaseUpgrades::addDataAndAddColumn();
        EXPECT_EQ(fixture::query(path(), "select sql from sqlite_master order by name"), schema);
        auto lines = sandbox.logLines();
        for (auto i = logged; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].find("失败"), std::string::npos) << lines[i];
    }
}

TEST_F(DatabaseUpgradesTest, TheUpgradesKeepTheChangeTimeOfAMemoSavedSinceTheLaunch)
{
    fixture::createUserDatabase(path(), Shape::Columns37);
    fixture::execute(path(),
        "insert into bmemo(createtime,time,memo_type,title,modifytime) values(1700000000000,1700000000000,0,'新',"
        "1700000100)");
    DatabaseUpgrades::updateDataBase();
    DatabaseUpgrades::addDataAndAddColumn();
    EXPECT_EQ(fixture::query(path(), "select modifytime from bmemo where createtime = 1700000000000"),
        (Rows { { "1700000100" } }));
    EXPECT_EQ(fixture::query(path(), "select modifytime from bmemo where createtime = 770"), (Rows { { "770" } }));
}

TEST_F(DatabaseUpgradesTest, ARebuildThatCannotFinishLeavesTheTableAsItWas)
{
    struct Case {
        const char* name;
        const char* obstacle;
    } cases[] = {
        { "leftover table", "create table bmemotemp (x)" },
        // Two rows share a key once the old table's rows meet the new primary key.
        { "duplicate key", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::createUserDatabase(path(), Shape::Columns36LastTimeSet);
        addMemos();
        if (c.obstacle) {
            fixture::execute(path(), c.obstacle);
        } else {
            // An old table without its key, as a hand-made restore could bring.
            fixture::execute(path(), "create table old as select * from bmemo");
            fixture::execute(path(), "insert into old select * from old where createtime = 2");
            fixture::execute(path(), "drop table bmemo");
            fixture::execute(path(), "alter table old rename to bmemo");
        }
        auto before = fixture::dump(path());
        EXPECT_EQ(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
        EXPECT_EQ(fixture::dump(path()), before);
        EXPECT_EQ(fixture::integrityCheck(path()), "ok");
    }
}

TEST_F(DatabaseUpgradesTest, MillisecondFixMovesOnlyRowsStillInSeconds)
{
    fixture::createUserDatabase(path(), Shape::Columns37);
    struct Row {
        long long createtime;
        long long time;
        long long createtimeAfter;
        long long timeAfter;
    } rows[] = {
        { 1400000000, 1400000000, 1400000000000, 1400000000000 },
        { 1300000000, -100, 1300000000000, -100000 },
        { 10000001, 0, 10000001000, 0 },
        { 9999999999, 5, 9999999999000, 5000 },
        // Never touched: built-in festival ids, rows already in milliseconds, the bounds.
        { 686, 1, 686, 1 },
        { 770, -5, 770, -5 },
        { 10000, 7, 10000, 7 },
        { 10000000000, 7, 10000000000, 7 },
        { 1500000000000, 1500000000000, 1500000000000, 1500000000000 },
    };
    for (const auto& r : rows)
        fixture::execute(path(), "insert into bmemo(createtime,time) values(?,?)", { r.createtime, r.time });

    DatabaseUpgrades::fixSecondsToMilliseconds(DatabaseUpgrades::TimeSign::NonNegative);
    DatabaseUpgrades::fixSecondsToMilliseconds(DatabaseUpgrades::TimeSign::Negative);
    // Running again changes nothing.
    DatabaseUpgrades::fixSecondsToMilliseconds(DatabaseUpgrades::TimeSign::NonNegative);
    DatabaseUpgrades::fixSecondsToMilliseconds(DatabaseUpgrades::TimeSign::Negative);

    for (const auto& r : rows) {
        EXPECT_EQ(
            fixture::query(path(), "select time from bmemo where createtime = " + std::to_string(r.createtimeAfter)),
            (Rows { { std::to_string(r.timeAfter) } }))
            << r.createtime;
    }
}

TEST_F(DatabaseUpgradesTest, FestivalRowUpgradeAddsRows686To769AndFixesThreeOldOnes)
{
    auto statements = BmemoDataBaseUpadate::returnBmemoArray();
    ASSERT_EQ(statements.size(), 89u);

    fixture::createUserDatabase(path(), Shape::Columns35);
    // The three festival rows it fixes, and memos of the user's own with their titles, which it
    // leaves as he wrote them.
    const char* insert = "insert into bmemo(createtime,memo_type,title,country,ndate,rndate) values(?,?,?,10,20,20)";
    for (auto [createtime, memoType] : { std::pair { 100, 5 }, std::pair { 200, 0 } }) {
        fixture::execute(
            path(), insert, { std::int64_t { createtime }, std::int64_t { memoType }, std::string("法蒂玛节") });
        fixture::execute(
            path(), insert, { std::int64_t { createtime + 1 }, std::int64_t { memoType }, std::string("中国警察日") });
        fixture::execute(path(), insert,
            { std::int64_t { createtime + 2 }, std::int64_t { memoType }, std::string("普贤菩萨圣诞") });
    }
    auto users = fixture::query(path(), "select createtime,title,country,ndate,rndate from bmemo where memo_type = 0");

    DatabaseUpgrades::updateDataBase();
    EXPECT_EQ(
        fixture::query(path(), "select min(createtime),max(createtime),count(*) from bmemo where createtime >= 686"),
        (Rows { { "686", "769", "84" } }));
    EXPECT_EQ(fixture::query(path(), "select country from bmemo where createtime = 100"), (Rows { { "102" } }));
    EXPECT_EQ(fixture::query(path(), "select title from bmemo where createtime = 101"), (Rows { { "国际警察日" } }));
    EXPECT_EQ(
        fixture::query(path(), "select ndate,rndate from bmemo where createtime = 102"), (Rows { { "21", "21" } }));
    EXPECT_EQ(
        fixture::query(path(), "select createtime,title,country,ndate,rndate from bmemo where memo_type = 0"), users);
    // Telling rows: a dated Islamic festival, the Buddha's birthday by the lunar calendar, Mother's
    // Day by weekday, and the texts with a trailing letter.
    EXPECT_EQ(fixture::query(path(),
                  "select createtime,title,syear,smonth,sdate,rsdate,cycle,country,hour,minute,typeof(time) from bmemo "
                  "where createtime in (686,769)"),
        (Rows { { "686", "开斋节", "2012", "7", "19", "19", "0", "102", "9", "30", "integer" },
            { "769", "耶稣受难日", "2025", "3", "18", "18", "0", "8", "9", "30", "integer" } }));
    EXPECT_EQ(fixture::query(path(), "select nmonth,ndate,rnmonth,rndate,cycle from bmemo where createtime = 698"),
        (Rows { { "4", "8", "4", "8", "6" } }));
    EXPECT_EQ(fixture::query(path(),
                  "select title,smonth,week_of_month,day_of_week,rsmonth,rday_of_week,cycle,country,time from bmemo "
                  "where createtime = 725"),
        (Rows { { "母亲节", "4", "2", "1", "4", "1", "7", "10", "-1787558400000l" } }));
    EXPECT_EQ(fixture::query(path(), "select count(*) from bmemo where time > 510508800000/1000 and createtime = 695"),
        (Rows { { "1" } }));
    EXPECT_TRUE(fixture::query(path(), "select 1 from bmemo where modifytime is not createtime").empty());

    // A second run changes nothing: the rows exist, the column exists.
    auto once = fixture::dump(path());
    DatabaseUpgrades::updateDataBase();
    EXPECT_EQ(fixture::dump(path()), once);
    // Nor do both upgrades, run again when their records went with a damaged preferences file,
    // fail on the rows that exist: each used to print "UNIQUE constraint failed" on the terminal.
    DatabaseUpgrades::addDataAndAddColumn();
    auto logged = sandbox.logLines().size();
    DatabaseUpgrades::updateDataBase();
    DatabaseUpgrades::addDataAndAddColumn();
    auto lines = sandbox.logLines();
    for (auto line = lines.begin() + std::ptrdiff_t(logged); line != lines.end(); ++line)
        EXPECT_EQ(line->find("constraint failed"), std::string::npos) << *line;
}

// The program ended at each write of the festival upgrade in turn, as a kill ends it: the next
// launch finds the rows with their record or neither, and so runs the upgrade again only when
// nothing of it landed. Its three commits (rows, founding years, record) left rows without their
// record, and the next launch ran it again over the user's memos.
TEST_F(DatabaseUpgradesTest, AnUpgradeEndedAtAnyWriteLeavesItsRowsWithTheirRecordOrNeither)
{
    fixture::createUserDatabase(path(), Shape::Columns37);
    ASSERT_TRUE(UpgradeRecord::startRecord(path()));
    const std::string untouched = path() + ".before";
    std::filesystem::copy_file(path(), untouched);
    auto putBack = [&] {
        QKGlobal::CloseDataBase();
        std::filesystem::copy_file(untouched, path(), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path() + "-journal");
    };
    int writes = 0;
    putBack();
    {
        fixture::FaultyDisk disk;
        disk.arm(0);
        ASSERT_TRUE(DatabaseUpgrades::runAndRecord(DatabaseUpgrades::OneTime::FestivalRows));
        writes = disk.writes();
        QKGlobal::CloseDataBase();
    }
    ASSERT_GT(writes, 0);
    const auto upgraded = fixture::dump(path());
    const auto record = fixture::query(path(), "select name, value from upgradeRecord");
    ASSERT_EQ(record, (Rows { { "updateBaseFlag", "更新完成" } }));
    for (int endAt = 1; endAt <= writes; ++endAt) {
        SCOPED_TRACE(endAt);
        putBack();
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            fixture::FaultyDisk disk;
            disk.arm(endAt, fixture::FaultyDisk::Fault::EndProcess);
            DatabaseUpgrades::runAndRecord(DatabaseUpgrades::OneTime::FestivalRows);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), fixture::FaultyDisk::kEndedStatus);

        // The next launch.
        bool recorded = DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::FestivalRows);
        EXPECT_EQ(fixture::query(path(), "select count(*) from bmemo where createtime between 686 and 769"),
            (Rows { { recorded ? "84" : "0" } }));
        if (!recorded) {
            EXPECT_TRUE(DatabaseUpgrades::runAndRecord(DatabaseUpgrades::OneTime::FestivalRows));
        }
        EXPECT_EQ(fixture::dump(path()), upgraded);
        EXPECT_EQ(fixture::query(path(), "select name, value from upgradeRecord"), record);
    }
}

TEST_F(DatabaseUpgradesTest, AddingLastTimeSetKeepsEndDatesThatExist)
{
    fixture::createUserDatabase(path(), Shape::Columns37);
    addMemos();
    fixture::execute(path(), "update bmemo set lastTimeSet = 1600000000 where createtime = 1500000000000");
    DatabaseUpgrades::addDataAndAddColumn();
    EXPECT_EQ(fixture::query(path(), "select createtime, lastTimeSet from bmemo where createtime >= 770 order by 1"),
        (Rows { { "770", "0" }, { "1300000000", "0" }, { "1400000000", "0" }, { "1500000000000", "1600000000" } }));
    EXPECT_EQ(fixture::query(path(), "select title,smonth,sdate,cycle,country,time from bmemo where createtime = 770"),
        (Rows { { "烈士纪念日", "8", "30", "4", "1", "1" } }));
}

// Every write the disk is asked for fails once, in turn: the database stays sound and its memos are
// either all as before or all as after.
TEST_F(DatabaseUpgradesTest, AFailedWriteAtAnyStepLeavesTheMemosAllBeforeOrAllAfter)
{
    struct Case {
        const char* name;
        Shape shape;
        std::function<void()> upgrade;
    } cases[] = {
        { "columns 35", Shape::Columns35, [] { DatabaseUpgrades::repairColumns(); } },
        { "columns 36", Shape::Columns36ModifyTime, [] { DatabaseUpgrades::repairColumns(); } },
        { "rebuild", Shape::Columns36LastTimeSet, [] { DatabaseUpgrades::repairColumns(); } },
        { "festival rows", Shape::Columns35, [] { DatabaseUpgrades::updateDataBase(); } },
        { "row 770", Shape::Columns36ModifyTime, [] { DatabaseUpgrades::addDataAndAddColumn(); } },
        { "milliseconds", Shape::Columns37,
            [] { DatabaseUpgrades::fixSecondsToMilliseconds(DatabaseUpgrades::TimeSign::NonNegative); } },
    };
    fixture::FaultyDisk disk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto prepare = [&] {
            fixture::createUserDatabase(path(), c.shape);
            addMemos();
            return fixture::dump(path());
        };
        auto before = prepare();
        disk.arm(0);
        c.upgrade();
        int writes = disk.writes();
        auto after = fixture::dump(path());
        ASSERT_NE(before, after);
        for (int failAt = 1; failAt <= writes; ++failAt) {
            prepare();
            disk.arm(failAt);
            c.upgrade();
            disk.disarm();
            SCOPED_TRACE(failAt);
            EXPECT_EQ(fixture::integrityCheck(path()), "ok");
            auto now = fixture::dump(path());
            EXPECT_TRUE(now == before || now == after);
        }
    }
}

} // namespace

// Commemorations kept from a founding year: the rows the upgrades add, and those of a database
// seeded before the rows carried the year, get it; other rows and a row already dated stay.
TEST(DatabaseUpgradesFirstYears, UpgradedAndOlderRowsLearnTheirFoundingYear)
{
    qk::SandboxGuard sandbox(qk::SandboxGuard::Options { .bundle = qk::builtBundle() });
    // Captions an earlier test loaded without the bundle are dropped.
    QKGlobal::ResetGlobalDictionaries();
    QKGlobal::ClearCaption();
    const std::string path = QKGlobal::UserDatabasePath();
    fixture::createUserDatabase(path, Shape::Columns35);
    // An older seed's rows: Macau's return day for the mainland without a year, and a user's
    // yearly festival row of the same title in another region.
    fixture::execute(path,
        "insert into bmemo(createtime,memo_type,title,smonth,sdate,cycle,country) "
        "values(18,5,'澳门回归纪念日',11,20,4,1)");
    fixture::execute(path,
        "insert into bmemo(createtime,memo_type,title,smonth,sdate,cycle,country) "
        "values(19,5,'澳门回归纪念日',11,20,4,6)");
    DatabaseUpgrades::updateDataBase();
    DatabaseUpgrades::addDataAndAddColumn();
    DatabaseUpgrades::changeDatabase2bate();
    EXPECT_EQ(fixture::query(path,
                  "select title,syear from bmemo where memo_type=5 and cycle<>0 and syear is not null "
                  "order by createtime"),
        (Rows { { "澳门回归纪念日", "1999" }, { "抗战胜利日", "2014" }, { "国家公祭日", "2014" },
            { "烈士纪念日", "2014" } }));
    auto once = fixture::dump(path);
    DatabaseUpgrades::changeDatabase2bate();
    EXPECT_EQ(fixture::dump(path), once);
}

// The launch's reads go through the indexes it makes: the memos of a day range by rule and start
// day, and the festival rows of the regions by kind and region, never by reading every memo (in a
// book of long texts every row runs over pages of its own before its region column).
TEST_F(DatabaseUpgradesTest, TheMemoIndexesServeTheLaunchsReads)
{
    fixture::createUserDatabase(path(), Shape::Columns37);
    ASSERT_TRUE(DatabaseUpgrades::addMemoIndexes());
    ASSERT_TRUE(DatabaseUpgrades::addMemoIndexes()) << "a second time finds them there";
    const std::pair<const char*, const char*> reads[] = {
        { "select distinct * from bmemo where bmemo.memo_type=5 and bmemo.country in (1,2) order by createtime",
            "bmemo_type_country" },
        { "select distinct * from bmemo where cycle=0 and syear=2026 and smonth=4 and sdate between 1 and 31 and "
          "country=0 order by createtime",
            "bmemo_cycle_start" },
    };
    for (const auto& [sql, index] : reads) {
        SCOPED_TRACE(sql);
        std::string plan;
        for (const auto& row : fixture::query(path(), std::string("explain query plan ") + sql))
            plan += row.back() + "\n";
        EXPECT_NE(plan.find(std::string("USING INDEX ") + index), std::string::npos) << plan;
    }
}
