// The card edit page reached from the information page's edit button: a card dragged, one
// removed, one added, a drag below the divider refused, and the information page showing the
// new order after leaving. A second visit with every card followed, one with the content server
// down, and a save the database refuses.
#include "InformationPagesStage.h"
#include "info/TabEditViewController.h"
#include "info/TabTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace mainscreen;

namespace {

using Ids = std::vector<std::string>;

struct TabEditRun : InformationPagesRun {
    explicit TabEditRun(qk::DeviceClass device)
        : InformationPagesRun(device, [] {})
    {
    }

    // 资讯, then 编辑.
    TabEditViewController* openEditor()
    {
        information = openInformation();
        if (!information || !tap("openTabViewController"))
            return nullptr;
        return topAs<TabEditViewController>();
    }
    qk::TableViewCell* cell(TabEditViewController& editor, int row)
    {
        editor.tabTableview->scrollToRowAtIndexPath({ 0, row }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        stage.harness->advance(0.1);
        return editor.tabTableview->cellForRowAtIndexPath({ 0, row });
    }
    qk::Point centreOf(qk::View& view) { return view.convertPointTo(view.bounds().center(), nullptr); }
    bool tapIn(TabEditViewController& editor, int row, const std::string& name)
    {
        auto* found = cell(editor, row);
        auto* view = found ? found->viewNamed(name) : nullptr;
        if (!view)
            return false;
        stage.harness->tap(centreOf(*view));
        stage.harness->advance(0.5);
        return true;
    }
    // Drags the row by its grip `rows` rows down.
    bool drag(TabEditViewController& editor, int row, int rows)
    {
        auto* found = cell(editor, row);
        auto* grip = found ? found->viewNamed("reorderControl") : nullptr;
        if (!grip)
            return false;
        qk::Point from = centreOf(*grip);
        stage.harness->swipe(from, from + qk::Point { 0, rows * editor.tabTableview->rowHeight() }, 0.6);
        stage.harness->advance(0.5);
        return true;
    }
    static Ids ids(const QKGlobal::Rows& rows)
    {
        Ids result;
        for (const auto& row : rows)
            result.push_back(row.at(0));
        return result;
    }
    // The names the list shows, row by row.
    Ids shown(TabEditViewController& editor)
    {
        Ids names;
        for (int row = 0; row < editor.tabTableview->numberOfRowsInSection(0); ++row) {
            auto* label
                = cell(editor, row) ? dynamic_cast<qk::Label*>(cell(editor, row)->viewNamed("tabName")) : nullptr;
            names.push_back(label ? label->text() : "?");
        }
        return names;
    }

    QKHistoryViewController* information = nullptr;
};

TEST(TabEditFlow, CardsAreMovedRemovedAndAddedAndTheInformationPageFollows)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(int(device));
        TabEditRun run(device);
        ASSERT_TRUE(run.stage.launch());
        auto* editor = run.openEditor();
        ASSERT_TRUE(editor);
        // The cards of a first run: six followed, the restriction and recipe cards not. The movie
        // card (7) has its place before a movie list comes, which the content server does not have.
        EXPECT_EQ(
            run.information->cards().ziXunSelectedOrderArray(), (Ids { "1", "2", "4", "6", "9", "7", "5", "8" }));
        EXPECT_EQ(TabEditRun::ids(editor->selectMutbleArray), (Ids { "1", "2", "4", "7", "5", "8" }));
        EXPECT_EQ(TabEditRun::ids(editor->unSelectedMutableArray), (Ids { "3", "10" }));
        EXPECT_TRUE(editor->tabTableview->isEditing());
        EXPECT_EQ(run.shown(*editor),
            (Ids { "历史的今天", "幽默", "ZAKER新闻", "热门电影", "星座", "热点新闻", "未关注的资讯", "车辆限行",
                "美食菜谱" }));
        run.screenshot("tab-edit");

