// What a desktop's inputs reach while something stands in front of the pages (a pop-up, a menu, a
// chooser, a system sheet, an alert, a sheet of choices, a notice, the lock, a close's question), on
// the real pages reached from the main screen: Escape presses the button that leaves things as they
// are, Return the default one, a gesture or the wheel over it is its own, and no input reaches the
// page behind.
#include "BirthChartStage.h"
#include "LockStage.h"
#include "MemoEditorStage.h"
#include "almanac/YJAlgorithmViewController.h"
#include "birthchart/QkSetSCBZvViewController.h"
#include "birthchart/QkSetScvViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalStore.h"
#include "notes/QKDiaryEditViewController.h"
#include "notes/QKSettingsFIlesRenameViewController.h"
#include "pages/MyAlertView.h"
#include "platform/device/Outbox.h"
#include "platform/host/DesktopInput.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/PhotoPickerController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "tools/QKToolsViewController.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/MemoCategories.h"
#include "userdata/ShengChenTable.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace mainscreen;

namespace {

qk::Point centreOf(const qk::View* view)
{
    return view ? view->convertPointTo(view->bounds().center(), nullptr) : qk::Point {};
}

// A page with something over it, reached from launch.
struct Scene {
    virtual ~Scene() = default;
    virtual qk::testing::AppHarness& harness() = 0;
    // What stands in front still shows.
    virtual bool shown() = 0;
    // The page under it is still the one it was, as it was (a default button's own change apart).
    virtual bool behindAsItWas() = 0;
    // What the default button does has been done.
    virtual bool confirmed() = 0;
    // A point over it, where a swipe starts and the wheel turns.
    virtual qk::Point over() { return harness().window()->bounds().center(); }
    // A point beside it where the page behind has its way back, which a tap would press if it
    // reached the page.
    virtual qk::Point behind() { return { 30, 42 }; }
    virtual bool escapeCloses() { return true; }
    virtual bool tapBehindCloses() { return false; }
    // A front made of buttons (a menu): a finger that lifts within a button's reach presses it, as
    // a tap does, and the button's page takes the menu away.
    virtual bool swipeOverPresses() { return false; }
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
    qk::Point over() override { return centreOf(chart() ? chart()->addNameView.get() : nullptr); }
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
    qk::Point over() override { return centreOf(grid() ? grid()->createView.get() : nullptr); }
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
    qk::Point over() override { return centreOf(stage.harness->find("DatePicker_Toolbar")); }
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

// Its 公历 birthday button: the date wheels under their bar, over the form.
struct BirthdayDateWheel : BirthdayFormSheet {
    BirthdayDateWheel()
        : BirthdayFormSheet("buttonPressedshengrigongli")
    {
    }
    bool shown() override
    {
        return editor() && editor()->selectdateToolbar && !editor()->selectdateToolbar->isHidden()
            && !editor()->selectdatePickerview->isHidden();
    }
    qk::Point over() override { return centreOf(editor() ? editor()->selectdatePickerview.get() : nullptr); }
};

// The main screen's add button and a memo's content typed: the editor, with a draft.
struct MemoDraft : Scene {
    memotest::EditorStage stage;
    std::shared_ptr<QKDiaryEditViewRurEdur> editor;

    MemoDraft()
    {
        editor = stage.addMemo();
        if (!editor)
            return;
        stage.typeInto("textViewContent", "买菜");
    }
    qk::testing::AppHarness& harness() override { return stage.harness(); }
    bool behindAsItWas() override { return editor && stage.editorShown() && editor->textViewContent->text() == "买菜"; }
    bool confirmed() override { return false; }
};

// Its … button: the menu over the editor.
struct MemoMenu : MemoDraft {
    MemoMenu() { stage.tap("btnMore"); }
    bool shown() override { return editor && !editor->rightToolView->isHidden(); }
    bool behindAsItWas() override { return MemoDraft::behindAsItWas() && !stage.harness().find("leaveSheet"); }
    qk::Point over() override { return centreOf(editor ? editor->rightToolView.get() : nullptr); }
    bool tapBehindCloses() override { return true; }
    bool swipeOverPresses() override { return true; }
};

// Its own 返回, by Escape: the question whether to let the draft go, a sheet of choices.
struct MemoQuestion : MemoDraft {
    MemoQuestion()
    {
        stage.harness().press(qk::Key::Escape);
        stage.harness().advance(1);
    }
    bool shown() override { return stage.harness().find("leaveSheet"); }
};

// The program launched with a code: the lock over the main screen.
struct LockAtLaunch : Scene {
    lockstage::LockStage stage;
    qk::ViewController* page = nullptr;

