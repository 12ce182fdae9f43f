// The memo list reached the way a user reaches it: the memo button of the main screen's bottom
// bar, then a row, the editor, and back.
#include "MainScreenStage.h"
#include "memo/MemoBook.h"
#include "memo/QKDiaryListTableViewCell.h"
#include "memo/QKDiaryListViewController.h"
#include "pages/DiaryListRefresh.h"
#include "pages/SubsystemCalls.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

qk::Date at(int y, int m, int d, int h, int min)
{
    return qk::dateFrom(y, m, d, h, min);
}

std::int64_t addDailyMemo(const std::string& title, qk::Date start, std::int64_t createSecond)
{
    MemoInput input;
    input.createSecond = createSecond;
    input.start = input.end = start;
    input.cycle = MemoCycle::Daily;
    input.reminder = ReminderOffset::AtStart;
    input.title = title;
    input.savedAt = start;
    auto saved = BmemoStore::insert(BmemoRow::derive(input));
    EXPECT_TRUE(saved.saved());
    return saved.createSecond;
}

std::vector<std::string> rows(QKDiaryListViewController& list)
{
    std::vector<std::string> shown;
    for (int section = 0; section < list.listView->numberOfSections(); ++section) {
        list.listView->scrollToRowAtIndexPath({ section, 0 }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        auto* cell = dynamic_cast<QKDiaryListTableViewCell*>(list.listView->cellForRowAtIndexPath({ section, 0 }));
        shown.push_back(cell ? cell->labelDate->text() + " " + cell->labelTime->text() + " " + cell->labelTitle->text()
                             : "<no row>");
    }
    return shown;
}

TEST(MemoListFlow, FromTheMemoButtonToAnEditorAndBackToTheNewOccurrence)
{
    MainScreenStage stage({ .dateTime = "2026-05-23 10:00:00" });
    // The real list over stand-ins for the editors.
    PageRegistry::forgetAll();
    stage.registerStandIns();
    registerMemoBook();
    // The memo book registers the real editor; the flow stops at its stand-in.
    mainscreen::registerStandIn<QKDiaryEditViewRurEdurArguments>(
        "QKDiaryEditViewRurEdur", [&stage](const Opened& page) { stage.opened.push_back(page); });
    ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
    std::int64_t created = addDailyMemo("晨跑", at(2026, 5, 1, 8, 0), 1779000001);
    ASSERT_TRUE(stage.launch());

    ASSERT_TRUE(stage.harness->tap("btnruredur"));
    stage.harness->advance(1);
    auto* list = dynamic_cast<QKDiaryListViewController*>(stage.app->navigation->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(*list), std::vector<std::string> { "5月24日 上午8:00 晨跑" });
    stage.harness->saveScreenshot("memo-list-flow-1-list");

    auto rect = list->listView->rectForRowAtIndexPath({ 0, 0 });
    stage.harness->tap(list->listView->convertPointTo({ rect.midX(), rect.midY() }, nullptr));
    stage.harness->advance(1);
    ASSERT_FALSE(stage.opened.empty());
    const auto& editor = stage.opened.back();
    ASSERT_EQ(editor.page, "QKDiaryEditViewRurEdur");
    EXPECT_EQ(editor.as<QKDiaryEditViewRurEdurArguments>().arrayDataKey, created);

    // The editor's Done: the memo moves to 11:00 and the list is called back.
    MemoInput input;
    input.createSecond = created;
    input.start = input.end = at(2026, 5, 1, 11, 0);
    input.cycle = MemoCycle::Daily;
    input.reminder = ReminderOffset::AtStart;
    input.title = "晨跑";
    input.savedAt = at(2026, 5, 23, 10, 0);
    ASSERT_TRUE(BmemoStore::update(BmemoRow::derive(input)).saved());
    editor.controller->view()->removeFromSuperview();
    list->RefreshData();
    list->RefreshDeleteData();
    EXPECT_EQ(rows(*list), std::vector<std::string> { "5月23日 上午11:00 晨跑" });
    stage.harness->saveScreenshot("memo-list-flow-2-after-save");

    // Back: the list pops and the main screen is on top again.
    ASSERT_TRUE(stage.harness->tap("buttonPressedBack"));
    stage.harness->advance(1);
    EXPECT_EQ(stage.app->navigation->topViewController(), stage.app->root.get());
    SubsystemCalls::forgetAll();
    BmemoStore::setReminderListsRebuild({});
}

} // namespace
