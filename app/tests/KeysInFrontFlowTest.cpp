// What a desktop's keys reach while a pop-up, a system sheet or an alert stands over a page, on the
// real pages reached from the main screen: Escape presses the button that leaves things as they
// are, Return the default one, and no key reaches the page behind.
#include "BirthChartStage.h"
#include "almanac/YJAlgorithmViewController.h"
#include "birthchart/QkSetSCBZvViewController.h"
#include "birthchart/QkSetScvViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalStore.h"
#include "notes/QKDiaryEditViewController.h"
#include "notes/QKSettingsFIlesRenameViewController.h"
#include "platform/device/Outbox.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/PhotoPickerController.h"
#include "platform/ui/TextField.h"
#include "tools/QKToolsViewController.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/MemoCategories.h"
#include "userdata/ShengChenTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace mainscreen;

namespace {

// A page with something over it, reached from launch.
struct Scene {
    virtual ~Scene() = default;
    virtual qk::testing::AppHarness& harness() = 0;
    // The pop-up, sheet or alert still shows.
    virtual bool shown() = 0;
    // The page under it is still the one it was, as it was (a default button's own change apart).
    virtual bool behindAsItWas() = 0;
    // What the default button does has been done.
    virtual bool confirmed() = 0;
};

// 设置, the birth chart's entry, 下一步, then 保存 on the chart: the name box, with a name typed.
struct ChartNameBox : Scene {
    birthstage::BirthChartRun run { { .device = qk::DeviceClass::Phone4, .dateTime = "2023-03-01 10:00:00" },
        birthstage::BirthChartRun::Chart::Real };
    std::weak_ptr<qk::ViewController> page; // a key that pops it must not leave a pointer to it
    std::string bazi;
    QkSetSCBZvViewController* chart() { return dynamic_cast<QkSetSCBZvViewController*>(page.lock().get()); }

    ChartNameBox()
    {
        EXPECT_TRUE(run.launch());
        EXPECT_TRUE(run.tap("entry101"));
        EXPECT_TRUE(run.tap("nextSCBZv"));
        if (!dynamic_cast<QkSetSCBZvViewController*>(run.top()))
            return;
        page = run.top()->weak_from_this();
        bazi = chart()->baziLabel->text();
        EXPECT_TRUE(run.tap("AddNameAction"));
        run.stage.harness->type("李四");
        EXPECT_EQ(chart()->nameTextField->text(), "李四") << "the name box takes the typing";
    }
    qk::testing::AppHarness& harness() override { return *run.stage.harness; }
    bool shown() override { return chart() && !chart()->addNameView->isHidden(); }
    bool behindAsItWas() override { return chart() && run.top() == chart() && chart()->baziLabel->text() == bazi; }
    bool confirmed() override
    {
        auto saved = ShengChenTable::all();
        return std::any_of(saved.begin(), saved.end(), [](const auto& row) { return row.record.name.str() == "李四"; });
    }
};

// 备忘, 记事, 分类, then 新建: the new category's box, with a name typed.
struct NewCategoryBox : Scene {
    MainScreenStage stage { { .device = qk::DeviceClass::Phone4, .dateTime = "2026-05-23 10:00:00" } };
    std::weak_ptr<qk::ViewController> page;
    QKSettingsFIlesRenameViewController* grid()
    {
        return dynamic_cast<QKSettingsFIlesRenameViewController*>(page.lock().get());
    }

