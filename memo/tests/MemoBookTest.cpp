#include "memo/MemoCategories.h"
#include "memo/tests/ReminderFixture.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/MemoCategories.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/QKGlobalReminderLists.h"

#include <thread>

namespace {

using namespace memotest;

class MemoBookTest : public ReminderTest {
protected:
    MemoBookTest() { registerMemoBook(); }
    ~MemoBookTest() override { SubsystemCalls::forgetAll(); }
};

TEST_F(MemoBookTest, AMemoWriteRebuildsTodaysListsAndTheDelegatesCallsReachTheReminders)
{
    setNow(timeAt(2026, 5, 23, 8, 0));
    SubsystemCalls::run(SubsystemCall::setReminderBmemoArray);
    SubsystemCalls::run(SubsystemCall::setReminderTiQianBmemoArray);
    settle();
    ASSERT_TRUE(QKGlobal::getReminderBmemoArray() && QKGlobal::getReminderTiQianBmemoArray());
    std::size_t due = QKGlobal::getReminderBmemoArray()->size();

    addMemo({ .title = "新的", .start = dateAt(2026, 5, 23, 9, 30) });
    EXPECT_EQ(QKGlobal::getReminderBmemoArray()->size(), due + 1);

    // As the application goes to the background: no longer active, its reminders read on the worker pool.
    QKGlobal::SetAppActive(false);
    SubsystemCalls::run(SubsystemCall::SetBackgroundRemaind);
    settle();
    EXPECT_EQ(scheduledWith("qkcalendar").size(), 1u);
}

// The delegate's calls read the lists on the worker pool; a read that a change overtook (the
// change landed after the read, before the main loop took its rows) leaves the newer list alone.
TEST_F(MemoBookTest, AListReadOnTheWorkerPoolGivesWayToAChangeThatOvertookIt)
{
    setNow(timeAt(2026, 5, 23, 8, 0));
    addMemo({ .title = "早的", .start = dateAt(2026, 5, 23, 9, 0), .createSecond = 1779000100 });
    auto listsAreTheQueries = [](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(QKGlobal::getReminderBmemoArray() && QKGlobal::getReminderTiQianBmemoArray());
        EXPECT_EQ(*QKGlobal::getReminderBmemoArray(), QKGlobal::getYiJiRurEdurTiXingZhuanYong(2026, 5, 23));
        EXPECT_EQ(*QKGlobal::getReminderTiQianBmemoArray(), QKGlobal::getYiJiRurEdurTiQian(2026, 5, 23));
    };
    QKGlobal::setReminderBmemoArray();
    QKGlobal::setReminderTiQianBmemoArray();
    const std::size_t due = QKGlobal::getReminderBmemoArray()->size();
    for (const auto& [title, createSecond] : { std::pair { "新的", 1779000200 }, std::pair { "再新的", 1779000300 } }) {
        SubsystemCalls::run(SubsystemCall::setReminderBmemoArray);
        SubsystemCalls::run(SubsystemCall::setReminderTiQianBmemoArray);
        // The reads finish; their rows wait for the main loop.
        while (qk::globalJobsInFlight() > 0)
            std::this_thread::yield();
        addMemo({ .title = title, .start = dateAt(2026, 5, 23, 9, 30), .createSecond = createSecond });
        settle();
        listsAreTheQueries(title);
    }
    EXPECT_EQ(QKGlobal::getReminderBmemoArray()->size(), due + 2);

    // Unhindered, the read puts today's lists in place.
    SubsystemCalls::run(SubsystemCall::setReminderBmemoArray);
    SubsystemCalls::run(SubsystemCall::setReminderTiQianBmemoArray);
    settle();
    listsAreTheQueries("read alone");
}

// Each change through the store updates today's lists from the changed row alone; after each, they
// hold what a fresh query of the day finds, in its order.
TEST_F(MemoBookTest, TodaysListsAfterEachChangeAreTheDaysQueries)
{
    setNow(timeAt(2026, 5, 23, 8, 0));
    QKGlobal::setReminderBmemoArray();
    QKGlobal::setReminderTiQianBmemoArray();
    auto listsAreTheQueries = [](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(*QKGlobal::getReminderBmemoArray(), QKGlobal::getYiJiRurEdurTiXingZhuanYong(2026, 5, 23));
        EXPECT_EQ(*QKGlobal::getReminderTiQianBmemoArray(), QKGlobal::getYiJiRurEdurTiQian(2026, 5, 23));
    };
    struct Case {
        const char* title;
        qk::Date start;
        ReminderOffset reminder;
        MemoCycle cycle;
        std::int64_t createSecond;
    } cases[] = {
        { "today", dateAt(2026, 5, 23, 9, 30), ReminderOffset::AtStart, MemoCycle::Once, 1779000500 },
        { "tomorrow, a day ahead", dateAt(2026, 5, 24, 9, 0), ReminderOffset::Day1, MemoCycle::Once, 1779000100 },
        { "daily", dateAt(2026, 5, 1, 7, 0), ReminderOffset::AtStart, MemoCycle::Daily, 1779000300 },
        { "weekly, two days ahead", dateAt(2026, 5, 18, 7, 0), ReminderOffset::Days2, MemoCycle::Weekly, 1779000200 },
        { "yearly", dateAt(2025, 5, 23, 20, 0), ReminderOffset::AtStart, MemoCycle::Yearly, 1779000400 },
        { "no reminder", dateAt(2026, 5, 23, 10, 0), ReminderOffset::None, MemoCycle::Once, 1779000600 },
    };
    std::vector<std::int64_t> seconds;
    for (const auto& c : cases) {
        seconds.push_back(addMemo({ .title = c.title,
            .start = c.start,
            .reminder = c.reminder,
            .cycle = c.cycle,
            .createSecond = c.createSecond }));
        listsAreTheQueries(c.title);
    }
    EXPECT_GE(QKGlobal::getReminderBmemoArray()->size(), 3u);
    EXPECT_GE(QKGlobal::getReminderTiQianBmemoArray()->size(), 2u);

    // Moved off today, back on it with a lead, then deleted.
    MemoInput input;
    input.createSecond = seconds[0];
    input.title = cases[0].title;
    input.start = input.end = dateAt(2026, 5, 25, 9, 30);
    input.reminder = ReminderOffset::AtStart;
    input.savedAt = dateAt(2026, 5, 1, 8, 0);
    ASSERT_TRUE(BmemoStore::update(BmemoRow::derive(input)).saved());
    listsAreTheQueries("moved off today");
    input.reminder = ReminderOffset::Days2;
    ASSERT_TRUE(BmemoStore::update(BmemoRow::derive(input)).saved());
    listsAreTheQueries("reminded two days ahead");
    for (auto second : { seconds[2], seconds[1] }) {
        ASSERT_TRUE(BmemoStore::remove(second).saved());
        listsAreTheQueries("deleted");
    }
}

} // namespace

// A categories file that cannot be read is kept aside, and a fresh one with the default
// categories takes its place; a readable one is left as it is.
TEST(MemoCategoryFile, AnUnreadableFileIsKeptAsideAndReplaced)
{
    qk::SandboxGuard sandbox;
    std::string path = qk::files::join(qk::Sandbox::documents(), "classification.plist");
    ASSERT_TRUE(qk::files::write(path, "<plist><dict><key>随记"));
    MemoCategories::creatFilePath("classification.plist");
    auto kept = qk::keptAside(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(qk::files::read(kept.front()), "<plist><dict><key>随记");
    auto fresh = qk::Plist::readFile(path);
    ASSERT_EQ(fresh.type(), qk::Plist::Type::Dictionary);
    EXPECT_TRUE(fresh.get("随记"));

    auto own = qk::Plist::dictionary();
    own.set("旅行", qk::Plist::array());
    ASSERT_TRUE(own.writeFile(path, qk::Plist::Atomically::Yes));
    MemoCategories::creatFilePath("classification.plist");
    EXPECT_EQ(qk::Plist::readFile(path).keys(), std::vector<std::string> { "旅行" });
    EXPECT_EQ(qk::keptAside(path).size(), 1u);
}
