// What a desktop's keyboard and mouse wheel do to the view tree: the caret of the text inputs,
// Escape as the back control, keys for the page, the wheel over scrolling views, and the
// labelled keys of the keyboard stand-in.
#include "InputStage.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qk;
using qk::testing::InputStage;

namespace {

// One step of a test script: text to type or to paste, or a key.
struct Step {
    enum class Kind { Typed, Pasted, Key };
    std::string text;
    Key key = Key::Escape;
    Kind kind = Kind::Typed;
};
Step typed(std::string text)
{
    return { std::move(text) };
}
Step pasted(std::string text)
{
    return { std::move(text), Key::Escape, Step::Kind::Pasted };
}
Step key(Key key)
{
    return { {}, key, Step::Kind::Key };
}

void run(const std::vector<Step>& steps)
{
    for (const auto& step : steps) {
        switch (step.kind) {
        case Step::Kind::Typed:
            Application::shared().typeText(step.text);
            break;
        case Step::Kind::Pasted:
            Application::shared().paste(step.text);
            break;
        case Step::Kind::Key:
            Application::shared().pressKey(step.key);
            break;
        }
    }
}

} // namespace

TEST(TextCaret, TypingAndEditingKeysActAtTheCaretOfAField)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string text;
        std::size_t caret;
    } cases[] = {
        { "typed text goes in at the caret", { typed("ab"), key(Key::Left), typed("c") }, "acb", 2 },
        { "home then delete takes the first character", { typed("abc"), key(Key::Home), key(Key::Delete) }, "bc", 0 },
        { "backspace takes the character before the caret", { typed("abc"), key(Key::Left), key(Key::Backspace) }, "ac",
            1 },
        { "the caret stops at both ends",
            { typed("ab"), key(Key::Right), key(Key::End), key(Key::Left), key(Key::Left), key(Key::Left),
                key(Key::Backspace) },
            "ab", 0 },
        { "delete at the end does nothing", { typed("ab"), key(Key::Delete) }, "ab", 2 },
        { "characters, not bytes", { typed("农历"), key(Key::Left), typed("年") }, "农年历", 2 },
        { "up and down are the ends of one line", { typed("ab"), key(Key::Up), typed("x"), key(Key::Down), typed("y") },
            "xaby", 4 },
        // One line: a pasted line break of any kind is a space, as a tab is.
        { "a pasted line feed is a space", { pasted("C\nD") }, "C D", 3 },
        { "a pasted carriage return is a space", { pasted("C\rD") }, "C D", 3 },
        { "a pasted CR LF is one space", { pasted("C\r\nD\r\n\rE") }, "C D  E", 6 },
        { "a pasted tab is a space", { pasted("C\tD") }, "C D", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputStage stage;
        auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
        stage.window->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        run(c.steps);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
    }
}

TEST(TextCaret, ATapWhileEditingMovesTheCaretAndTheCaretIsDrawnThere)
{
    InputStage stage;
    auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
    field->setFont(Font::systemFont(20));
    stage.window->addSubview(field);
    field->setText("abcdef");
    stage.tap({ 300, 75 });
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(field->caretPosition(), 6u) << "the first tap starts editing at the end";
    double half = TextLayout::measure("abc", field->font()).width;
    stage.tap({ 10 + half, 75 });
    EXPECT_EQ(field->caretPosition(), 3u);
    EXPECT_NE(field->dump().find("caret=3"), std::string::npos) << field->dump();

    // The caret's blue bar stands where the third character ends.
    Image picture = field->snapshot(1);
    auto blue = [&](int x) {
        Color c = picture.pixel(x, 15);
        return c.b > 0.8 && c.r < 0.3;
    };
    int caretX = int(half);
    EXPECT_TRUE(blue(caretX) || blue(caretX + 1));
    EXPECT_FALSE(blue(int(TextLayout::measure("abcdef", field->font()).width) + 1));

    // Text set by code puts the caret at its end.
    field->setText("xy");
    EXPECT_EQ(field->caretPosition(), 2u);
}