    NewCategoryBox()
    {
        registerMemoBook();
        registerNotesPages();
        EXPECT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
        EXPECT_TRUE(stage.launch());
        for (const char* step : { "btnruredur", "OpenTixing", "allTypeAction", "fileRenameView" }) {
            EXPECT_TRUE(stage.harness->tap(step)) << step;
            stage.harness->advance(1);
        }
        if (auto* top = stage.app->navigation->topViewController())
            page = top->weak_from_this();
        if (!grid())
            return;
        stage.harness->type("旅行");
        EXPECT_EQ(grid()->nameTextField->text(), "旅行") << "the box takes the typing";
    }
    qk::testing::AppHarness& harness() override { return *stage.harness; }
    bool shown() override { return grid() && !grid()->createView->isHidden(); }
    bool behindAsItWas() override
    {
        return grid() && stage.app->navigation->topViewController() == grid() && !grid()->view()->isHidden();
    }
    bool confirmed() override
    {
        auto types = MemoCategories::getAllType();
        return std::any_of(
            types.begin(), types.end(), [](const auto& type) { return type.name == qk::userText("旅行"); });
    }
};

// 设置, the new birthday's form with a name typed, then one of its buttons that opens a system
// sheet over it.
struct BirthdayFormSheet : Scene {
    MainScreenStage stage;
    std::weak_ptr<qk::ViewController> toolsPage;
    QKToolsViewController* tools() { return dynamic_cast<QKToolsViewController*>(toolsPage.lock().get()); }
    std::shared_ptr<qk::ViewController> form;
    QKDiaryEditViewController* editor() { return dynamic_cast<QKDiaryEditViewController*>(form.get()); }

    explicit BirthdayFormSheet(const char* button)
    {
        registerToolsPages();
        registerNotesPages();
        EXPECT_TRUE(stage.launch());
        EXPECT_TRUE(stage.harness->tap("btnshezhi"));
        stage.harness->advance(1);
        if (auto* top = stage.app->navigation->topViewController())
            toolsPage = top->weak_from_this();
        EXPECT_TRUE(stage.harness->tap("entry103"));
        stage.harness->advance(1);
        if (!tools() || !tools()->diaryEditor())
            return;
        form = tools()->diaryEditor();
        EXPECT_TRUE(stage.harness->tap("textFieldTitle"));
        stage.harness->type("王五");
        EXPECT_TRUE(stage.harness->tap(button));
        stage.harness->advance(1);
    }
    qk::testing::AppHarness& harness() override { return *stage.harness; }
    bool behindAsItWas() override
    {
        return editor() && tools() && tools()->diaryEditor() == form && editor()->textFieldTitle->text() == "王五"
            && (editor()->presentedViewController() || editor()->view()->window());
    }
    bool confirmed() override { return false; } // neither sheet has a default button
};

// Its 通讯录: the people picker, presented over it.
struct BirthdayPeoplePicker : BirthdayFormSheet {
    BirthdayPeoplePicker()
        : BirthdayFormSheet("selectFromAddressBook")
    {
    }
    bool shown() override { return form && dynamic_cast<qk::PeoplePickerController*>(form->presentedViewController()); }
};

// Its photo button: the photo picker, laid over the form's own view.
struct BirthdayPhotoPicker : BirthdayFormSheet {
    BirthdayPhotoPicker()
        : BirthdayFormSheet("chooseImageAsIcon")
    {
    }
    bool shown() override
    {
        auto* picker = editor() ? editor()->pickerPhto.get() : nullptr;
        return picker && picker->view()->window() && !picker->view()->isHidden();
    }
};

// The month title's year line opens the day's almanac; its month title the date chooser, whose
// day wheel is turned three days on.
struct AlmanacDateChooser : Scene {
    MainScreenStage stage { { .device = qk::DeviceClass::Phone4, .dateTime = "2026-12-03 09:00:00" } };
    std::weak_ptr<qk::ViewController> held;
    YJAlgorithmViewController* page() { return dynamic_cast<YJAlgorithmViewController*>(held.lock().get()); }

