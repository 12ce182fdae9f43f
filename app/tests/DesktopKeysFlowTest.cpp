// The main screen driven as on a desktop: the wheel and Page Up/Down turn the grid's month, the
// wheel scrolls the festival list under the pointer, Escape closes the day page and the list.
#include "MainScreenStage.h"
#include "MemoEditorStage.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "festivals/QKFestivalViewController.h"
#include "pages/Subsystems.h"
#include "platform/host/DesktopInput.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

using namespace mainscreen;

namespace {

std::pair<int, int> shownMonth(MainScreenStage& stage)
{
    const auto& month = stage.root().tdCalendarView->currentMonthDate();
    return { month.year, month.month };
}

qk::Point gridCentre(MainScreenStage& stage)
{
    auto& grid = *stage.root().tdCalendarView;
    return grid.convertPointTo({ grid.bounds().width() / 2, 195 }, nullptr);
}

} // namespace

TEST(DesktopKeysFlow, WheelAndPageKeysTurnTheMonthAndEscapeClosesTheDayPage)
{
    MainScreenStage stage({ .device = qk::DeviceClass::Phone4, .dateTime = "2020-05-23 10:00:00" });
    registerCalendarPages();
    ASSERT_TRUE(stage.launch());
    stage.app->window->paint();

    stage.harness->wheel(gridCentre(stage), 1);
    stage.harness->advance(1);
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 6));
    stage.harness->wheel(gridCentre(stage), -3);
    stage.harness->advance(1);
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 3));
    EXPECT_TRUE(stage.harness->press(qk::Key::PageDown));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->press(qk::Key::PageDown));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->press(qk::Key::PageUp));
    stage.harness->advance(1);
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 4));
    EXPECT_FALSE(stage.harness->press(qk::Key::Escape)) << "the main screen has no way back";
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 4));

    // A day of the grid opens the day page; Escape does what its 返回 does.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        stage.harness->tap(gridCentre(stage));
        stage.harness->advance(1);
        ASSERT_NE(dynamic_cast<QKShowYJViewController*>(stage.app->navigation->topViewController()), nullptr);
        EXPECT_FALSE(stage.harness->press(qk::Key::PageDown)) << "the grid lies under the day page";
        EXPECT_TRUE(stage.harness->press(qk::Key::Escape));
        stage.harness->advance(1);
        EXPECT_EQ(stage.app->navigation->topViewController(), stage.app->root.get());
    }
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 4));
}

TEST(DesktopKeysFlow, TheWheelScrollsTheFestivalListAndEscapeClosesIt)
{
    MainScreenStage stage({ .device = qk::DeviceClass::Phone4, .dateTime = "2026-02-17 10:00:00" });
    registerFestivalPages();
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(stage.harness->tap("btnJR"));
    stage.harness->advance(1);
    auto* view = stage.harness->find("QKFestivalView");
    auto* list = view ? dynamic_cast<QKFestivalViewController*>(view->viewController()) : nullptr;
    ASSERT_NE(list, nullptr);
    auto& table = *list->tView;
    qk::Point middle = table.convertPointTo(table.bounds().center(), nullptr);
    double before = table.contentOffset().y;
    EXPECT_TRUE(stage.harness->wheel(middle, 3));
    stage.harness->advance(1);
    EXPECT_EQ(table.contentOffset().y, before + 3 * qk::wheelStep);
    EXPECT_EQ(stage.root().tdCalendarView->currentMonthDate().month, 2) << "the grid under the list stays";
    stage.harness->saveScreenshot("desktop-wheel-festival-list-320x568");

    EXPECT_TRUE(stage.harness->press(qk::Key::Escape));
    stage.harness->advance(1);
    EXPECT_EQ(stage.harness->find("QKFestivalView"), nullptr);
}

namespace {

std::size_t userMemoCount()
{
    return QKGlobal::SelectVireCalendarBySql("select createtime from bmemo where memo_type < 2", 1).size();
}

} // namespace

