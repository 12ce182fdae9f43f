// The application writes the widget's copy whole: nothing left beside the old copy may keep the
// widget from the new one.
#include "widget/TodayViewController.h"
#include "widget/tests/WidgetFixture.h"

#include "engine/QKGlobalDateHelpers.h"
#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>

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

} // namespace