TEST(TextCaret, ATextViewMovesByLinesHomeAndEnd)
{
    InputStage stage;
    auto view = std::make_shared<TextView>(Rect { 10, 60, 300, 200 });
    stage.window->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    run({ typed("first\nsecond line\nend") });
    EXPECT_EQ(view->caretPosition(), 21u);
    run({ key(Key::Up), key(Key::Home) });
    EXPECT_EQ(view->caretPosition(), 6u) << "the start of \"second line\"";
    run({ key(Key::End) });
    EXPECT_EQ(view->caretPosition(), 17u);
    run({ key(Key::Up) });
    EXPECT_EQ(view->caretPosition(), 5u) << "the first line is shorter: its end";
    run({ typed("!"), key(Key::Down), key(Key::Down) });
    EXPECT_EQ(view->text(), "first!\nsecond line\nend");
    EXPECT_EQ(view->caretPosition(), 22u) << "down from the last line goes to the end";
    run({ key(Key::Home), key(Key::Backspace) });
    EXPECT_EQ(view->text(), "first!\nsecond lineend");
}

TEST(DesktopKeys, EscapeTapsTheBackControlOfThePageOnTop)
{
    InputStage stage;
    int mainPressed = 0, pagePressed = 0;
    auto addButton = [&](View& parent, const char* name, const char* title, Rect frame, int& count) {
        auto button = std::make_shared<Button>(frame);
        button->setName(name);
        button->setTitle(title);
        button->addTarget(ControlEvent::TouchUpInside, Owner {}, [&count](Control&) { ++count; });
        parent.addSubview(button);
        return button;
    };
    // The main screen's own way back, and a page over it with its way back at the top.
    addButton(*stage.window, "PressBack", "", { 5, 20, 50, 30 }, mainPressed)->markAsWayBack();
    EXPECT_TRUE(Application::shared().pressKey(Key::Escape));
    EXPECT_EQ(mainPressed, 1);

    auto page = std::make_shared<View>(stage.window->bounds());
    page->setBackgroundColor(Color::white());
    stage.window->addSubview(page);
    addButton(*page, "share", "分享", { 250, 20, 60, 30 }, mainPressed);
    auto back = addButton(*page, "leftButton", "取消", { 10, 20, 60, 30 }, pagePressed);
    back->markAsWayBack();
    // Controls in front of it whose names or titles only sound like a way back: a direction's
    // radio, a pop-up's close that the page did not declare.
    int otherPressed = 0;
    addButton(*page, "backButton", "向后", { 100, 200, 80, 34 }, otherPressed);
    addButton(*page, "returnKey", "返回", { 100, 300, 80, 34 }, otherPressed);
    addButton(*page, "closeButton", "关闭", { 100, 400, 80, 34 }, otherPressed);
    EXPECT_EQ(stage.window->backControl(), back.get()) << "the declared one; the covered one is not reachable";
    EXPECT_TRUE(Application::shared().pressKey(Key::Escape));
    EXPECT_EQ(pagePressed, 1);
    EXPECT_EQ(mainPressed, 1);
    EXPECT_EQ(otherPressed, 0);

    // A disabled or hidden back control is not there; nothing else is tapped.
    back->setEnabled(false);
    EXPECT_FALSE(Application::shared().pressKey(Key::Escape));
    back->setEnabled(true);
    back->setHidden(true);
    EXPECT_EQ(stage.window->backControl(), nullptr);
    EXPECT_EQ(mainPressed, 1);

    back->setHidden(false);
    // An alert's window over the page takes the touches: the page's back is out of its reach.
    auto alert = std::make_shared<Window>(stage.window->bounds());
    alert->setWindowLevel(Window::levelAlert);
    alert->makeVisible();
    EXPECT_EQ(stage.window->backControl(), nullptr);
    alert->setHidden(true);
    EXPECT_EQ(stage.window->backControl(), back.get());

    // An editing field takes the editing keys first; Escape still goes to the page. (A back
    // control under the keyboard would be out of reach, as on the phone.)
    auto field = std::make_shared<TextField>(Rect { 10, 100, 300, 30 });
    page->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(stage.window->backControl(), back.get());
    run({ typed("ab"), key(Key::Home), key(Key::Escape) });
    EXPECT_EQ(field->caretPosition(), 0u);
    EXPECT_EQ(pagePressed, 2);
}