    AlmanacDateChooser()
    {
        registerCalendarPages();
        registerAlmanacPages();
        EXPECT_TRUE(stage.launch());
        stage.app->window->paint();
        auto& grid = *stage.root().tdCalendarView;
        qk::Point onYearLine = grid.model().header(grid.frame().width()).yearLineOrigin;
        onYearLine.x += 20;
        onYearLine.y += 8;
        stage.harness->tap(grid.convertPointTo(onYearLine, nullptr));
        stage.harness->advance(1);
        if (auto* top = stage.app->navigation->topViewController())
            held = top->weak_from_this();
        EXPECT_TRUE(stage.harness->tap("monthTitle"));
        stage.harness->advance(1);
        auto* dates = dynamic_cast<qk::DatePicker*>(stage.harness->find("datePicker"));
        if (!page() || !dates)
            return;
        qk::View* days = dates->pickerView().viewNamed("wheel2");
        stage.harness->tap(days->convertPointTo(days->bounds().center(), nullptr));
        for (int step = 0; step < 3; ++step)
            stage.harness->press(qk::Key::Down);
        stage.harness->advance(1);
    }
    qk::CivilDate day()
    {
        const auto& date = page()->myCurrentDate();
        return { date.year, date.month, date.day };
    }
    qk::testing::AppHarness& harness() override { return *stage.harness; }
    bool shown() override { return stage.harness->find("DatePicker_Toolbar"); }
    bool behindAsItWas() override
    {
        return page() && stage.app->navigation->topViewController() == page()
            && (day() == qk::CivilDate { 2026, 12, 3 } || day() == qk::CivilDate { 2026, 12, 6 });
    }
    bool confirmed() override { return page() && day() == qk::CivilDate { 2026, 12, 6 }; }
};

// The fifth counted launch: the rating prompt over the main screen.
struct RatingPrompt : Scene {
    MainScreenStage stage { { .before = [] {
        qk::Plist settings = qk::Plist::dictionary();
        settings.set("QKSettings_JMFG",
            qk::Plist::array({ qk::Plist("0"), qk::Plist("优雅兰花.jpg"), qk::Plist(""), qk::Plist("0") }));
        settings.set("QKSETTINGS_FLAG", qk::Plist("5"));
        EXPECT_TRUE(settings.writeFile(QKGlobal::filePath("QKSettings.plist"), qk::Plist::Atomically::Yes));
    } } };

    RatingPrompt()
    {
        EXPECT_TRUE(stage.launch());
        stage.harness->advance(8.5);
        auto alerts = qk::AlertView::visibleAlerts();
        EXPECT_TRUE(!alerts.empty() && alerts.front()->title() == "请给予评价，您的认可是我们前进的动力！");
    }
    qk::testing::AppHarness& harness() override { return *stage.harness; }
    bool shown() override { return !qk::AlertView::visibleAlerts().empty(); }
    bool behindAsItWas() override { return stage.app->navigation->topViewController() == &stage.root(); }
    bool confirmed() override { return !qk::Outbox::openedURLs().empty(); } // 现在评价 opens the store
};

const char* keyName(qk::Key key)
{
    switch (key) {
    case qk::Key::Escape:
        return "Escape";
    case qk::Key::Return:
        return "Return";
    case qk::Key::Right:
        return "Right";
    case qk::Key::Left:
        return "Left";
    default:
        return "another key";
    }
}

} // namespace

TEST(KeysInFrontFlow, PopUpsSystemSheetsAndAlertsAnswerTheKeysThemselves)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Scene>()> open;
        bool returnCloses; // Return presses a default button that takes it away
        bool returnConfirms; // and does what that button does
    } cases[] = {
        { "the birth chart's 保存生辰 box", [] { return std::make_unique<ChartNameBox>(); }, true, true },
        { "the category's 新建 box", [] { return std::make_unique<NewCategoryBox>(); }, true, true },
        { "the birthday form's people picker", [] { return std::make_unique<BirthdayPeoplePicker>(); }, false, false },
        { "the birthday form's photo picker", [] { return std::make_unique<BirthdayPhotoPicker>(); }, false, false },
        { "the almanac's date chooser", [] { return std::make_unique<AlmanacDateChooser>(); }, true, true },
        // Its default button is 下次再说 too: no key opens the store.
        { "the rating prompt", [] { return std::make_unique<RatingPrompt>(); }, true, false },
    };
    for (const auto& c : cases) {
        for (qk::Key key : { qk::Key::Escape, qk::Key::Return, qk::Key::Right, qk::Key::Left }) {
            SCOPED_TRACE(std::string(c.name) + ", " + keyName(key));
            auto scene = c.open();
            ASSERT_TRUE(scene->shown());
            ASSERT_TRUE(scene->behindAsItWas());
            scene->harness().press(key);
            scene->harness().advance(1);
            bool answers = key == qk::Key::Escape || (key == qk::Key::Return && c.returnCloses);
            EXPECT_EQ(scene->shown(), !answers);
            EXPECT_TRUE(scene->behindAsItWas());
            EXPECT_EQ(scene->confirmed(), key == qk::Key::Return && c.returnConfirms);
        }
    }
}
