// The application replaces the widget's copy whole: what lies beside the old copy must neither
// keep the widget from the new one nor be lost before the new one is in place.
#include "widget/TodayViewController.h"
#include "widget/tests/WidgetFixture.h"

#include "engine/QKGlobalDateHelpers.h"
#include "platform/foundation/Sandbox.h"
#include "testing/FaultyDisk.h"
#include "testing/HostileFiles.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

struct Ended {
    bool exited = false;
    int status = -1; // the exit status, or the signal that ended it
};

Ended runProcess(std::vector<std::string> words)
{
    std::vector<char*> arguments;
    for (auto& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
        return {};
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return {};
    if (WIFEXITED(status))
        return { true, WEXITSTATUS(status) };
    return { false, WIFSIGNALED(status) ? WTERMSIG(status) : -1 };
}

// The copy as the widget reads it: a connection that may write rolls back a journal beside it.
std::string integrityOfCopy()
{
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(WidgetHandOver::sharedDatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result.empty() ? "cannot open" : result;
}

// A save's write into the copy in place was ended (a kill, at every disk step in turn), which
// left the copy half written with the journal that undoes it. The next run copies the user
// database whole onto a disk that is full, or is killed as it writes. The copy it could not
// replace must still read as it was before the save or after it: the journal used to be removed
// before the new copy was written, and what the kill left could no longer be undone.
TEST(WidgetCopyWhole, AWholeCopyThatIsNotWrittenLeavesTheOldCopyWhole)
{
    // Each step meets one of the two ends in turn, so that the test stays short.
    {
        int step = 1;
        for (;; ++step) {
            const char* fault = step % 2 ? "full" : "kill";
            SCOPED_TRACE(std::string(fault) + ", the save ended before disk step " + std::to_string(step));
            WidgetFixture fixture;
            fixture.addFestival({ .title = "世界水日", .month = 5, .day = 23 });
            fixture.addMemo({ .title = "开会", .month = 5, .day = 23 });
            fixture.handOver();
            std::string before = widgetLine();
            Ended save
                = runProcess({ QK_WIDGET_COPY_WRITER, qk::Sandbox::home(), "开会", "买菜", std::to_string(step) });
            ASSERT_TRUE(save.exited);
            bool ended = save.status == qk::testing::FaultyDisk::kEndedStatus;
            EXPECT_TRUE(ended || save.status == 0) << "status " << save.status;

            Ended whole = runProcess({ QK_WIDGET_WHOLE_COPY_WRITER, qk::Sandbox::home(), "开会", "写报告", fault });
            if (std::string(fault) == "full") {
                EXPECT_TRUE(whole.exited && whole.status == 1) << whole.exited << " " << whole.status;
            } else {
                EXPECT_TRUE(!whole.exited && whole.status == SIGXFSZ) << whole.exited << " " << whole.status;
            }
            EXPECT_EQ(integrityOfCopy(), "ok");
            std::string after = widgetLine();
            EXPECT_TRUE(holds(after, "世界水日") && holds(after, "开会")) << after;
            EXPECT_FALSE(holds(after, "写报告")) << after;
            if (!ended) {
                EXPECT_TRUE(holds(after, "买菜")) << after;
            }

            // The program's next background, on a disk with room, catches the copy up.
            EXPECT_TRUE(WidgetHandOver::followPendingChanges());
            std::string caughtUp = widgetLine();
            EXPECT_TRUE(holds(caughtUp, "买菜") && holds(caughtUp, "写报告")) << caughtUp;
            EXPECT_NE(before, caughtUp);
            if (!ended || step > 100)
                break;
        }
        EXPECT_GT(step, 5) << "the save's write was cut at each of its steps";
    }
}

} // namespace
