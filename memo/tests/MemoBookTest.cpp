#include "memo/MemoCategories.h"
#include "memo/tests/ReminderFixture.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/MemoCategories.h"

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
    std::size_t due = QKGlobal::getReminderBmemoArray()->size();

    addMemo({ .title = "新的", .start = dateAt(2026, 5, 23, 9, 30) });
    EXPECT_EQ(QKGlobal::getReminderBmemoArray()->size(), due + 1);

    SubsystemCalls::run(SubsystemCall::SetBackgroundRemaind);
    EXPECT_EQ(scheduledWith("qkcalendar").size(), 1u);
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