        // 历史的今天 dragged two rows down.
        ASSERT_TRUE(run.drag(*editor, 0, 2));
        EXPECT_EQ(TabEditRun::ids(editor->selectMutbleArray), (Ids { "2", "4", "1", "7", "5", "8" }));
        // 热门电影 removed: last among the others.
        ASSERT_TRUE(run.tapIn(*editor, 3, "deleteControl"));
        ASSERT_TRUE(run.tapIn(*editor, 3, "deleteConfirmation"));
        EXPECT_EQ(TabEditRun::ids(editor->selectMutbleArray), (Ids { "2", "4", "1", "5", "8" }));
        EXPECT_EQ(TabEditRun::ids(editor->unSelectedMutableArray), (Ids { "3", "10", "7" }));
        // 美食菜谱 added: last among the followed.
        ASSERT_TRUE(run.tapIn(*editor, 5 + 1 + 1, "addTabAction"));
        EXPECT_EQ(TabEditRun::ids(editor->selectMutbleArray), (Ids { "2", "4", "1", "5", "8", "10" }));
        EXPECT_EQ(TabEditRun::ids(editor->unSelectedMutableArray), (Ids { "3", "7" }));
        // Followed rows drawn in cells that showed other cards have no add button left over them.
        for (int row = 0; row < int(editor->selectMutbleArray.size()); ++row)
            EXPECT_FALSE(run.cell(*editor, row)->viewNamed("addTabAction")) << row;
        // Onto the divider, and far below it: refused both times.
        ASSERT_TRUE(run.drag(*editor, 4, 2));
        ASSERT_TRUE(run.drag(*editor, 0, 8));
        EXPECT_EQ(TabEditRun::ids(editor->selectMutbleArray), (Ids { "2", "4", "1", "5", "8", "10" }));
        EXPECT_EQ(run.shown(*editor),
            (Ids { "幽默", "ZAKER新闻", "历史的今天", "星座", "热点新闻", "美食菜谱", "未关注的资讯", "车辆限行",
                "热门电影" }));
        // Nothing is written before leaving.
        EXPECT_EQ(TabEditRun::ids(TabTable::selectedRows()), (Ids { "1", "2", "4", "7", "5", "8" }));
        run.screenshot("tab-edit-changed");

        ASSERT_TRUE(run.tap("returnPreViewController"));
        ASSERT_EQ(run.top(), run.information);
        EXPECT_EQ(TabEditRun::ids(TabTable::selectedRows()), (Ids { "2", "4", "1", "5", "8", "10" }));
        EXPECT_EQ(
            run.information->cards().ziXunSelectedOrderArray(), (Ids { "2", "4", "1", "6", "9", "5", "8", "10" }));
        EXPECT_EQ(
            QKGlobal::SelectVireCalendarBySql("select TabOrder from TabTable where ID = 7", 1).at(0).at(0), "100");

        // A second visit: every card followed, and left with a swipe.
        ASSERT_TRUE(run.tap("openTabViewController"));
        editor = run.topAs<TabEditViewController>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(TabEditRun::ids(editor->selectMutbleArray), (Ids { "2", "4", "1", "5", "8", "10" }));
        while (!editor->unSelectedMutableArray.empty())
            ASSERT_TRUE(run.tapIn(*editor, int(editor->selectMutbleArray.size()) + 1, "addTabAction"));
        auto* divider = run.cell(*editor, 8);
        ASSERT_TRUE(divider);
        EXPECT_EQ(dynamic_cast<qk::Label*>(divider->viewNamed("tabName"))->text(), "已关注所有的卡片");
        run.screenshot("tab-edit-all-followed");
        auto bounds = qk::Screen::main().bounds();
        run.stage.harness->swipe({ 40, bounds.height() / 2 }, { 260, bounds.height() / 2 });
        run.stage.harness->advance(1);
        ASSERT_EQ(run.top(), run.information);
        EXPECT_EQ(TabEditRun::ids(TabTable::selectedRows()), (Ids { "2", "4", "1", "5", "8", "10", "3", "7" }));
        EXPECT_EQ(
            run.information->cards().ziXunSelectedOrderArray(),
            (Ids { "2", "4", "1", "5", "6", "9", "8", "10", "3", "7" }));
    }
}