    LockAtLaunch()
    {
        EXPECT_TRUE(stage.launch());
        page = stage.topPage();
    }
    qk::testing::AppHarness& harness() override { return *stage.harness; }
    bool shown() override { return stage.pad(); }
    bool behindAsItWas() override { return page && stage.topPage() == page; }
    bool confirmed() override { return false; }
    qk::Point over() override { return centreOf(stage.pad()); }
    bool escapeCloses() override { return false; }
};

SDL_Event windowClose()
{
    SDL_Event close {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    return close;
}

// A close of the window, as the desktop host takes it; true when the program ended.
bool closeWindow(qk::testing::AppHarness& harness)
{
    qk::Size screen = qk::Screen::main().bounds().size;
    qk::DesktopInput input(qk::Clipboard {});
    input.handle(windowClose(), qk::Viewport::fit(screen, screen.width, screen.height));
    harness.advance(0.5);
    return input.ended();
}

// The question before an end, in front and in sight: a tap at the middle of the window lands on it.
bool questionInSight(qk::Window& window)
{
    qk::View* question = window.messageInFront();
    qk::View* hit = window.hitTest(window.bounds().center());
    return question && question->name() == "leaveSheet" && hit && hit->isDescendantOf(question);
}

// A memo's question raised by its own Escape, then the program away and back with a code: the
// lock covers the question. The window's close takes the same question up again, in front of the
// lock.
struct QuestionUnderTheLock : Scene {
    lockstage::LockStage stage;
    qk::TextView* content = nullptr;

    QuestionUnderTheLock()
    {
        EXPECT_TRUE(stage.launch());
        stage.typeCode();
        EXPECT_TRUE(stage.harness->tap("AddActrionButton"));
        stage.harness->advance(1);
        content = stage.harness->find<qk::TextView>("textViewContent");
        EXPECT_TRUE(stage.harness->tap("textViewContent"));
        stage.harness->type("买菜");
        stage.harness->press(qk::Key::Escape);
        stage.harness->advance(1);
        EXPECT_TRUE(stage.harness->find("leaveSheet"));
        stage.harness->background();
        stage.harness->advance(30);
        stage.harness->foreground();
        stage.harness->advance(1);
        stage.expectPadInFront();
        EXPECT_FALSE(closeWindow(*stage.harness));
    }
    qk::testing::AppHarness& harness() override { return *stage.harness; }
    bool shown() override { return questionInSight(*stage.app->window); }
    bool behindAsItWas() override { return content && content->text() == "买菜" && stage.pad(); }
    bool confirmed() override { return false; }
};

// A launch that finds an odd file beside the memo database: the notice 文件已保留 over the main
// screen, waiting for its 确定.
struct KeptFileNotice : Scene {
    lockstage::LockStage stage { qk::DeviceClass::Phone4, "2026-05-23 10:00:00", lockstage::LockStage::Code::Off, [] {
                                    std::string side = QKGlobal::UserDatabasePath() + "-wal";
                                    EXPECT_TRUE(qk::files::createDirectories(side));
                                    EXPECT_TRUE(qk::files::write(side + "/inside", "kept"));
                                } };
    qk::ViewController* page = nullptr;

    KeptFileNotice()
    {
        EXPECT_TRUE(stage.harness->launch());
        stage.harness->advance(1);
        page = stage.topPage();
        auto* notice = stage.harness->find<MyAlertView>("keptDatabaseNotice");
        EXPECT_TRUE(notice && notice->titleLabel()->text() == "文件已保留");
    }
    qk::testing::AppHarness& harness() override { return *stage.harness; }
    bool shown() override { return stage.harness->find<MyAlertView>("keptDatabaseNotice"); }
    bool behindAsItWas() override { return page && stage.topPage() == page; }
    bool confirmed() override { return false; }
};

// What the views behind what stands in front show that an input could move: each scroll view's
// offset and each input's text, in the order of the tree.
std::string behindFront(qk::Window& window)
{
    std::string shown;
    std::function<void(qk::View&)> walk = [&](qk::View& view) {
        if (qk::FrontStack::liesInFront(window, view))
            return;
        if (auto* scroll = dynamic_cast<qk::ScrollView*>(&view))
            shown += view.name() + " at " + std::to_string(scroll->contentOffset().x) + ","
                + std::to_string(scroll->contentOffset().y) + "\n";
        if (auto* field = dynamic_cast<qk::TextField*>(&view))
            shown += view.name() + " = " + field->text() + "\n";
        if (auto* text = dynamic_cast<qk::TextView*>(&view))
            shown += view.name() + " = " + text->text() + "\n";
        for (const auto& child : std::vector(view.subviews()))
            walk(*child);
    };
    walk(window);
    return shown;
}

} // namespace

// Every input is asked of what stands in front: it answers (Escape leaves it, Return presses its
// default, a menu closes at a tap beside it) or keeps the input to itself, and the page behind it
// neither moves nor hears any: not a key, not a tap beside it, not a swipe or the wheel over it. A
// close ends the program or asks its question in sight, the page as it was.
TEST(KeysInFrontFlow, WhatStandsInFrontAnswersEveryInput)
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
        { "the birthday form's date wheels", [] { return std::make_unique<BirthdayDateWheel>(); }, true, false },
        { "the almanac's date chooser", [] { return std::make_unique<AlmanacDateChooser>(); }, true, true },
        // Its default button is 下次再说 too: no key opens the store.
        { "the rating prompt", [] { return std::make_unique<RatingPrompt>(); }, true, false },
        { "the memo editor's … menu", [] { return std::make_unique<MemoMenu>(); }, false, false },
        { "the memo's question, a sheet of choices", [] { return std::make_unique<MemoQuestion>(); }, false, false },
        { "the lock", [] { return std::make_unique<LockAtLaunch>(); }, false, false },
        { "a close's question over the lock", [] { return std::make_unique<QuestionUnderTheLock>(); }, false, false },
        { "the notice 文件已保留", [] { return std::make_unique<KeptFileNotice>(); }, true, false },
    };
    enum class Input { Typed, Escape, Return, Right, Left, TapBehind, RightSwipe, Wheel, Close };
    const std::pair<Input, const char*> inputs[] = { { Input::Typed, "a typed key" }, { Input::Escape, "Escape" },
        { Input::Return, "Return" }, { Input::Right, "Right" }, { Input::Left, "Left" },
        { Input::TapBehind, "a tap behind it" }, { Input::RightSwipe, "a right swipe over it" },
        { Input::Wheel, "the wheel" }, { Input::Close, "a close" } };
    for (const auto& c : cases) {
        for (const auto& [input, inputName] : inputs) {
            SCOPED_TRACE(std::string(c.name) + ", " + inputName);
            auto scene = c.open();
            ASSERT_TRUE(scene->shown());
            ASSERT_TRUE(scene->behindAsItWas());
            auto& harness = scene->harness();
            qk::Window& window = *harness.window();
            std::string still = behindFront(window);
            qk::Point over = scene->over();
            bool ended = false;
            switch (input) {
            case Input::Typed:
                harness.type("字");
                break;
            case Input::Escape:
                harness.press(qk::Key::Escape);
                break;
            case Input::Return:
                harness.press(qk::Key::Return);
                break;
            case Input::Right:
                harness.press(qk::Key::Right);
                break;
            case Input::Left:
                harness.press(qk::Key::Left);
                break;
            case Input::TapBehind:
                harness.tap(scene->behind());
                break;
            case Input::RightSwipe:
                harness.swipe(over, { std::min(over.x + 150, window.bounds().width() - 4), over.y });
                break;
            case Input::Wheel:
                harness.wheel(over, 3);
                harness.wheel(scene->behind(), 3);
                break;
            case Input::Close:
                ended = closeWindow(harness);
                break;
            }
            harness.advance(1);
            EXPECT_EQ(scene->confirmed(), input == Input::Return && c.returnConfirms);
            if (input == Input::Close) {
                // A close over a draft asks about it: its question is then what stands in front.
                EXPECT_TRUE(ended || questionInSight(window));
                continue;
            }
            EXPECT_TRUE(scene->behindAsItWas());
            bool answers = (input == Input::Escape && scene->escapeCloses())
                || (input == Input::Return && c.returnCloses) || (input == Input::TapBehind && scene->tapBehindCloses())
                || (input == Input::RightSwipe && scene->swipeOverPresses());
            EXPECT_EQ(scene->shown(), !answers);
            if (!answers) {
                EXPECT_EQ(behindFront(window), still);
            }
        }
    }
}
