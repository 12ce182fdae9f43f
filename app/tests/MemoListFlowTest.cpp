// The memo list reached the way a user reaches it: the memo button of the main screen's bottom
// bar, then a row, the editor, and back.
#include "DailyMemo.h"
#include "MainScreenStage.h"
#include "calendar/TdCalendarView.h"
#include "engine/PaneLevels.h"
#include "memo/QKDiaryListTableViewCell.h"
#include "memo/QKDiaryListViewController.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace mainscreen;

namespace {

qk::Date at(int y, int m, int d, int h, int min)
{
    return qk::dateFrom(y, m, d, h, min);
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

// The memo list, from the main screen's 提醒 button; none when another page came up.
std::shared_ptr<QKDiaryListViewController> openMemoList(MainScreenStage& stage)
{
    if (!stage.harness->tap("btnruredur"))
        return nullptr;
    stage.harness->advance(1);
    return std::dynamic_pointer_cast<QKDiaryListViewController>(
        stage.app->navigation->topViewController()->shared_from_this());
}

TEST(MemoListFlow, FromTheMemoButtonThroughTheEditorAndBackToTheList)
{
    MainScreenStage stage({ .dateTime = "2026-05-23 10:00:00" });
    // The real list and editor over stand-ins for the other pages.
    registerMemoBook();
    ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
    std::int64_t created = addDailyMemo("晨跑", at(2026, 5, 1, 8, 0), 1779000001);
    ASSERT_TRUE(stage.launch());

    auto list = openMemoList(stage);
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), std::vector<std::string> { "5月24日 上午8:00 晨跑" });
    stage.harness->saveScreenshot("memo-list-flow-1-list");

    // A row opens the memo in the editor; a new title and importance, then Done.
    auto rect = list->listView->rectForRowAtIndexPath({ 0, 0 });
    stage.harness->tap(list->listView->convertPointTo({ rect.midX(), rect.midY() }, nullptr));
    stage.harness->advance(1);
    ASSERT_NE(stage.harness->find("QKDiaryEditViewRurEdur"), nullptr);
    ASSERT_TRUE(stage.harness->tap("textFieldTitle"));
    stage.harness->type("和游泳");
    ASSERT_TRUE(stage.harness->tap("btnzhongyao"));
    stage.harness->saveScreenshot("memo-list-flow-2-editor");
    // The list's leaving re-applies the main screen's look.
    auto& pane = *stage.named("viewMiddle");
    pane.setBackgroundColor(pane.backgroundColor().withAlpha(0.25));
    ASSERT_TRUE(stage.harness->tap("btnDone"));
    stage.harness->advance(2);
    auto saved = BmemoStore::find(created);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title, "晨跑和游泳");
    EXPECT_EQ(saved->memoType, MemoType::ImportantMemo);

    // The list was read again: the entry shows the saved memo at its next occurrence.
    EXPECT_EQ(rows(*list), std::vector<std::string> { "5月24日 上午8:00 晨跑和游泳" });
    ASSERT_EQ(list->listView->numberOfSections(), 1);
    auto* cell = dynamic_cast<QKDiaryListTableViewCell*>(list->listView->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->backgroundView()->name(), "红色条");
    stage.harness->saveScreenshot("memo-list-flow-3-after-done");

    // Back on the main screen.
    if (stage.app->navigation->topViewController() == list.get()) {
        ASSERT_TRUE(stage.harness->tap("buttonPressedBack"));
        stage.harness->advance(1);
    }
    EXPECT_EQ(stage.app->navigation->topViewController(), stage.app->root.get());
    EXPECT_DOUBLE_EQ(pane.backgroundColor().a,
        PaneLevels::paneAlpha(PaneLevels::readPaneLevels(), PaneLevels::kPaneAlphaRefreshing));
    SubsystemCalls::forgetAll();
}

} // namespace

