// The application ended in the middle of writing a save into the widget's copy, as a kill ends it:
// the widget then shows the day as it was before the save or after it, never nothing.
#include "widget/TodayViewController.h"
#include "widget/tests/WidgetFixture.h"

#include "engine/QKGlobalDateHelpers.h"
#include "platform/foundation/Sandbox.h"
#include "testing/FaultyDisk.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

const qk::Date kDay = QKGlobal::localDate(2020, 5, 23, 10);

std::string widgetLine()
{
    TodayViewController widget;
    return widget.loadDataForJieRiAndRurEdurAndShengRi(kDay).string();
}

// Runs the application's part of a save in a process of its own (tests/helpers/WidgetCopyWriter.cpp)
// that ends right before the copy's disk step numbered `step` (0: none); its exit status.
int saveInAProcess(const std::string& like, const std::string& title, int step)
{
    std::vector<std::string> words { QK_WIDGET_COPY_WRITER, qk::Sandbox::home(), like, title, std::to_string(step) };
    std::vector<char*> arguments;
    for (auto& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, QK_WIDGET_COPY_WRITER, nullptr, nullptr, arguments.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct Shown {
    bool ended = false; // the process was ended inside the write
    // What the widget shows before the save, after the process, and after the next background.
    std::string before, after, caughtUp;
};

// A memo and a festival on the day handed over; then the save of another memo, whose row the
// process writes into the copy in place.
Shown saveEndedAt(int step)
{
    WidgetFixture fixture;
    fixture.addFestival({ .title = "世界水日", .month = 5, .day = 23 });
    fixture.addMemo({ .title = "开会", .month = 5, .day = 23 });
    fixture.handOver();
    Shown shown;
    shown.before = widgetLine();
    int status = saveInAProcess("开会", "买菜", step);
    shown.ended = status == qk::testing::FaultyDisk::kEndedStatus;
    EXPECT_TRUE(shown.ended || status == 0) << "status " << status;
    shown.after = widgetLine();
    // The program's next background brings the copy up to date whatever the end left.
    EXPECT_TRUE(WidgetHandOver::followPendingChanges());
    shown.caughtUp = widgetLine();
    return shown;
}

TEST(WidgetCopyKill, AnEndAtEveryStepOfASavesWriteIntoTheCopyLeavesTheWidgetTheDayBeforeOrAfter)
{
    Shown whole = saveEndedAt(0);
    ASSERT_FALSE(whole.ended);
    ASSERT_NE(whole.before.find("世界水日"), std::string::npos) << whole.before;
    ASSERT_NE(whole.before.find("开会"), std::string::npos) << whole.before;
    ASSERT_EQ(whole.before.find("买菜"), std::string::npos) << whole.before;
    ASSERT_NE(whole.after.find("买菜"), std::string::npos) << whole.after;
    EXPECT_EQ(whole.caughtUp, whole.after);

    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("ended before disk step " + std::to_string(step));
        Shown shown = saveEndedAt(step);
        EXPECT_EQ(shown.before, whole.before);
        EXPECT_TRUE(shown.after == whole.before || shown.after == whole.after) << shown.after;
        EXPECT_EQ(shown.caughtUp, whole.after);
        if (!shown.ended || step > 100)
            break;
    }
    // The journal, its sync, the pages, theirs and the journal's end: the write was cut at each.
    EXPECT_GT(step, 5);
}

} // namespace
