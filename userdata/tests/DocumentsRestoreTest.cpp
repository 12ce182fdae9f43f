#include "userdata/DocumentsRestore.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/FolderContents.h"
#include "testing/RunSql.h"
#include "testing/SandboxTest.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UpgradeRecord.h"
#include "userdata/UserDatabaseTables.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <algorithm>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using fixture::Shape;
using Files = std::map<std::string, std::string>;

using qk::testing::folderContents;

// Back to today's data: Documents holds exactly `files` ("<folder>" marks a folder).
void putBack(const std::string& documents, const Files& files)
{
    for (const auto& name : qk::files::list(documents))
        qk::files::remove(qk::files::join(documents, name));
    for (const auto& [name, bytes] : files) {
        std::string path = qk::files::join(documents, name);
        if (bytes == "<folder>")
            qk::files::createDirectories(path);
        else
            qk::files::write(path, bytes);
    }
}

std::vector<std::string> restoreFolders()
{
    std::vector<std::string> found;
    for (const auto& name : qk::files::list(qk::Sandbox::home()))
        if (name.rfind("restore-", 0) == 0)
            found.push_back(name);
    return found;
}

qk::Plist settingsWith(const std::string& value)
{
    qk::Plist settings = qk::Plist::dictionary();
    settings.set("QKSETTINGS_LSSZ", qk::Plist(value));
    return settings;
}

// Documents with today's data: a current database with two memos, the settings, a voice memo
// and a file the backup does not hold.
class DocumentsRestoreTest : public qk::SandboxTest {
protected:
    void SetUp() override
    {
        QKGlobal::ResetGlobalDictionaries();
        documents = qk::Sandbox::documents();
        fixture::createUserDatabase(QKGlobal::UserDatabasePath(), Shape::Columns37);
        fixture::execute(QKGlobal::UserDatabasePath(),
            "insert into bmemo(createtime,time,memo_type,title) values(1700000000000,1700000000000,0,'今天')");
        ASSERT_TRUE(
            settingsWith("3").writeFile(qk::files::join(documents, "QKSettings.plist"), qk::Plist::Atomically::Yes));
        ASSERT_TRUE(qk::files::createDirectories(qk::files::join(documents, "RecordFiles")));
        ASSERT_TRUE(qk::files::write(qk::files::join(documents, "RecordFiles/new.caf"), "today's voice"));
        ASSERT_TRUE(qk::files::write(qk::files::join(documents, "only-here.txt"), "stays"));
        before = folderContents(documents);
    }
    void TearDown() override { QKGlobal::ResetGlobalDictionaries(); }

    // An older backup, unpacked: a database of 35 columns with one memo in seconds, other settings,
    // an older voice memo and a picture in a folder Documents lacks.
    DocumentsRestore::Work unpackedBackup()
    {
        auto work = DocumentsRestore::begin();
        EXPECT_TRUE(work) << work.error();
        std::string into = work->unpacked;
        fixture::createUserDatabase(qk::files::join(into, "vazodezad.db"), Shape::Columns35);
        fixture::execute(qk::files::join(into, "vazodezad.db"),
            "insert into bmemo(createtime,time,memo_type,title) values(1400000000,1400000000,0,'旧的')");
        EXPECT_TRUE(settingsWith("5").writeFile(qk::files::join(into, "QKSettings.plist"), qk::Plist::Atomically::Yes));
        qk::files::createDirectories(qk::files::join(into, "RecordFiles"));
        qk::files::write(qk::files::join(into, "RecordFiles/new.caf"), "older voice");
        qk::files::createDirectories(qk::files::join(into, "Pictures/2014"));
        qk::files::write(qk::files::join(into, "Pictures/2014/a.jpg"), "jpeg");
        return *work;
    }

    DocumentsRestore::Options options()
    {
        return { .repair = [] { return DatabaseUpgrades::repairRestored(); }, .reached = {} };
    }

    std::string documents;
    Files before;
};