// A web page's history back (后退, named goBack) is no way out of the page: Escape presses the
// close button the page declares beside it. A sheet of choices in front takes Escape as its cancel
// button.
TEST(DesktopKeys, EscapeLeavesABrowserPageAndCancelsASheet)
{
    InputStage stage;
    int closed = 0, historyBack = 0;
    auto page = std::make_shared<View>(stage.window->bounds());
    stage.window->addSubview(page);
    auto addButton = [&](const char* name, const char* title, Rect frame, int& count) {
        auto button = std::make_shared<Button>(frame);
        button->setName(name);
        button->setTitle(title);
        button->addTarget(ControlEvent::TouchUpInside, Owner {}, [&count](Control&) { ++count; });
        page->addSubview(button);
        return button;
    };
    addButton("backBtn", "关闭", { 10, 500, 64, 30 }, closed)->markAsWayBack();
    addButton("goBack", "后退", { 90, 500, 64, 30 }, historyBack);
    EXPECT_TRUE(Application::shared().pressKey(Key::Escape));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(historyBack, 0);

    struct Answers : ActionSheetDelegate {
        std::vector<int> clicked;
        void clickedButtonAtIndex(ActionSheet&, int index) override { clicked.push_back(index); }
    };
    auto answers = std::make_shared<Answers>();
    auto sheet = std::make_shared<ActionSheet>("", answers, "取消", "", std::vector<qk::Text> { "单条删除" });
    sheet->showInView(*page);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(Application::shared().pressKey(Key::Escape));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(answers->clicked, std::vector<int> { sheet->cancelButtonIndex() });
    EXPECT_EQ(closed, 1) << "the page behind the sheet stays";

    // Without a cancel button the sheet stays, and still nothing behind it hears the key.
    auto bare = std::make_shared<ActionSheet>("", answers, "", "", std::vector<qk::Text> { "一" });
    bare->showInView(*page);
    EXPECT_TRUE(Application::shared().pressKey(Key::Escape));
    EXPECT_TRUE(bare->isVisible());
    EXPECT_EQ(closed, 1);
}

// A page without a back button is left by its right swipe, and Escape makes that swipe: also
// after a drag that another recogniser won (which leaves the swipe failed until the next touch).
TEST(DesktopKeys, EscapeMakesTheBackSwipeOfAPageWithoutABackButton)
{
    InputStage stage;
    auto below = std::make_shared<View>(stage.window->bounds());
    int belowLeft = 0, pageLeft = 0;
    auto belowSwipe = std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](GestureRecognizer&) { ++belowLeft; });
    belowSwipe->markAsWayBack();
    below->addGestureRecognizer(belowSwipe);
    stage.window->addSubview(below);
    auto page = std::make_shared<View>(stage.window->bounds());
    auto swipe = std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](GestureRecognizer&) { ++pageLeft; });
    swipe->markAsWayBack();
    page->addGestureRecognizer(swipe);
    auto chart = std::make_shared<ScrollView>(Rect { 0, 300, 320, 100 });
    chart->setContentSize({ 960, 100 });
    page->addSubview(chart);
    stage.window->addSubview(page);

    // A sideways drag on the chart scrolls it; the page stays.
    stage.window->sendTouch(TouchPhase::Began, { 200, 350 });
    for (int step = 1; step <= 4; ++step) {
        stage.clock.advance(0.05);
        stage.window->sendTouch(TouchPhase::Moved, { 200 - 30.0 * step, 350 });
    }
    stage.window->sendTouch(TouchPhase::Ended, { 80, 350 });
    stage.clock.advance(1);
    EXPECT_GT(chart->contentOffset().x, 0);
    EXPECT_EQ(pageLeft, 0);

    EXPECT_TRUE(Application::shared().pressKey(Key::Escape));
    EXPECT_EQ(pageLeft, 1) << "the page on top, not the one it covers";
    EXPECT_EQ(belowLeft, 0);

    // A back button the page declares is still what Escape taps.
    int backPressed = 0;
    auto back = std::make_shared<Button>(Rect { 5, 22, 50, 30 });
    back->setName("btnBack");
    back->addTarget(ControlEvent::TouchUpInside, {}, [&](Control&) { ++backPressed; });
    back->markAsWayBack();
    page->addSubview(back);
    EXPECT_TRUE(Application::shared().pressKey(Key::Escape));
    EXPECT_EQ(backPressed, 1);
    EXPECT_EQ(pageLeft, 1);
}

namespace {

// A view that counts the page keys it is offered.
class PageKeys : public View {
public:
    using View::View;
    bool keyDown(Key key) override
    {
        if (key != Key::PageUp && key != Key::PageDown)
            return false;
        turns += key == Key::PageDown ? 1 : -1;
        return true;
    }
    int turns = 0;
};

class Rows : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return 20; }
    void didSelectRow(PickerView&, int row, int) override { selected.push_back(row); }
    std::vector<int> selected;
};

} // namespace