// The information page's way as a headless script on the 4-inch phone, with the restriction card
// first: its rules, back, then 编辑: 历史的今天 dragged below 幽默, 幽默 removed, 美食菜谱 added, and
// a drag past the divider refused.
TEST(TabEditFlow, AHeadlessScriptEditsTheCards)
{
    InformationPagesRun run(qk::DeviceClass::Phone4, [] {
        TabTable::selectTabForArray();
        TabTable::checkHaoDouIsExsiteInTabTable();
        QKGlobal::SaveTovazodezadDataBase("update TabTable set Selected=1,TabOrder=0 where ID=3");
        QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", "1");
        QKGlobal::SaveGlobalDictQKSettings();
    });
    std::istringstream script("launch\nadvance 1\n"
                              "tap btntianqi\nadvance 2\n"
                              "tap xianxing\nadvance 1\n"
                              "dump\n"
                              "tap back\nadvance 1\n"
                              "tap openTabViewController\nadvance 1\n"
                              "swipe 298 130 298 174 0.6\nadvance 1\n" // 历史的今天 one row down
                              "tap 19 130\nadvance 1\ntap deleteConfirmation\nadvance 1\n" // 幽默 removed
                              "tap 23 394\nadvance 1\n" // 美食菜谱, first after the divider, added
                              "swipe 298 86 298 450 0.6\nadvance 1\n" // past the divider: refused
                              "tap returnPreViewController\nadvance 1\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    EXPECT_NE(out.str().find("周一   限行尾号5，0"), std::string::npos) << out.str();
    auto* information = run.topAs<QKHistoryViewController>();
    ASSERT_TRUE(information);
    EXPECT_EQ(TabEditRun::ids(TabTable::selectedRows()), (Ids { "3", "1", "4", "7", "5", "8", "10" }));
    EXPECT_EQ(information->cards().ziXunSelectedOrderArray(), (Ids { "3", "1", "4", "6", "9", "7", "5", "8", "10" }));
}

// With the content server down the page works from the table alone; a save the database refuses
// says so, keeps the choice on the page, and leaving again saves it.
TEST(TabEditFlow, ARefusedSaveSaysSoAndKeepsTheChoice)
{
    TabEditRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    run.serverDown();
    auto* editor = run.openEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(run.tapIn(*editor, 0, "deleteControl"));
    ASSERT_TRUE(run.tapIn(*editor, 0, "deleteConfirmation"));
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("create trigger refuse before update of Selected on TabTable "
                                                  "when new.Selected = 0 begin select raise(abort, 'refused'); end"));
    const auto before = QKGlobal::SelectVireCalendarBySql("select * from TabTable order by ID", 5);

    ASSERT_TRUE(run.tap("returnPreViewController"));
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "保存失败，请稍后再试");
    run.screenshot("tab-edit-save-failed");
    alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
    EXPECT_EQ(run.top(), editor);
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select * from TabTable order by ID", 5), before);
    EXPECT_EQ(TabEditRun::ids(editor->selectMutbleArray), (Ids { "2", "4", "7", "5", "8" }));

    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("drop trigger refuse"));
    ASSERT_TRUE(run.tap("returnPreViewController"));
    ASSERT_EQ(run.top(), run.information);
    EXPECT_EQ(TabEditRun::ids(TabTable::selectedRows()), (Ids { "2", "4", "7", "5", "8" }));
    EXPECT_EQ(TabEditRun::ids(TabTable::unselectedRows()), (Ids { "1", "3", "10" }));
}

// A save the database refuses every time does not hold the user: back and the swipe raise the
// alert again, and its second button leaves with the order as it was saved before.
TEST(TabEditFlow, ASaveThatKeepsFailingCanBeLeftWithTheOldOrderKept)
{
    TabEditRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    auto* editor = run.openEditor();
    ASSERT_TRUE(editor);
    const auto shownBefore = run.information->cards().ziXunSelectedOrderArray();
    ASSERT_TRUE(run.tapIn(*editor, 0, "deleteControl"));
    ASSERT_TRUE(run.tapIn(*editor, 0, "deleteConfirmation"));
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("create trigger refuse before update on TabTable "
                                                  "begin select raise(abort, 'refused'); end"));
    const auto before = QKGlobal::SelectVireCalendarBySql("select * from TabTable order by ID", 5);

    auto alertAfter = [&](std::function<void()> leaving) {
        leaving();
        run.stage.harness->advance(1);
        auto alerts = qk::AlertView::visibleAlerts();
        EXPECT_EQ(alerts.size(), 1u);
        return alerts.empty() ? nullptr : alerts[0];
    };
    auto bounds = qk::Screen::main().bounds();
    for (auto leaving : std::vector<std::function<void()>> { [&] { run.tap("returnPreViewController"); },
             [&] {
                 run.stage.harness->swipe({ 40, bounds.height() / 2 }, { 260, bounds.height() / 2 });
             } }) {
        auto alert = alertAfter(leaving);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "保存失败，请稍后再试");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), TabEditViewController::kLeaveUnsaved);
        alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
        run.stage.harness->advance(1);
        EXPECT_EQ(run.top(), editor);
    }
    auto alert = alertAfter([&] { run.tap("returnPreViewController"); });
    ASSERT_TRUE(alert);
    run.screenshot("tab-edit-leave-unsaved");
    alert->dismissWithClickedButtonIndex(1, qk::Animated::No);
    run.stage.harness->advance(1);
    ASSERT_EQ(run.top(), run.information);
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select * from TabTable order by ID", 5), before);
    EXPECT_EQ(run.information->cards().ziXunSelectedOrderArray(), shownBefore);
}

