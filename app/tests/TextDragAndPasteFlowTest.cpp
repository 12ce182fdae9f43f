// A drag over a text being edited on the program's pages, reached as a user reaches them: a
// finger's (a script's swipe, a touch screen) scrolls and leaves the caret and the selection where
// they were, so the next key lands where the user left off; the mouse's selects and scrolls
// nothing. A paste goes in as text, and what an input does not take is refused with a word.
#include "MainScreenStage.h"
#include "engine/QKGlobalSettings.h"
#include "festivals/SMSBlessingStore.h"
#include "pages/Subsystems.h"
#include "platform/foundation/ScriptConverter.h"
#include "platform/foundation/Strings.h"
#include "platform/host/DesktopInput.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/SQLiteDatabase.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// `count` characters of a poem, over and over.
std::string verses(std::size_t count)
{
    const std::string poem = "床前明月光，疑是地上霜。举头望明月，低头思故乡。";
    std::size_t length = qk::utf8::length(poem);
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += qk::utf8::characterAt(poem, i % length);
    return text;
}

// The main screen with the tools, the greetings, the birthday form and the memo editor registered.
// In the script given (1: traditional).
struct EditingRun {
    explicit EditingRun(int script = 0)
        : stage({ .before = [script] {
            EXPECT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
            registerToolsPages();
            registerFestivalPages();
            registerNotesPages();
            registerMemoBook();
            QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
            EXPECT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
        } })
    {
        qk::Keyboard::shared().reset();
        EXPECT_TRUE(stage.launch());
    }
    ~EditingRun()
    {
        for (auto* alert : qk::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
        qk::Keyboard::shared().reset();
    }

    bool tap(const std::string& name)
    {
        bool found = stage.harness->tap(name);
        stage.harness->advance(1);
        return found;
    }
    qk::TextView* textView(const std::string& name) { return stage.harness->find<qk::TextView>(name); }

    mainscreen::MainScreenStage stage;
};

// A page whose text is edited: how a user opens it from the main screen and starts writing, and
// how its save stores the text.
struct EditedPage {
    const char* name;
    std::size_t length; // characters written before the drag
    // Screen points, as a script's swipe gives them; none: from the text's middle, 75 points down.
    qk::Point from, to;
    std::function<qk::TextView*(EditingRun&, const std::string& text)> open;
    std::function<std::string(EditingRun&)> save;
    const char* scrollView; // the page's scroll view, if it has one
};

// A screen point on the part of `view` that shows above the on-screen keyboard and inside the
// scroll view around it, 20 points below that part's top.
qk::Point shownPointOf(qk::TextView& view, qk::ScrollView* page)
{
    qk::Rect shown = view.convertRectTo(view.bounds(), nullptr);
    qk::Rect above { 0, 0, 320, 340 };
    qk::Rect clip = page ? page->convertRectTo(page->bounds(), nullptr).intersection(above) : above;
    shown = shown.intersection(clip);
    return { shown.midX(), shown.minY() + 20 };
}

std::string storedContent(const std::string& sql)
{
    auto rows = QKGlobal::SelectVireCalendarBySql(sql, 1);
    return rows.size() == 1 ? rows.front().front() : "(" + std::to_string(rows.size()) + " rows)";
}

const EditedPage editedPages[] = {
    { "the greeting's own text", 124, { 160, 120 }, { 160, 240 },
        [](EditingRun& run, const std::string& text) -> qk::TextView* {
            // 设置, 祝福短信, 生日, 自编: the text is edited as the page opens.
            if (!run.tap("btnshezhi") || !run.tap("entry107") || !run.tap("category:生日")
                || !run.tap("NextAddSMSView"))
                return nullptr;
            auto* view = run.textView("smsTextView");
            if (view && view->isFirstResponder())
                run.stage.harness->type(text);
            return view;
        },
        [](EditingRun& run) -> std::string {
            run.tap("DoneSave");
            auto database = SQLiteDatabase::open(SMSBlessingStore::workingPath(), SQLiteDatabase::Access::ReadOnly);
            if (!database)
                return "(no database)";
            auto rows
                = database->select("select selfWrite from SMSBlessing where SMScategory = 3 order by rowid desc", 1);
            return rows.ok() && !rows.value().empty() ? rows.value().front().front() : "(none)";
        },
        nullptr },
    { "the birthday's note", 73, { 200, 170 }, { 200, 245 },
        [](EditingRun& run, const std::string& text) -> qk::TextView* {
            // 设置, 生日管家: a name, then the note.
            if (!run.tap("btnshezhi") || !run.tap("entry103") || !run.tap("textFieldTitle"))
                return nullptr;
            run.stage.harness->type("李四");
            // A tap beside the inputs puts the keyboard away from over the note.
            if (!run.tap("iconLabel") || !run.tap("textViewContent"))
                return nullptr;
            run.stage.harness->type(text);
            return run.textView("textViewContent");
        },
        [](EditingRun& run) {
            run.tap("pressButtonDone");
            return storedContent("select content from bmemo where title = '李四'");
        },
        "scrollImageView" },
    { "the memo's text", 300, {}, {},
        [](EditingRun& run, const std::string& text) -> qk::TextView* {
            if (!run.tap("AddActrionButton") || !run.tap("textViewContent"))
                return nullptr;
            run.stage.harness->type(text);
            return run.textView("textViewContent");
        },
        [](EditingRun& run) {
            run.tap("btnDone");
            return storedContent("select content from bmemo where memo_type < 2");
        },
        "scrollImageView" },
};

} // namespace