TEST(DesktopKeys, PageKeysGoToTheFrontmostViewATapReaches)
{
    InputStage stage;
    auto grid = std::make_shared<PageKeys>(Rect { 0, 0, 320, 400 });
    stage.window->addSubview(grid);
    EXPECT_TRUE(Application::shared().pressKey(Key::PageDown));
    EXPECT_TRUE(Application::shared().pressKey(Key::PageDown));
    EXPECT_TRUE(Application::shared().pressKey(Key::PageUp));
    EXPECT_EQ(grid->turns, 1);
    EXPECT_FALSE(Application::shared().pressKey(Key::Left)) << "nobody takes it";

    // A page over the grid hides it from the keys.
    auto page = std::make_shared<View>(stage.window->bounds());
    stage.window->addSubview(page);
    EXPECT_FALSE(Application::shared().pressKey(Key::PageDown));
    EXPECT_EQ(grid->turns, 1);
}

TEST(MouseWheel, ScrollsTheViewUnderThePointerAndTurnsWheelsByRows)
{
    InputStage stage;
    auto list = std::make_shared<ScrollView>(Rect { 0, 0, 320, 300 });
    list->setContentSize({ 320, 1000 });
    stage.window->addSubview(list);
    auto inner = std::make_shared<View>(Rect { 20, 20, 100, 100 });
    list->addSubview(inner);
    auto sideways = std::make_shared<ScrollView>(Rect { 0, 300, 320, 100 });
    sideways->setPagingEnabled(true);
    sideways->setContentSize({ 960, 100 });
    stage.window->addSubview(sideways);

    // Over a subview of the list: the list scrolls, and stops at its end.
    EXPECT_TRUE(Application::shared().scrollWheel({ 50, 50 }, { 0, 3 * wheelStep }));
    stage.clock.advance(1);
    EXPECT_EQ(list->contentOffset().y, 120);
    Application::shared().scrollWheel({ 50, 50 }, { 0, 5000 });
    stage.clock.advance(1);
    EXPECT_EQ(list->contentOffset().y, 700);
    Application::shared().scrollWheel({ 50, 50 }, { 0, -wheelStep });
    stage.clock.advance(1);
    EXPECT_EQ(list->contentOffset().y, 660);

    // A horizontal pager does not take a vertical wheel; a sideways wheel turns one page.
    EXPECT_FALSE(Application::shared().scrollWheel({ 50, 350 }, { 0, wheelStep }));
    EXPECT_TRUE(Application::shared().scrollWheel({ 50, 350 }, { wheelStep, 0 }));
    stage.clock.advance(1);
    EXPECT_EQ(sideways->contentOffset().x, 320);
    EXPECT_FALSE(Application::shared().scrollWheel({ 50, 500 }, { 0, wheelStep })) << "nothing scrolls there";

    // A picker wheel turns one row a step and tells its delegate where it came to rest.
    auto picker = std::make_shared<PickerView>(Rect { 0, 400, 320, 160 });
    Rows rows;
    picker->setDataSource(&rows);
    picker->setDelegate(&rows);
    stage.window->addSubview(picker);
    picker->reloadAllComponents();
    Application::shared().scrollWheel({ 160, 480 }, { 0, wheelStep });
    stage.clock.advance(1);
    Application::shared().scrollWheel({ 160, 480 }, { 0, wheelStep });
    stage.clock.advance(1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(rows.selected, (std::vector<int> { 1, 2 }));
}

TEST(KeyboardKeys, TheKeysAreLabelledAndATapTypesThem)
{
    InputStage stage;
    auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
    stage.window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    auto tapKey = [&](const std::string& name) {
        View* key = stage.window->viewNamed("key-" + name);
        if (!key)
            return false;
        stage.tap(key->convertPointTo(key->bounds().center(), nullptr));
        return true;
    };
    for (const char* name : { "a", "shift", "b", "space", "numbers", "1", "letters", "c", "delete", "z" })
        ASSERT_TRUE(tapKey(name)) << name;
    EXPECT_EQ(field->text(), "aB 1z");
    EXPECT_NE(stage.window->viewNamed("key-q")->dump().find("\"q\""), std::string::npos) << "a labelled key";

    // A number pad has digits, a done key and no letters.
    auto pin = std::make_shared<TextField>(Rect { 10, 100, 300, 30 });
    pin->setKeyboardType(KeyboardType::NumberPad);
    stage.window->addSubview(pin);
    ASSERT_TRUE(pin->becomeFirstResponder());
    EXPECT_EQ(stage.window->viewNamed("key-a"), nullptr);
    ASSERT_TRUE(tapKey("7"));
    ASSERT_TRUE(tapKey("done"));
    EXPECT_EQ(pin->text(), "7");
    EXPECT_FALSE(pin->isEditing());
}