// The list closed while the user's finger is still on it (its view held as a leaving animation
// holds it): the leftward swipe finished after that, which would open the reminder settings,
// calls nothing of the list that has gone.
TEST(MemoListFlow, ASwipeFinishedAfterTheListClosedRunsNothing)
{
    MainScreenStage stage({ .dateTime = "2026-05-23 10:00:00" });
    registerMemoBook();
    ASSERT_TRUE(stage.launch());
    auto list = openMemoList(stage);
    ASSERT_TRUE(list);
    std::shared_ptr<qk::View> leaving = list->view();
    std::weak_ptr<QKDiaryListViewController> gone = list;
    list.reset();

    auto* window = stage.harness->window();
    window->sendTouch(qk::TouchPhase::Began, { 250, 300 });
    window->sendTouch(qk::TouchPhase::Moved, { 235, 300 });
    stage.app->navigation->popViewController(qk::Animated::No);
    stage.harness->advance(1);
    ASSERT_TRUE(gone.expired());
    window->sendTouch(qk::TouchPhase::Moved, { 120, 300 });
    window->sendTouch(qk::TouchPhase::Ended, { 120, 300 });
    stage.harness->advance(1);
    EXPECT_EQ(stage.app->navigation->topViewController(), stage.app->root.get());
    EXPECT_EQ(stage.app->navigation->viewControllers().size(), 1u);
}

namespace {

std::int64_t addMemo(
    const std::string& title, MemoType type, MemoCycle cycle, qk::Date start, std::int64_t createSecond)
{
    MemoInput input;
    input.createSecond = createSecond;
    input.start = input.end = start;
    input.cycle = cycle;
    input.memoType = type;
    input.title = title;
    input.savedAt = start;
    auto saved = BmemoStore::insert(BmemoRow::derive(input));
    EXPECT_TRUE(saved.saved());
    return saved.createSecond;
}

// The titles of the rows in bmemo of the user's memo kinds, in the file and in the widget's copy.
std::vector<std::string> memoTitles(const std::string& path)
{
    std::vector<std::string> titles;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "select title from bmemo where country = 0 order by title", -1, &statement, nullptr)
            == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            titles.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return titles;
}

} // namespace