// A script's swipe is a finger: over the text being edited it scrolls (the text, or the page when
// the text does not scroll) and selects nothing, and the next key goes where the caret was. The
// greeting used to lose the 81 characters the swipe selected, the birthday's note 16, and the memo's
// next key landed where the swipe began.
TEST(TextDragFlow, AFingersSwipeOverTheTextLeavesTheCaretForTheNextKey)
{
    for (const auto& page : editedPages) {
        SCOPED_TRACE(page.name);
        EditingRun run;
        std::string text = verses(page.length);
        qk::TextView* view = page.open(run, text);
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->isFirstResponder());
        ASSERT_EQ(view->text(), text);
        run.stage.harness->advance(1);
        qk::Point from = page.from, to = page.to;
        if (from == qk::Point {}) {
            from = shownPointOf(*view, run.stage.harness->find<qk::ScrollView>(page.scrollView));
            to = from + qk::Point { 0, 75 };
        }
        ASSERT_EQ(run.stage.app->window->hitTest(from), view) << "the swipe starts on the text";

        run.stage.harness->swipe(from, to, 0.3);
        run.stage.harness->advance(1);
        EXPECT_FALSE(view->document().hasSelection());
        EXPECT_EQ(view->caretPosition(), page.length);
        EXPECT_TRUE(view->isFirstResponder());
        run.stage.harness->type("！");
        EXPECT_EQ(view->text(), text + "！");
        EXPECT_EQ(page.save(run), text + "！");
    }
}

// The mouse's drag over the text being edited selects, and the page around it stays where it was.
TEST(TextDragFlow, TheMousesDragOverTheTextSelectsAndScrollsNothing)
{
    for (const auto& page : editedPages) {
        SCOPED_TRACE(page.name);
        EditingRun run;
        std::string text = verses(page.length);
        qk::TextView* view = page.open(run, text);
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->isFirstResponder());
        run.stage.harness->advance(1);
        auto* scroll = page.scrollView ? run.stage.harness->find<qk::ScrollView>(page.scrollView) : nullptr;
        qk::Point pageOffset = scroll ? scroll->contentOffset() : qk::Point {};
        qk::Point textOffset = view->contentOffset();
        qk::Point from = shownPointOf(*view, scroll);
        ASSERT_EQ(run.stage.app->window->hitTest(from), view);

        // The window at one pixel a point; the left button, from the mouse.
        qk::DesktopInput input(qk::Clipboard {});
        qk::Viewport viewport = qk::Viewport::fit({ 320, 568 }, 320, 568);
        auto send = [&](Uint32 type, qk::Point at) {
            SDL_Event event;
            std::memset(&event, 0, sizeof event);
            event.type = type;
            if (type == SDL_MOUSEMOTION) {
                event.motion.x = int(at.x);
                event.motion.y = int(at.y);
            } else {
                event.button.button = SDL_BUTTON_LEFT;
                event.button.x = int(at.x);
                event.button.y = int(at.y);
            }
            input.handle(event, viewport);
            run.stage.harness->advance(0.03);
        };
        send(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 10; ++i)
            send(SDL_MOUSEMOTION, from + qk::Point { 0, 7.5 * i });
        send(SDL_MOUSEBUTTONUP, from + qk::Point { 0, 75 });
        run.stage.harness->advance(1);

        EXPECT_TRUE(view->document().hasSelection());
        EXPECT_EQ(view->text(), text);
        EXPECT_EQ(view->contentOffset(), textOffset);
        if (scroll) {
            EXPECT_EQ(scroll->contentOffset(), pageOffset);
        }
    }
}