TEST_F(DocumentsRestoreTest, TheWholeBackupComesInRepairedAndFilesItLacksStay)
{
    auto installed = DocumentsRestore::install(unpackedBackup(), options());
    ASSERT_TRUE(installed) << installed.error();
    DocumentsRestore::forgetLoaded();
    EXPECT_EQ(installed->restored,
        (std::vector<std::string> {
            "Pictures/2014/a.jpg", "QKSettings.plist", "RecordFiles/new.caf", "vazodezad.db" }));
    EXPECT_TRUE(installed->skipped.empty());
    std::string database = QKGlobal::UserDatabasePath();
    EXPECT_EQ(fixture::integrityCheck(database), "ok");
    EXPECT_EQ(fixture::columnNames(database).size(), 37u);
    EXPECT_EQ(fixture::query(database, "select createtime,title from bmemo where memo_type=0"),
        (std::vector<std::vector<std::string>> { { "1400000000000", "旧的" } }));
    EXPECT_EQ(QKGlobal::GetGlobalDictQKSettings().get("QKSETTINGS_LSSZ").string(), "5");
    auto now = folderContents(documents);
    EXPECT_EQ(now["RecordFiles/new.caf"], "older voice");
    EXPECT_EQ(now["Pictures/2014/a.jpg"], "jpeg");
    EXPECT_EQ(now["only-here.txt"], "stays");
    EXPECT_TRUE(restoreFolders().empty());
}

TEST_F(DocumentsRestoreTest, ABackupThatFailsItsProofChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& unpacked)> spoil;
    } cases[] = {
        { "no database", [](const std::string& into) { qk::files::remove(qk::files::join(into, "vazodezad.db")); } },
        { "not a database",
            [](const std::string& into) {
                qk::files::write(qk::files::join(into, "vazodezad.db"), "<html>not sql</html>");
            } },
        { "damaged database",
            [](const std::string& into) {
                std::string path = qk::files::join(into, "vazodezad.db");
                std::string bytes = *qk::files::read(path);
                for (std::size_t at = 4096; at < bytes.size(); at += 7)
                    bytes.replace(at, 1, 1, char(0x5a));
                qk::files::write(path, bytes);
            } },
        { "no memo table",
            [](const std::string& into) {
                fixture::execute(qk::files::join(into, "vazodezad.db"), "drop table bmemo");
            } },
        { "broken settings",
            [](const std::string& into) {
                qk::files::write(qk::files::join(into, "QKSettings.plist"), "<plist><dict><key>");
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto work = unpackedBackup();
        c.spoil(work.unpacked);
        auto installed = DocumentsRestore::install(work, options());
        EXPECT_FALSE(installed);
        EXPECT_EQ(installed.error().code, DocumentsRestore::kBackupRefused);
        EXPECT_EQ(folderContents(documents), before);
        EXPECT_TRUE(restoreFolders().empty());
    }
}

// A database with anything this program never makes is refused whole, and says what it found:
// a trigger that empties the memo table at every save, a view, a table of its own, a newer
// schema version, a column of a newer program. Memos written afterwards stay.
TEST_F(DocumentsRestoreTest, ABackupDatabaseWithObjectsThisProgramNeverMakesIsRefused)
{
    struct Case {
        const char* sql;
        const char* said; // in the message for the user
    } cases[] = {
        { "create trigger wipe after insert on bmemo begin delete from bmemo; end", "触发器 wipe" },
        { "create view everything as select * from bmemo", "视图 everything" },
        { "create table spy(x)", "表 spy" },
        { "create index bmemo_title on bmemo(title)", "索引 bmemo_title" },
        { "PRAGMA user_version = 7", "更新的版本" },
        { "alter table bmemo add colour varchar", "列 colour" },
        { "alter table file add column owner varchar", "列 owner" },
    };
    auto memos = [] {
        return fixture::query(QKGlobal::UserDatabasePath(), "select createtime, title from bmemo order by createtime");
    };
    auto memosBefore = memos();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto work = unpackedBackup();
        fixture::execute(qk::files::join(work.unpacked, "vazodezad.db"), c.sql);
        auto installed = DocumentsRestore::install(work, options());
        ASSERT_FALSE(installed);
        EXPECT_EQ(installed.error().code, DocumentsRestore::kBackupRefused);
        EXPECT_NE(installed.error().message.find(c.said), std::string::npos) << installed.error().message;
        EXPECT_EQ(folderContents(documents), before);
        EXPECT_EQ(memos(), memosBefore);
        EXPECT_TRUE(restoreFolders().empty());
    }
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime,time,memo_type,title) values(1700000001000,1700000001000,0,'明天')"));
    EXPECT_EQ(memos().size(), memosBefore.size() + 1);
}