// With the content server down on a first run, every card that has nothing says why in its own
// place; with every card removed, the page says how to bring them back.
TEST(TabEditFlow, EmptyCardsSayWhyAndAPageWithoutCardsSaysHowToAddThem)
{
    // The titles the cards have once they come, not the card table's names or a partner's brand.
    const std::map<std::string, std::string> titles { { "1", "历史" }, { "2", "幽默" }, { "4", "新闻" },
        { "5", "星座运势" }, { "7", "热门电影" }, { "8", "热点新闻" }, { "10", "美食菜谱" } };
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(int(device));
        TabEditRun run(device);
        ASSERT_TRUE(run.stage.launch());
        run.serverDown();
        auto* information = run.openInformation();
        ASSERT_TRUE(information);
        auto& cards = information->cards();
        int empty = 0;
        for (int s = 0; s < cards.numberOfSections(); ++s) {
            std::string id = cards.cardIdAt(s);
            auto picture = cards.historyPictureSection();
            if ((picture && s == *picture) || id == "6" || id == "9" || id == "8" || !cards.row(id).isNull())
                continue;
            information->tableview->scrollToRowAtIndexPath(
                { s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
            run.stage.harness->advance(0.1);
            auto* cell = information->tableview->cellForRowAtIndexPath({ s, 0 });
            ASSERT_TRUE(cell) << id;
            auto* why = dynamic_cast<qk::Label*>(cell->viewNamed("emptyText" + id));
            ASSERT_TRUE(why) << id;
            EXPECT_EQ(why->text(), "内容暂时无法加载，请稍后再试") << id;
            ASSERT_TRUE(titles.contains(id)) << id;
            EXPECT_EQ(dynamic_cast<qk::Label*>(cell->viewWithTag(102))->text(), titles.at(id)) << id;
            ++empty;
        }
        EXPECT_GE(empty, 2); // the joke and the news at least
        EXPECT_TRUE(information->noCardsNote->isHidden());
        information->tableview->setContentOffset({ 0, 0 });
        run.stage.harness->advance(0.1);
        run.screenshot("information-server-down");

        ASSERT_TRUE(run.tap("openTabViewController"));
        auto* editor = run.topAs<TabEditViewController>();
        ASSERT_TRUE(editor);
        while (!editor->selectMutbleArray.empty()) {
            std::size_t before = editor->selectMutbleArray.size();
            ASSERT_TRUE(run.tapIn(*editor, 0, "deleteControl"));
            ASSERT_TRUE(run.tapIn(*editor, 0, "deleteConfirmation"));
            ASSERT_EQ(editor->selectMutbleArray.size(), before - 1);
        }
        ASSERT_TRUE(run.tap("returnPreViewController"));
        ASSERT_EQ(run.top(), information);
        EXPECT_TRUE(TabTable::selectedRows().empty());
        EXPECT_FALSE(information->noCardsNote->isHidden());
        EXPECT_NE(information->noCardsNote->text().find("编辑"), std::string::npos);
        EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*information->noCardsNote));
        run.screenshot("information-no-cards");

        // A card added back takes the hint away.
        ASSERT_TRUE(run.tap("openTabViewController"));
        editor = run.topAs<TabEditViewController>();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(run.tapIn(*editor, 1, "addTabAction"));
        ASSERT_TRUE(run.tap("returnPreViewController"));
        EXPECT_TRUE(information->noCardsNote->isHidden());
    }
}

} // namespace