// Escape at the memo editor does what its back control does; with words typed and not saved both
// ask first, as deleting does. Escape again answers 取消: the user writes on where they were.
TEST(DesktopKeysFlow, EscapeAtTheMemoEditorAsksBeforeDroppingWhatWasTyped)
{
    memotest::EditorStage stage;
    auto& harness = stage.harness();
    auto openEditor = [&] {
        EXPECT_TRUE(harness.tap("AddActrionButton"));
        harness.advance(1);
        return stage.editor();
    };
    auto asked = [&] { return harness.find("leaveSheet") != nullptr; };

    // Nothing typed: Escape leaves at once.
    ASSERT_TRUE(openEditor());
    EXPECT_TRUE(harness.press(qk::Key::Escape));
    harness.advance(1);
    EXPECT_FALSE(stage.editorShown());

    // Content typed, no title, then the caret moved back a character.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        auto editor = openEditor();
        ASSERT_TRUE(editor);
        stage.typeInto("textViewContent", "明早开会");
        EXPECT_TRUE(harness.press(qk::Key::Left));
        EXPECT_TRUE(harness.press(qk::Key::Escape));
        harness.advance(0.5);
        ASSERT_TRUE(asked());
        EXPECT_TRUE(stage.editorShown());
        if (visit == 0)
            stage.stage.harness->saveScreenshot("memo-editor-escape-asks-320x568");
        EXPECT_TRUE(harness.press(qk::Key::Escape));
        harness.advance(0.5);
        EXPECT_FALSE(asked());
        EXPECT_EQ(qk::Responder::firstResponder(), editor->textViewContent.get());
        harness.type("八点");
        EXPECT_EQ(editor->textViewContent->text(), "明早开八点会");

        // The back control asks the same; 放弃 leaves without a write.
        EXPECT_TRUE(harness.tap("btnBack"));
        harness.advance(0.5);
        ASSERT_TRUE(asked());
        EXPECT_TRUE(harness.tap("放弃"));
        harness.advance(1);
        EXPECT_FALSE(stage.editorShown());
        EXPECT_EQ(userMemoCount(), 0u);
    }

    // Saved, the memo leaves by Escape at once; a changed title asks again.
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    stage.typeInto("textFieldTitle", "开会");
    stage.tap("btnDone");
    ASSERT_EQ(userMemoCount(), 1u);
    auto row = memotest::EditorStage::onlyRow("开会");
    ASSERT_TRUE(row);
    for (bool changed : { false, true }) {
        SCOPED_TRACE(changed);
        stage.openStored(*row);
        ASSERT_TRUE(stage.editorShown());
        if (changed)
            stage.typeInto("textFieldTitle", "改期");
        EXPECT_TRUE(harness.press(qk::Key::Escape));
        harness.advance(1);
        EXPECT_EQ(asked(), changed);
        if (changed) {
            EXPECT_TRUE(harness.tap("放弃"));
            harness.advance(1);
        }
        EXPECT_FALSE(stage.editorShown());
    }
    EXPECT_TRUE(memotest::EditorStage::onlyRow("开会"));
}

// The window's close, Ctrl+Q and Ctrl+W over a memo typed and not saved ask what Escape asks:
// 取消 keeps the window and every word, 放弃 ends the program as a close does.
TEST(DesktopKeysFlow, ClosingTheWindowOverATypedMemoAsksFirst)
{
    auto event = [](Uint32 type) {
        SDL_Event blank;
        std::memset(&blank, 0, sizeof blank);
        blank.type = type;
        return blank;
    };
    SDL_Event close = event(SDL_WINDOWEVENT), controlQ = event(SDL_KEYDOWN), controlW = event(SDL_KEYDOWN);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    controlQ.key.keysym = { .sym = SDLK_q, .mod = KMOD_LCTRL };
    controlW.key.keysym = { .sym = SDLK_w, .mod = KMOD_LCTRL };
    const std::pair<const char*, SDL_Event> ways[] { { "close", close }, { "Ctrl+Q", controlQ },
        { "Ctrl+W", controlW } };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        memotest::EditorStage stage;
        auto& harness = stage.harness();
        qk::Size screen = qk::Screen::main().bounds().size;
        qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
        qk::DesktopInput input(qk::Clipboard {});
        ASSERT_TRUE(harness.tap("AddActrionButton"));
        harness.advance(1);
        auto editor = stage.editor();
        ASSERT_TRUE(editor);
        stage.typeInto("textFieldTitle", "开会");
        stage.typeInto("textViewContent", "明早八点");

        EXPECT_EQ(input.handle(way, viewport), qk::DesktopInput::Outcome::None);
        harness.advance(0.5);
        ASSERT_TRUE(harness.find("leaveSheet"));
        if (std::string(name) == "close")
            stage.stage.harness->saveScreenshot("memo-editor-close-asks-320x568");
        auto* sheet = dynamic_cast<qk::ActionSheet*>(harness.find("leaveSheet"));
        ASSERT_TRUE(sheet);
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex()); // 取消
        harness.advance(0.5);
        EXPECT_FALSE(harness.find("leaveSheet"));
        EXPECT_TRUE(stage.editorShown());
        EXPECT_EQ(editor->textFieldTitle->text(), "开会");
        EXPECT_EQ(editor->textViewContent->text(), "明早八点");
        EXPECT_FALSE(input.ended());
        EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Active);

        input.handle(way, viewport);
        harness.advance(0.5);
        ASSERT_TRUE(harness.find("leaveSheet"));
        EXPECT_TRUE(harness.tap("放弃"));
        harness.advance(1);
        EXPECT_TRUE(input.ended());
        EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Background);
        EXPECT_EQ(userMemoCount(), 0u);
    }
}