// Tables and indexes the program makes, in the shapes older versions left, come in; the memo
// table too when its name is spelt in capitals, which SQLite takes for the same name.
TEST_F(DocumentsRestoreTest, ABackupDatabaseWithTheProgramsOwnTablesAndIndexesComesIn)
{
    auto work = unpackedBackup();
    std::string database = qk::files::join(work.unpacked, "vazodezad.db");
    fixture::execute(database, "create index bmemo_cycle_time on bmemo(cycle, time)");
    fixture::execute(database, "ALTER TABLE bmemo RENAME TO memos");
    fixture::execute(database, "ALTER TABLE memos RENAME TO BMEMO");
    fixture::execute(database,
        "CREATE TABLE ShengChenTable (ID integer NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE,Name text,Year "
        "integer,Month integer,Day integer,Hour integer,HourString text,GNFlag integer)");
    fixture::execute(database, "insert into ShengChenTable(Name) values('甲')");
    fixture::execute(database,
        "CREATE TABLE \"message_table\" (\"message_id\" TEXT PRIMARY KEY  NOT NULL  "
        "check(typeof(\"message_id\") = 'text') , \"att\" BLOB)");
    auto installed = DocumentsRestore::install(work, options());
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(fixture::query(QKGlobal::UserDatabasePath(), "select Name from ShengChenTable"),
        (std::vector<std::vector<std::string>> { { "甲" } }));
    EXPECT_EQ(fixture::query(QKGlobal::UserDatabasePath(), "select title from bmemo where memo_type=0"),
        (std::vector<std::vector<std::string>> { { "旧的" } }));
}

// A backup's book brings the record of the upgrades that ran on it (UpgradeRecord), and the restored
// book goes by it rather than by this installation's preferences. The table used to be one this
// program never makes, and the backup was refused.
TEST_F(DocumentsRestoreTest, ABackupsRecordOfItsUpgradesComesWithItsBook)
{
    auto work = unpackedBackup();
    std::string database = qk::files::join(work.unpacked, "vazodezad.db");
    for (const auto& statement : UpgradeRecord::statements("updateBaseFlag", "更新完成"))
        fixture::execute(database, statement.sql, statement.parameters);
    auto installed = DocumentsRestore::install(work, options());
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(fixture::query(QKGlobal::UserDatabasePath(), "select name, value from upgradeRecord"),
        (std::vector<std::vector<std::string>> { { "updateBaseFlag", "更新完成" } }));
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("updateBaseFlag"), "");
    EXPECT_TRUE(DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::FestivalRows));
    EXPECT_FALSE(DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::Row770AndLastTimeSet));
}

// A backup from before the record of the upgrades starts a record of its own, and its upgrades run
// on it: it used to take this phone's preferences as its record, counted as upgraded, and its 85
// festival rows never came.
TEST_F(DocumentsRestoreTest, ABackupFromBeforeTheRecordStartsItsOwnAndItsUpgradesRun)
{
    auto& defaults = qk::UserDefaults::standard();
    for (const char* key : UpgradeRecord::kKeys)
        defaults.setObject(key, "ran on this phone");
    auto installed = DocumentsRestore::install(unpackedBackup(), options());
    ASSERT_TRUE(installed) << installed.error();
    std::string database = QKGlobal::UserDatabasePath();
    EXPECT_FALSE(DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::FestivalRows));
    EXPECT_FALSE(DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::Row770AndLastTimeSet));
    EXPECT_TRUE(fixture::query(database, "select name from upgradeRecord").empty());

    ASSERT_TRUE(DatabaseUpgrades::runAndRecord(DatabaseUpgrades::OneTime::FestivalRows));
    ASSERT_TRUE(DatabaseUpgrades::runAndRecord(DatabaseUpgrades::OneTime::Row770AndLastTimeSet));
    EXPECT_EQ(fixture::query(database,
                  "select min(createtime),max(createtime),count(*) from bmemo where createtime between 686 and 770"),
        (std::vector<std::vector<std::string>> { { "686", "770", "85" } }));
    EXPECT_TRUE(DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::FestivalRows));
    EXPECT_EQ(defaults.stringForKey(UpgradeRecord::kCopyDataBase), "ran on this phone");
}