// The delete sheet of the list, from the memo button: each choice does what it says, the two
// that take many memos only after a confirmation that names how many; the list, the month grid
// and the widget's copy follow.
TEST(MemoListFlow, TheDeleteSheetDeletesOneTheExpiredOrAllMemosAfterConfirming)
{
    MainScreenStage stage({ .dateTime = "2026-05-23 10:00:00" });
    registerMemoBook();
    ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
    addDailyMemo("晨跑", at(2026, 5, 1, 8, 0), 1779000001);
    addMemo("旧会", MemoType::Memo, MemoCycle::Once, at(2026, 5, 2, 9, 0), 1779000002);
    addMemo("开过的会", MemoType::ImportantMemo, MemoCycle::Once, at(2026, 5, 23, 8, 0), 1779000003);
    addMemo("体检", MemoType::Memo, MemoCycle::Once, at(2026, 5, 26, 9, 0), 1779000004);
    addMemo("小明", MemoType::Birthday, MemoCycle::Yearly, at(2000, 6, 2, 9, 0), 1779000005);
    ASSERT_TRUE(stage.launch());
    auto list = openMemoList(stage);
    ASSERT_TRUE(list);
    const std::string database = QKGlobal::UserDatabasePath();
    const std::string widgetCopy = QKGlobal::ShareDatabasePath();
    auto choose = [&](const char* choice) {
        EXPECT_TRUE(stage.harness->tap("buttonPressedTrash"));
        stage.harness->advance(0.5);
        EXPECT_TRUE(stage.harness->tap(choice)) << choice;
        stage.harness->advance(0.5);
    };
    auto confirmation = [&]() -> qk::AlertView* {
        auto alerts = qk::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.front();
    };

    // Expired: the memos whose time is over, not the daily one nor the birthday.
    choose("删除过期备忘");
    auto* asked = confirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->message(), "将删除 2 条过期备忘及其图片和录音，删除后不能恢复。");
    stage.harness->saveScreenshot("memo-list-delete-expired");
    ASSERT_TRUE(stage.harness->tap("删除"));
    stage.harness->advance(1);
    EXPECT_EQ(memoTitles(database), (std::vector<std::string> { "体检", "小明", "晨跑" }));
    EXPECT_EQ(memoTitles(widgetCopy), memoTitles(database));
    EXPECT_EQ(list->listView->numberOfSections(), 3);

    // One: the memos' rows offer their delete control, the birthday's does not.
    choose("单条删除");
    ASSERT_TRUE(list->listView->isEditing());
    int controls = 0;
    qk::TableViewCell* checkUp = nullptr;
    for (int section = 0; section < list->listView->numberOfSections(); ++section) {
        auto* cell = list->listView->cellForRowAtIndexPath({ section, 0 });
        ASSERT_TRUE(cell);
        bool offered = cell->viewNamed("deleteControl") != nullptr;
        controls += offered;
        if (offered && list->entryOfSection(section)->row().title == "体检")
            checkUp = cell;
    }
    EXPECT_EQ(controls, 2);
    ASSERT_TRUE(checkUp);
    stage.harness->saveScreenshot("memo-list-delete-one");
    auto* control = checkUp->viewNamed("deleteControl");
    stage.harness->tap(control->convertPointTo(control->bounds().center(), nullptr));
    stage.harness->advance(0.5);
    auto* button = checkUp->viewNamed("deleteConfirmation");
    ASSERT_TRUE(button);
    stage.harness->tap(button->convertPointTo(button->bounds().center(), nullptr));
    stage.harness->advance(1);
    EXPECT_EQ(memoTitles(database), (std::vector<std::string> { "小明", "晨跑" }));
    EXPECT_EQ(memoTitles(widgetCopy), memoTitles(database));
    ASSERT_TRUE(stage.harness->tap("buttonPressedTrash")); // 完成
    stage.harness->advance(0.5);
    EXPECT_FALSE(list->listView->isEditing());

    // All: cancelled first, then confirmed; the birthday stays.
    choose("删除全部备忘");
    asked = confirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->message(), "将删除全部 1 条备忘及其图片和录音，删除后不能恢复。");
    ASSERT_TRUE(stage.harness->tap("取消"));
    stage.harness->advance(1);
    EXPECT_EQ(memoTitles(database), (std::vector<std::string> { "小明", "晨跑" }));
    choose("删除全部备忘");
    ASSERT_TRUE(stage.harness->tap("删除"));
    stage.harness->advance(1);
    EXPECT_EQ(memoTitles(database), std::vector<std::string> { "小明" });
    EXPECT_EQ(memoTitles(widgetCopy), memoTitles(database));
    EXPECT_EQ(rows(*list).size(), 1u);

    // Nothing left to delete says so.
    choose("删除过期备忘");
    asked = confirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->message(), "没有过期的备忘");
    EXPECT_EQ(asked->numberOfButtons(), 1);
    stage.harness->press(qk::Key::Escape);
    stage.harness->advance(1);
    EXPECT_FALSE(confirmation());

    // The grid no longer marks the daily memo's days.
    ASSERT_TRUE(stage.harness->tap("buttonPressedBack"));
    stage.harness->advance(1);
    EXPECT_EQ(stage.root().tdCalendarView->monthData().memoDays.count(24), 0u);
}