namespace {

// The desktop's Ctrl+V, with the clipboard holding `bytes`.
void pasteFromTheClipboard(EditingRun& run, const std::string& bytes)
{
    qk::DesktopInput input(qk::Clipboard { [&] { return bytes; }, {} });
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_v;
    event.key.keysym.mod = KMOD_LCTRL;
    input.handle(event, qk::Viewport::fit({ 320, 568 }, 320, 568));
    run.stage.harness->advance(0.5);
}

} // namespace

// Bytes on the clipboard that are not UTF-8 go into the memo as U+FFFD, NULs left out; the memo
// shows its text and stores text, where it used to turn blank and store the bad bytes.
TEST(PasteFlow, BytesThatAreNoTextGoIntoTheMemoAsText)
{
    using namespace std::string_literals;
    EditingRun run;
    ASSERT_TRUE(run.tap("AddActrionButton"));
    ASSERT_TRUE(run.tap("textViewContent"));
    run.stage.harness->type("明早");
    pasteFromTheClipboard(run, "\xC3\x28开会\0记得\xFF带伞\xE6\x97"s);
    auto* view = run.textView("textViewContent");
    ASSERT_TRUE(view);
    const std::string pasted = "明早\uFFFD(开会记得\uFFFD带伞\uFFFD\uFFFD";
    EXPECT_EQ(view->text(), pasted);
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    EXPECT_NE(run.stage.harness->dump().find(pasted), std::string::npos) << "the memo shows what it holds";
    run.tap("btnDone");
    std::string stored = storedContent("select content from bmemo where memo_type < 2");
    EXPECT_EQ(stored, pasted);
    EXPECT_TRUE(qk::utf8::isValid(stored));
}

// A paste an input does not take (words on the birthday form's phone number) is refused with a
// word, in the script the user reads, and the number stays as it was.
TEST(PasteFlow, APasteTheInputDoesNotTakeIsRefusedWithAWord)
{
    for (int script : { 0, 1 }) {
        SCOPED_TRACE(script ? "traditional" : "simplified");
        EditingRun run(script);
        ASSERT_TRUE(run.tap("btnshezhi"));
        ASSERT_TRUE(run.tap("entry103"));
        ASSERT_TRUE(run.tap("textFieldshouji"));
        run.stage.harness->type("138");
        pasteFromTheClipboard(run, "李四的电话");
        auto* phone = run.stage.harness->find<qk::TextField>("textFieldshouji");
        ASSERT_TRUE(phone);
        EXPECT_EQ(phone->text(), "138");
        auto alerts = qk::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        std::string word = qk::TextField::pasteRefusedMessage;
        if (script)
            word = qk::ScriptConverter::shared().toTraditional(word).value();
        EXPECT_NE(alerts.front()->dump().find("message=\"" + word + "\""), std::string::npos) << alerts.front()->dump();
        run.stage.harness->saveScreenshot(std::string("paste-refused-320x568") + (script ? "-ft" : ""));
        alerts.front()->dismissWithClickedButtonIndex(0, qk::Animated::No);
        run.stage.harness->advance(1);
        pasteFromTheClipboard(run, "12345678");
        EXPECT_EQ(phone->text(), "13812345678");
        EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    }
}