namespace {

// What a desktop's keyboard sends for each letter typed: the key, then its text.
void typeOnDesktop(qk::DesktopInput& input, qk::testing::AppHarness& harness, const std::string& letters)
{
    qk::Size screen = qk::Screen::main().bounds().size;
    qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
    for (char letter : letters) {
        SDL_Event key;
        std::memset(&key, 0, sizeof key);
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDL_Keycode(letter);
        input.handle(key, viewport);
        SDL_Event text;
        std::memset(&text, 0, sizeof text);
        text.type = SDL_TEXTINPUT;
        text.text.text[0] = letter;
        input.handle(text, viewport);
        harness.advance(0.05);
    }
}

std::string textOf(const qk::View* view)
{
    if (auto* field = dynamic_cast<const qk::TextField*>(view))
        return field->text();
    if (auto* box = dynamic_cast<const qk::TextView*>(view))
        return box->text();
    return "?";
}

} // namespace

// The first key of a desktop's keyboard sends the on-screen keys away and types into the field
// the user clicked, which goes on editing: nothing typed is lost, on the first visit (keys up) and
// the next (keys away for good).
TEST(DesktopKeysFlow, TheFirstKeyTypedInTheMemoEditorReachesItsField)
{
    for (const char* field : { "textFieldTitle", "textViewContent" }) {
        SCOPED_TRACE(field);
        memotest::EditorStage stage;
        auto& harness = stage.harness();
        qk::DesktopInput input(qk::Clipboard {});
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            ASSERT_TRUE(harness.tap("AddActrionButton"));
            harness.advance(1);
            auto editor = stage.editor();
            ASSERT_TRUE(editor);
            ASSERT_TRUE(harness.tap(field));
            harness.advance(0.5);
            EXPECT_EQ(qk::Keyboard::shared().isVisible(), visit == 0);
            typeOnDesktop(input, harness, "apples");
            const qk::View* editing = harness.find(field);
            EXPECT_EQ(textOf(editing), "apples");
            EXPECT_EQ(qk::Responder::firstResponder(), editing);
            EXPECT_FALSE(qk::Keyboard::shared().isVisible());
            // The caret stayed at the end of the word.
            typeOnDesktop(input, harness, "s");
            EXPECT_EQ(textOf(editing), "appless");
            if (visit == 0 && std::string(field) == "textViewContent")
                harness.saveScreenshot("memo-editor-first-desktop-key-320x568");
            EXPECT_TRUE(harness.tap("btnBack"));
            harness.advance(0.5);
            if (harness.find("放弃")) {
                EXPECT_TRUE(harness.tap("放弃"));
                harness.advance(1);
            }
            EXPECT_FALSE(stage.editorShown());
        }
    }
}

// The memo editor's pickers are questions over the editor: their way back is 取消, and Escape
// presses it (the editor's own back lies under the picker, out of reach).
TEST(DesktopKeysFlow, EscapeOnAMemoPickerIsItsCancel)
{
    struct Case {
        const char* opener;
        const char* picker;
    };
    const Case cases[] = {
        { "btnchongfu", "QKDiaryRemindReplayViewController" }, // 重复
        { "btnlxing", "QKDiarySetRemindViewController" }, // 提醒时间
        { "btnSelectDate", "QKDiarySelectDateViewController" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picker);
        memotest::EditorStage stage;
        auto& harness = stage.harness();
        auto editor = stage.addMemo();
        stage.tap(c.opener);
        ASSERT_TRUE(harness.find(c.picker));
        EXPECT_TRUE(harness.press(qk::Key::Escape));
        harness.advance(1);
        EXPECT_FALSE(harness.find(c.picker));
        EXPECT_TRUE(stage.editorShown()) << "one step back: the editor stays";
        EXPECT_EQ(stage.editor(), editor);
    }
}

