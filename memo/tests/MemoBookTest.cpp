#include "memo/MemoBook.h"
#include "memo/tests/ReminderFixture.h"
#include "pages/SubsystemCalls.h"

namespace {

using namespace memotest;

class MemoBookTest : public ReminderTest {
protected:
    MemoBookTest() { registerMemoBook(); }
    ~MemoBookTest() override
    {
        SubsystemCalls::forgetAll();
        BmemoStore::setReminderListsRebuild({});
    }
};

TEST_F(MemoBookTest, AMemoWriteRebuildsTodaysListsAndTheDelegatesCallsReachTheReminders)
{
    setNow(timeAt(2026, 5, 23, 8, 0));
    SubsystemCalls::run(SubsystemCall::setReminderBmemoArray);
    SubsystemCalls::run(SubsystemCall::setReminderTiQianBmemoArray);
    std::size_t due = QKGlobal::getReminderBmemoArray()->size();

    addMemo({ .title = "新的", .start = dateAt(2026, 5, 23, 9, 30) });
    EXPECT_EQ(QKGlobal::getReminderBmemoArray()->size(), due + 1);

    SubsystemCalls::run(SubsystemCall::SetBackgroundRemaind);
    EXPECT_EQ(scheduledWith("qkcalendar").size(), 1u);
}

} // namespace
