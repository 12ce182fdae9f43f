// The application writes the widget's copy whole: nothing left beside the old copy may keep the
// widget from the new one, nor be lost before the new one is in place.
#include "widget/TodayViewController.h"
#include "widget/tests/WidgetFixture.h"

#include "engine/QKGlobalDateHelpers.h"
#include "platform/foundation/Sandbox.h"
#include "testing/FileSizeLimit.h"
#include "testing/HostileFiles.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/WidgetHandOver.h"
#include "widget/AppExtensionPublic.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

const qk::Date kDay = QKGlobal::localDate(2020, 5, 23, 10);

std::string widgetLine()
{
    TodayViewController widget;
    return widget.loadDataForJieRiAndRurEdurAndShengRi(kDay).string();
}

bool holds(const std::string& line, const std::string& title)
{
    return line.find(title) != std::string::npos;
}

std::uint64_t inodeOf(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? std::uint64_t(status.st_ino) : 0;
}

// Beside the widget's copy, as its journal, log or shared memory, lies a file that SQLite never
// writes: the widget cannot open the copy beside it. The program's next background writes the
// copy anew and removes that file (a link goes, never what it names), so the widget shows the
// memos again and later backgrounds leave the copy be. The copy used to be written anew at every
// background with the file still beside it, and the widget showed no memo for good.
TEST(WidgetCopyWhole, AnOddFileBesideTheCopyGoesWhenTheCopyIsWritten)
{
    struct Kind {
        const char* what;
        std::function<bool(const std::string&)> put;
    };
    auto hostile = [](qk::HostileFiles::NotAFile kind) {
        return [kind](const std::string& path) { return qk::HostileFiles::putInPlaceOfAFile(path, kind); };
    };
    // Another program's file, which a link beside the copy names.
    auto unrelated = [] { return qk::files::join(qk::Sandbox::home(), "unrelated.txt"); };
    const std::string unrelatedBytes = "root:x:0:0:root:/root:/bin/sh\n";
    const Kind kinds[] = {
        { "a FIFO", hostile(qk::HostileFiles::NotAFile::Fifo) },
        { "a socket", hostile(qk::HostileFiles::NotAFile::Socket) },
        { "a folder",
            [](const std::string& path) {
                return qk::files::createDirectories(path) && qk::files::write(path + "/inside", "x");
            } },
        { "a link to /dev/zero", hostile(qk::HostileFiles::NotAFile::LinkToZeroes) },
        { "a link to another program's readable file",
            [&](const std::string& path) {
                return qk::files::write(unrelated(), unrelatedBytes)
                    && ::symlink(unrelated().c_str(), path.c_str()) == 0;
            } },
    };
    for (const char* side : { "-journal", "-wal", "-shm" }) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + " as " + side);
            WidgetFixture fixture;
            fixture.addMemo({ .title = "开会", .month = 5, .day = 23 });
            fixture.handOver();
            std::string copy = WidgetHandOver::sharedDatabasePath();
            std::string sidePath = copy + side;
            ASSERT_TRUE(kind.put(sidePath));

            // The program goes to the background.
            EXPECT_TRUE(WidgetHandOver::followPendingChanges());
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sidePath)));
            EXPECT_TRUE(holds(widgetLine(), "开会")) << widgetLine();
            if (qk::files::exists(unrelated())) {
                EXPECT_EQ(qk::files::read(unrelated()), unrelatedBytes);
            }
            std::uint64_t written = inodeOf(copy);
            EXPECT_TRUE(WidgetHandOver::followPendingChanges());
            EXPECT_EQ(inodeOf(copy), written) << "written anew at a background with nothing new";

            // The next save reaches the widget.
            fixture.addMemo({ .title = "买菜", .month = 5, .day = 23 });
            WidgetHandOver::followChange();
            EXPECT_TRUE(WidgetHandOver::followPendingChanges());
            EXPECT_TRUE(holds(widgetLine(), "买菜")) << widgetLine();
        }
    }
}