// In 单条删除 mode the rows make room for their delete control, and on their confirmation for the
// delete button: the days to go and the marks stay inside the row on every device.
TEST(MemoListFlow, InSingleDeleteModeTheCountdownStaysInsideItsRow)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        MainScreenStage stage({ .device = device, .dateTime = "2026-05-23 10:00:00" });
        registerMemoBook();
        ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
        addMemo("体检", MemoType::Memo, MemoCycle::Once, at(2026, 5, 26, 9, 0), 1779000004);
        addMemo("交房租", MemoType::ImportantMemo, MemoCycle::Once, at(2026, 6, 30, 9, 0), 1779000006);
        ASSERT_TRUE(stage.launch());
        std::string size = std::to_string(int(stage.rootView().bounds().width())) + "x"
            + std::to_string(int(stage.rootView().bounds().height()));
        SCOPED_TRACE(size);
        auto list = openMemoList(stage);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->listView->numberOfSections(), 2);
        auto inside = [&](const char* when) {
            for (int section = 0; section < 2; ++section) {
                auto* cell
                    = dynamic_cast<QKDiaryListTableViewCell*>(list->listView->cellForRowAtIndexPath({ section, 0 }));
                ASSERT_TRUE(cell);
                qk::Rect row = cell->bounds();
                qk::Rect content = cell->contentView().convertRectTo(cell->contentView().bounds(), cell);
                for (qk::View* view : std::initializer_list<qk::View*> {
                         cell->labelShiJianCha.get(), cell->labelTian.get(), cell->imageViewSR.get() }) {
                    qk::Rect frame = view->convertRectTo(view->bounds(), cell);
                    EXPECT_LE(frame.maxX(), std::min(row.maxX(), content.maxX()) + 0.01)
                        << when << ", row " << section << ": " << view->name();
                    EXPECT_GE(frame.x(), content.x()) << when << ", row " << section << ": " << view->name();
                }
                EXPECT_LE(cell->labelTitle->frame().maxX(), cell->labelShiJianCha->frame().x() + 0.01) << when;
            }
        };
        inside("listed");
        EXPECT_TRUE(stage.harness->tap("buttonPressedTrash"));
        stage.harness->advance(0.5);
        EXPECT_TRUE(stage.harness->tap("单条删除"));
        stage.harness->advance(1);
        ASSERT_TRUE(list->listView->isEditing());
        inside("editing");
        stage.harness->saveScreenshot("memo-list-single-delete-" + size);
        auto* control = list->listView->cellForRowAtIndexPath({ 0, 0 })->viewNamed("deleteControl");
        ASSERT_TRUE(control);
        stage.harness->tap(control->convertPointTo(control->bounds().center(), nullptr));
        stage.harness->advance(0.5);
        inside("confirming");
        stage.harness->saveScreenshot("memo-list-single-delete-confirming-" + size);
        // Done: the rows are laid out as before.
        ASSERT_TRUE(stage.harness->tap("buttonPressedTrash"));
        stage.harness->advance(0.5);
        EXPECT_FALSE(list->listView->isEditing());
        inside("done");
    }
}

// The count of the expired memos stands apart from the words on both sides, in both scripts.
TEST(MemoListFlow, TheExpiredMemosConfirmationSpacesItsNumberInBothScripts)
{
    for (int script : { 0, 1 }) {
        SCOPED_TRACE(script);
        MainScreenStage stage({ .dateTime = "2026-05-23 10:00:00", .before = [script] {
                                   QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
                                   EXPECT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
                                   QKGlobal::ResetGlobalDictionaries();
                               } });
        registerMemoBook();
        ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
        addMemo("旧会", MemoType::Memo, MemoCycle::Once, at(2026, 5, 2, 9, 0), 1779000002);
        addMemo("开过的会", MemoType::ImportantMemo, MemoCycle::Once, at(2026, 5, 23, 8, 0), 1779000003);
        ASSERT_TRUE(stage.launch());
        auto list = openMemoList(stage);
        ASSERT_TRUE(list);
        EXPECT_TRUE(stage.harness->tap("buttonPressedTrash"));
        stage.harness->advance(0.5);
        // The sheet's buttons are found by the titles they show.
        EXPECT_TRUE(stage.harness->tap(script == 0 ? "删除过期备忘" : "刪除過期備忘"));
        stage.harness->advance(0.5);
        auto alerts = qk::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->message(), "将删除 2 条过期备忘及其图片和录音，删除后不能恢复。");
        stage.harness->saveScreenshot(
            std::string("memo-list-delete-expired-") + (script == 0 ? "simplified" : "traditional"));
        alerts.front()->dismissWithClickedButtonIndex(alerts.front()->cancelButtonIndex(), qk::Animated::No);
    }
}