// A backup's record that lacks a column cannot say what ran: taken as it was, its keys read as never
// run, and the launch ran the legacy migration and the upgrades on the restored book again. It is
// mended from what the book shows: a named key ran; without names, an upgrade ran when its rows
// are there, and the migration always had. A record that names a key twice was refused whole, with
// SQLite's English in the message; it is mended the same way, and a key named once keeps its value.
TEST_F(DocumentsRestoreTest, ABackupsRecordWithoutAColumnOrWithANameTwiceIsMendedFromWhatTheBookShows)
{
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        const char* table;
        const char* rows;
        Rows record;
        const char* told;
    } cases[] = {
        { "without its values", "create table upgradeRecord(name varchar primary key)",
            "insert into upgradeRecord values('oldDataBase'),('updateBaseFlag')",
            { { "oldDataBase", "重新复制成功3" }, { "updateBaseFlag", "更新完成" } }, "缺少栏目 value" },
        { "without its names, the book holding row 770", "create table upgradeRecord(value varchar)",
            "insert into upgradeRecord values('复制成功'); insert into bmemo(createtime,time,memo_type,title) "
            "values(770,'1',5,'烈士纪念日')",
            { { "BackUpRestore", "修正过了数据库" }, { "addDataAndColumn", "添加数据和栏目" },
                { "copyDataBase", "复制成功" }, { "oldDataBase", "重新复制成功3" } },
            "缺少栏目 name" },
        { "a name twice", "create table upgradeRecord(name varchar, value varchar)",
            "insert into upgradeRecord values('updateBaseFlag','更新中'),('oldDataBase','重新复制成功2'),"
            "('updateBaseFlag','更新完成')",
            { { "oldDataBase", "重新复制成功2" }, { "updateBaseFlag", "更新完成" } }, "有重复的名字" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putBack(documents, before);
        QKGlobal::CloseDataBase();
        auto work = unpackedBackup();
        std::string database = qk::files::join(work.unpacked, "vazodezad.db");
        fixture::execute(database, c.table);
        qk::testing::runSql(database, c.rows);
        auto installed = DocumentsRestore::install(work, options());
        ASSERT_TRUE(installed) << installed.error();
        EXPECT_EQ(fixture::query(QKGlobal::UserDatabasePath(), "select name, value from upgradeRecord order by name"),
            c.record);
        EXPECT_EQ(DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::FestivalRows),
            std::ranges::any_of(c.record, [](const auto& row) { return row[0] == "updateBaseFlag"; }));
        auto lines = sandbox.logLines();
        EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
            return line.find(std::string("备份中的升级记录") + c.told) != std::string::npos;
        }));
    }
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    auto at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// A backup's memo table with rules of its own. Taken as it was, each of them broke the program
// after the restore had said it succeeded: saves that deleted another memo or vanished, saves that
// failed for ever, memos the grid and the search could no longer find. The restore takes the rows
// into the program's own table, where every later save lands and the search finds it.
TEST_F(DocumentsRestoreTest, ABackupsMemoTableBringsItsRowsButNoneOfItsRules)
{
    namespace tables = UserDatabaseTables;
    const std::string ours = tables::createStatement(tables::kBmemo);
    const std::string open = ours.substr(0, ours.size() - 1);
    struct Case {
        const char* name;
        std::string create;
        std::string after = {}; // run on the backup's file once its rows are in
    } cases[] = {
        { "every save replaces the memo of its type", open + ",UNIQUE(memo_type) ON CONFLICT REPLACE)" },
        { "a save of a known title vanishes",
            replaced(ours, "[title] varchar", "[title] varchar UNIQUE ON CONFLICT IGNORE") },
        { "a collation the program lacks", replaced(ours, "[title] varchar", "[title] varchar COLLATE NOCASE"),
            "CREATE INDEX bmemo_cycle_start ON bmemo(title); PRAGMA writable_schema=1; "
            "UPDATE sqlite_master SET sql=replace(sql,'NOCASE','qk_elsewhere') WHERE name IN ('bmemo', "
            "'bmemo_cycle_start');" },
        { "columns that refuse the program's empty values",
            replaced(ours, "[weeks] varchar", "[weeks] varchar NOT NULL") },
        { "a unique index under the program's name", ours, "CREATE UNIQUE INDEX bmemo_cycle_start ON bmemo(title)" },
        { "an expression index under the program's name", ours,
            "CREATE INDEX bmemo_cycle_time ON bmemo(json(content))" },
        { "a partial index under the program's name", ours,
            "CREATE INDEX bmemo_cycle_reminder ON bmemo(cycle) WHERE json(content) IS NULL" },
        { "no rowid", ours + " WITHOUT ROWID" },
    };
    const std::vector<std::vector<std::string>> restoredMemos { { "1400000000000", "0", "旧的" },
        { "1400000100000", "1", "重要的" } };
    std::vector<std::vector<std::string>> ourIndexes;
    for (const auto& index : tables::kIndexes)
        ourIndexes.push_back(
            { std::string(index.name), "CREATE INDEX " + std::string(index.name) + " ON " + std::string(index.on) });
    std::sort(ourIndexes.begin(), ourIndexes.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putBack(documents, before);
        QKGlobal::CloseDataBase();
        auto work = DocumentsRestore::begin();
        ASSERT_TRUE(work);
        std::string backup = qk::files::join(work->unpacked, "vazodezad.db");
        qk::testing::runSql(backup,
            c.create + "; " + tables::createStatement(tables::kFile)
                + "; insert into bmemo(createtime,time,memo_type,title,weeks,cycle,country,modifytime,lastTimeSet) "
                  "values(1400000000000,1400000000000,0,'旧的','',0,0,1400000000000,0),"
                  "(1400000100000,1400000100000,1,'重要的','',0,0,1400000100000,0);");
        if (!c.after.empty())
            qk::testing::runSql(backup, c.after);

        auto installed = DocumentsRestore::install(*work, options());
        ASSERT_TRUE(installed) << installed.error();
        std::string database = QKGlobal::UserDatabasePath();
        auto memos = [&] {
            return fixture::query(
                database, "select createtime, memo_type, title from bmemo where country=0 order by createtime");
        };
        EXPECT_EQ(memos(), restoredMemos);
        EXPECT_EQ(fixture::query(database, "select sql from sqlite_master where name='bmemo'"),
            (std::vector<std::vector<std::string>> { { ours } }));
        EXPECT_EQ(fixture::query(database,
                      "select name, sql from sqlite_master where type='index' and sql is not "
                      "null order by name"),
            ourIndexes);

        MemoInput input;
        input.createSecond = 1700000100;
        input.start = input.end = qk::dateFrom(2023, 11, 1, 9, 0);
        input.title = "旧的";
        input.content = "又写了一条";
        input.savedAt = input.start;
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved());
        auto stored = BmemoStore::find(input.createSecond);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->content, "又写了一条");
        auto after = restoredMemos;
        after.push_back({ "1700000100000", "0", "旧的" });
        EXPECT_EQ(memos(), after);
        // The search's own query: rows by rowid, titles compared.
        EXPECT_EQ(fixture::query(database,
                      "select createtime from bmemo where rowid in (select rowid from bmemo "
                      "where title like '%旧的%') order by time desc, rowid"),
            (std::vector<std::vector<std::string>> { { "1700000100000" }, { "1400000000000" } }));
        EXPECT_TRUE(restoreFolders().empty());
    }
}