// What SQLite's integrity check finds of the database file at `path` alone, opened read-only:
// "ok", its findings, or why it could not look.
std::string integrityOfFileAlone(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string found;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* check = nullptr;
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(db, "pragma integrity_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(check)) == SQLITE_ROW)
            found += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    if (code != SQLITE_DONE)
        found += sqlite3_errmsg(db);
    sqlite3_finalize(check);
    sqlite3_close(db);
    return found;
}

// Leaves the copy as a change into it that a kill cut short leaves it: the change's first pages
// written over the old copy, the rest not, and beside it the journal that undoes them. The change
// adds memos titled `title`, enough to reach well past the copy's end.
void cutShortAChangeOfTheCopy(const std::string& title)
{
    std::string copy = WidgetHandOver::sharedDatabasePath();
    auto before = qk::files::read(copy);
    ASSERT_TRUE(before);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Unsynced, the journal's header counts its records by the file's length: the journal as it
    // stands before the commit undoes every page of the change.
    ASSERT_EQ(sqlite3_exec(db, "pragma synchronous = off; begin", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100) "
            "insert into bmemo(createtime,time,memo_type,title,content,syear,smonth,sdate,nyear,nmonth,ndate,hour,"
            "minute,day_of_week,cycle,interval,remind_type,country,lastTimeSet) "
            "select createtime + i,time,memo_type,?1,printf('%.2000c','x'),syear,smonth,sdate,nyear,nmonth,"
            "ndate,hour,minute,day_of_week,cycle,interval,remind_type,country,lastTimeSet "
            "from bmemo, n where memo_type = 0",
            -1, &insert, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_bind_text(insert, 1, title.c_str(), int(title.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(insert);
    auto journal = qk::files::read(copy + "-journal");
    sqlite3_stmt* pageSize = nullptr;
    sqlite3_prepare_v2(db, "pragma page_size", -1, &pageSize, nullptr);
    std::size_t page = sqlite3_step(pageSize) == SQLITE_ROW ? std::size_t(sqlite3_column_int(pageSize, 0)) : 0;
    sqlite3_finalize(pageSize);
    ASSERT_EQ(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto after = qk::files::read(copy);
    ASSERT_TRUE(journal && after && page > 0);
    ASSERT_GT(after->size(), before->size());

    // A commit writes its pages in the order of the file: the kill came halfway through them.
    std::size_t cut = after->size() / page / 2 * page;
    std::string half = after->substr(0, cut) + (before->size() > cut ? before->substr(cut) : "");
    ASSERT_TRUE(qk::files::writeAtomically(copy, half));
    // Without its journal the copy is no database a reader can trust.
    std::string alone = copy + ".alone";
    ASSERT_TRUE(qk::files::write(alone, half));
    EXPECT_NE(integrityOfFileAlone(alone), "ok");
    ASSERT_TRUE(qk::files::remove(alone));
    ASSERT_TRUE(qk::files::write(copy + "-journal", *journal));
}

// What SQLite finds of the copy through the widget's own reader, which plays back a journal beside
// it first.
std::string integrityOfCopyAsTheWidgetReadsIt()
{
    auto rows = AppExtensionPublic::SelectVireCalendarBySql("pragma integrity_check", 1);
    return rows.empty() ? "cannot be read" : rows.front().front();
}

// A change into the copy was cut short, which left it half written with the journal that undoes
// it. The next whole copy meets a full disk: where the disk fills up, the journal is played back
// and the new copy is cut short, or the journal cannot even be played back and stays. The copy
// that could not be replaced must read as it was before: the journal used to be removed before
// the new copy was written, and the widget then read the half-written copy.
TEST(WidgetCopyWhole, AWholeCopyCutShortByAFullDiskLeavesTheOldCopyWhole)
{
    struct Disk {
        const char* fillsUp;
        std::uint64_t (*room)(std::uint64_t copySize);
    };
    const Disk disks[] = {
        { "at the old copy's size", [](std::uint64_t copySize) { return copySize; } },
        { "before the journal's first page", [](std::uint64_t) { return std::uint64_t(0); } },
    };
    for (const Disk& disk : disks) {
        SCOPED_TRACE(std::string("the disk fills up ") + disk.fillsUp);
        WidgetFixture fixture;
        fixture.addFestival({ .title = "世界水日", .month = 5, .day = 23 });
        fixture.addMemo({ .title = "开会", .month = 5, .day = 23 });
        fixture.handOver();
        std::string before = widgetLine();
        ASSERT_TRUE(holds(before, "世界水日") && holds(before, "开会")) << before;
        std::string copy = WidgetHandOver::sharedDatabasePath();
        cutShortAChangeOfTheCopy("买菜");
        ASSERT_TRUE(qk::files::exists(copy + "-journal"));

        // The user database outgrows the copy.
        auto copySize = qk::files::size(copy);
        ASSERT_TRUE(copySize);
        fixture.addMemo({ .title = "写报告", .month = 5, .day = 23, .content = std::string(*copySize, 'x') });
        ASSERT_GT(qk::files::size(QKGlobal::UserDatabasePath()).value_or(0), *copySize);
        {
            qk::testing::FileSizeLimit full { rlim_t(disk.room(*copySize)) };
            EXPECT_FALSE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
        }
        EXPECT_EQ(integrityOfCopyAsTheWidgetReadsIt(), "ok");
        EXPECT_EQ(widgetLine(), before);

        // The program's next background, on a disk with room, catches the copy up.
        EXPECT_TRUE(WidgetHandOver::followPendingChanges());
        EXPECT_EQ(integrityOfCopyAsTheWidgetReadsIt(), "ok");
        std::string caughtUp = widgetLine();
        EXPECT_TRUE(holds(caughtUp, "开会") && holds(caughtUp, "写报告")) << caughtUp;
        EXPECT_FALSE(holds(caughtUp, "买菜")) << caughtUp;
    }
}

} // namespace