// 取消 gives the memo's text back to the keys with its history: Ctrl+Z after the question takes
// back what was typed before it, a word at a time as a desktop field does.
TEST(DesktopKeysFlow, CtrlZAfterTheQuestionsCancelTakesBackTheLastWord)
{
    using Harness = qk::testing::AppHarness;
    auto keyDown = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Event key;
        std::memset(&key, 0, sizeof key);
        key.type = SDL_KEYDOWN;
        key.key.keysym = { .sym = sym, .mod = mod };
        return key;
    };
    struct Way {
        const char* name;
        std::function<void(qk::DesktopInput&, Harness&)> askAndCancel;
    } ways[] = {
        { "Ctrl+W, 取消",
            [&](qk::DesktopInput& input, Harness& harness) {
                qk::Size screen = qk::Screen::main().bounds().size;
                input.handle(keyDown(SDLK_w, KMOD_LCTRL), qk::Viewport::fit(screen, screen.width, screen.height));
                harness.advance(0.5);
                ASSERT_TRUE(harness.find("leaveSheet"));
                EXPECT_TRUE(harness.tap("取消"));
            } },
        { "Escape, Escape",
            [](qk::DesktopInput&, Harness& harness) {
                EXPECT_TRUE(harness.press(qk::Key::Escape));
                harness.advance(0.5);
                ASSERT_TRUE(harness.find("leaveSheet"));
                EXPECT_TRUE(harness.press(qk::Key::Escape));
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        memotest::EditorStage stage;
        auto& harness = stage.harness();
        qk::Size screen = qk::Screen::main().bounds().size;
        qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
        qk::DesktopInput input(qk::Clipboard {});
        ASSERT_TRUE(harness.tap("AddActrionButton"));
        harness.advance(1);
        auto editor = stage.editor();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(harness.tap("textViewContent"));
        harness.advance(0.5);
        typeOnDesktop(input, harness, "hello world");

        way.askAndCancel(input, harness);
        harness.advance(0.5);
        EXPECT_FALSE(harness.find("leaveSheet"));
        EXPECT_EQ(qk::Responder::firstResponder(), editor->textViewContent.get());
        input.handle(keyDown(SDLK_z, KMOD_LCTRL), viewport);
        EXPECT_EQ(editor->textViewContent->text(), "hello");
        input.handle(keyDown(SDLK_z, KMOD_LCTRL), viewport);
        EXPECT_EQ(editor->textViewContent->text(), "");
        input.handle(keyDown(SDLK_z, Uint16(KMOD_LCTRL | KMOD_LSHIFT)), viewport);
        EXPECT_EQ(editor->textViewContent->text(), "hello");
    }
}

// A reminder's alert that comes up while a memo is being written takes the keys: what is typed
// under it stays out of the memo, and Escape presses its 关闭, not the editor's way back.
TEST(DesktopKeysFlow, AReminderAlertOverTheMemoEditorTakesTheKeys)
{
    memotest::EditorStage stage; // 10:00 on 2026-05-20
    auto& harness = stage.harness();
    MemoInput due;
    due.start = due.end = due.savedAt = QKGlobal::localDate(2026, 5, 20, 10, 1);
    due.createSecond = std::int64_t(due.start.timeIntervalSince1970()) - 3600;
    due.reminder = ReminderOffset::AtStart;
    due.title = "交房租";
    due.file = "随记";
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(due)).saved());
    QKGlobal::setReminderBmemoArray();
    QKGlobal::setReminderTiQianBmemoArray();

    ASSERT_TRUE(harness.tap("AddActrionButton"));
    harness.advance(1);
    auto editor = stage.editor();
    ASSERT_TRUE(editor);
    stage.typeInto("textViewContent", "明早");
    auto alerts = qk::AlertView::visibleAlerts();
    for (int tick = 0; tick < 30 && alerts.empty(); ++tick) {
        harness.advance(5);
        alerts = qk::AlertView::visibleAlerts();
    }
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "关闭");
    std::weak_ptr<qk::View> alert = alerts[0]->weak_from_this();

    harness.type("八点");
    EXPECT_TRUE(harness.press(qk::Key::Backspace));
    EXPECT_EQ(editor->textViewContent->text(), "明早");
    EXPECT_FALSE(alert.expired()) << "typing does not answer the alert";
    harness.saveScreenshot("reminder-alert-over-memo-editor-320x568");

    EXPECT_TRUE(harness.press(qk::Key::Escape));
    harness.advance(1);
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(stage.editorShown());
    EXPECT_EQ(stage.editor(), editor) << "关闭 opens nothing";
    harness.type("见");
    EXPECT_EQ(editor->textViewContent->text(), "明早见");
}