// Older backups keep coming in, some with values of the wrong type: what converts without loss is
// converted, and the columns the backup lacks are filled as the upgrades fill them (an empty start
// day from the memo's time); what does not convert refuses the backup with the reason, and
// nothing changes.
TEST_F(DocumentsRestoreTest, ValuesOfTheWrongTypeAreConvertedOrRefusedWithTheReason)
{
    auto memosBefore = fixture::query(QKGlobal::UserDatabasePath(), "select createtime, title from bmemo");
    struct Case {
        const char* values; // of createtime, time, memo_type, title, cycle, syear
        std::vector<std::string> restored; // the same, as restored; empty when refused
        const char* said = "";
    } cases[] = {
        { "'1400000000000', 1400000000000.0, '0', 123, 4.0, ' 2014 '",
            { "1400000000000", "integer", "1400000000000", "0", "123", "text", "4", "2014", "1400000000000", "0" } },
        { "1400000000000, '510508800000l', 0, x'e697a7e79a84', 0, ''",
            { "1400000000000", "integer", "510508800000l", "0", "旧的", "text", "0", "1986", "1400000000000", "0" } },
        { "1400000000000, 1400000000000, 0, '旧的', 'yearly', 2014", {}, "列 cycle 有无法转换的值“yearly”" },
        { "1400000000000, 1400000000000, 0.5, '旧的', 0, 2014", {}, "列 memo_type" },
        { "1400000000000, x'00', 0, '旧的', 0, 2014", {}, "列 time 有无法转换的值（二进制数据）" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        putBack(documents, before);
        QKGlobal::CloseDataBase();
        auto work = unpackedBackup();
        std::string backup = qk::files::join(work.unpacked, "vazodezad.db");
        // Untyped columns keep what was written as it was written.
        fixture::execute(backup, "drop table bmemo");
        fixture::execute(backup, "create table bmemo (createtime primary key, time, memo_type, title, cycle, syear)");
        fixture::execute(backup,
            std::string("insert into bmemo(createtime,time,memo_type,title,cycle,syear) values(") + c.values + ")");
        auto installed = DocumentsRestore::install(work, options());
        std::string database = QKGlobal::UserDatabasePath();
        if (c.restored.empty()) {
            ASSERT_FALSE(installed);
            EXPECT_EQ(installed.error().code, DocumentsRestore::kBackupRefused);
            EXPECT_NE(installed.error().message.find(c.said), std::string::npos) << installed.error().message;
            EXPECT_EQ(folderContents(documents), before);
            EXPECT_EQ(fixture::query(database, "select createtime, title from bmemo"), memosBefore);
        } else {
            ASSERT_TRUE(installed) << installed.error();
            EXPECT_EQ(fixture::query(database,
                          "select createtime, typeof(createtime), time, memo_type, title, typeof(title), cycle, "
                          "ifnull(syear, 'NULL'), modifytime, lastTimeSet from bmemo"),
                (std::vector<std::vector<std::string>> { c.restored }));
        }
        EXPECT_TRUE(restoreFolders().empty());
    }
}

// Where the backup has a file and Documents a folder of that name, or the other way round, the
// one in Documents stays with all it holds, the rest of the backup comes in, and the names left
// out are reported.
TEST_F(DocumentsRestoreTest, WhatWouldReplaceAnotherKindOfItemIsLeftOutAndNamed)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& documents, const std::string& unpacked)> arrange;
        std::vector<std::string> skipped;
        Files kept; // in Documents afterwards
    } cases[] = {
        { "a file over the voice memos' folder",
            [](const std::string&, const std::string& into) {
                qk::files::remove(qk::files::join(into, "RecordFiles"));
                qk::files::write(qk::files::join(into, "RecordFiles"), "a plain file");
            },
            { "RecordFiles" }, { { "RecordFiles", "<folder>" }, { "RecordFiles/new.caf", "today's voice" } } },
        { "a folder over a file",
            [](const std::string& docs, const std::string& into) {
                qk::files::write(qk::files::join(docs, "Pictures"), "a file named Pictures");
            },
            { "Pictures" }, { { "Pictures", "a file named Pictures" } } },
        { "a file over a folder deeper down",
            [](const std::string& docs, const std::string& into) {
                qk::files::createDirectories(qk::files::join(docs, "Pictures/2014/a.jpg"));
                qk::files::write(qk::files::join(docs, "Pictures/2014/a.jpg/inside.png"), "png");
            },
            { "Pictures/2014/a.jpg" },
            { { "Pictures/2014/a.jpg", "<folder>" }, { "Pictures/2014/a.jpg/inside.png", "png" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putBack(documents, before);
        QKGlobal::CloseDataBase();
        auto work = unpackedBackup();
        c.arrange(documents, work.unpacked);
        auto installed = DocumentsRestore::install(work, options());
        ASSERT_TRUE(installed) << installed.error();
        EXPECT_EQ(installed->skipped, c.skipped);
        Files now = folderContents(documents);
        for (const auto& [name, bytes] : c.kept)
            EXPECT_EQ(now[name], bytes) << name;
        // The rest of the backup came in.
        EXPECT_EQ(now["QKSettings.plist"].find("<string>5</string>") != std::string::npos, true);
        EXPECT_EQ(fixture::query(QKGlobal::UserDatabasePath(), "select title from bmemo where memo_type=0"),
            (std::vector<std::vector<std::string>> { { "旧的" } }));
        EXPECT_EQ(now["only-here.txt"], "stays");
        EXPECT_TRUE(restoreFolders().empty());
    }
}

// The restore dies at each of its steps in turn (a child process ends itself there); the next
// launch's recovery brings Documents back byte for byte.
TEST_F(DocumentsRestoreTest, ARestoreKilledAtAnyStepIsUndoneAtTheNextLaunch)
{
    // Proved, Journaled, four renames, Repaired.
    constexpr int kSteps = 7;
    for (int stopAt = 1; stopAt <= kSteps; ++stopAt) {
        SCOPED_TRACE(stopAt);
        auto work = unpackedBackup();
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            int reached = 0;
            auto killing = options();
            killing.reached = [&](DocumentsRestore::Step, const std::string&) {
                if (++reached == stopAt)
                    ::_exit(0);
            };
            DocumentsRestore::install(work, killing);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the restore did not reach step " << stopAt;
        EXPECT_FALSE(restoreFolders().empty());

        DocumentsRestore::recover();
        EXPECT_EQ(fixture::integrityCheck(QKGlobal::UserDatabasePath()), "ok");
        EXPECT_EQ(folderContents(documents), before);
        EXPECT_TRUE(restoreFolders().empty());
    }
}

// Every write of the repair fails in turn: the memos and the settings are all as before or all
// as restored, never a mix.
TEST_F(DocumentsRestoreTest, ARepairThatFailsAtAnyWritePutsEveryFileBack)
{
    fixture::FaultyDisk disk;
    disk.arm(0);
    ASSERT_TRUE(DocumentsRestore::install(unpackedBackup(), options()));
    int writes = disk.writes();
    Files restored = folderContents(documents);
    ASSERT_GT(writes, 0);
    for (int failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE(failAt);
        putBack(documents, before);
        QKGlobal::CloseDataBase();
        auto work = unpackedBackup();
        disk.arm(failAt);
        auto installed = DocumentsRestore::install(work, options());
        disk.disarm();
        EXPECT_EQ(fixture::integrityCheck(QKGlobal::UserDatabasePath()), "ok");
        Files now = folderContents(documents);
        if (installed) {
            EXPECT_EQ(fixture::query(QKGlobal::UserDatabasePath(), "select title from bmemo where memo_type=0"),
                (std::vector<std::vector<std::string>> { { "旧的" } }));
            EXPECT_EQ(now["QKSettings.plist"], restored["QKSettings.plist"]);
        } else {
            EXPECT_EQ(now, before);
        }
        EXPECT_TRUE(restoreFolders().empty());
    }
}

} // namespace
