#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/InputStage.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qk;

namespace {

struct Stage : qk::testing::InputStage {
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<std::string> notes;

    Stage()
    {
        for (const char* name : { Keyboard::willShowNotification, Keyboard::didShowNotification,
                 Keyboard::willHideNotification, Keyboard::didHideNotification })
            NotificationCenter::defaultCenter().addObserver(Owner(observer), name, [this](const Notification& n) {
                notes.push_back(n.name + " " + std::to_string(int(n.userInfo.get(Keyboard::heightKey).real()))
                    + " y=" + std::to_string(int(n.userInfo.get(Keyboard::frameEndKey).get("y").real())));
            });
        NotificationCenter::defaultCenter().addObserver(Owner(observer), TextField::textDidChangeNotification,
            [this](const Notification&) { notes.push_back("changed"); });
    }
    Point centreOf(View* view) { return view->convertPointTo(view->bounds().center(), nullptr); }
};

struct FieldLog : TextFieldDelegate {
    std::vector<std::string> calls;
    bool allowBegin = true;
    std::size_t maxLength = 100;

    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("begin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("end"); }
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& text) override
    {
        calls.push_back(
            "change " + std::to_string(range.location) + "," + std::to_string(range.length) + " \"" + text + "\"");
        return range.location + text.size() <= maxLength;
    }
    bool textFieldShouldReturn(TextField& field) override
    {
        calls.push_back("return");
        field.resignFirstResponder();
        return true;
    }
};

} // namespace

TEST(TextField, TakesTypedTextAndBringsTheKeyboardUpAndDown)
{
    Stage stage;
    auto title = std::make_shared<TextField>(Rect { 10, 80, 300, 30 });
    title->setPlaceholder("标题");
    title->setBorderStyle(TextBorderStyle::RoundedRect);
    FieldLog log;
    title->setDelegate(&log);
    stage.window->addSubview(title);

    Application::shared().typeText("不到这里"); // nobody is editing yet
    stage.tap(stage.centreOf(title.get()));
    ASSERT_TRUE(title->isEditing());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_NE(stage.window->viewNamed("keyboard"), nullptr);
    Application::shared().typeText("备忘");
    Application::shared().typeText("录");
    Application::shared().deleteBackward();
    EXPECT_EQ(title->text(), "备忘");
    stage.window->paint(1);

    Application::shared().typeText("\n"); // the return key: asked, never inserted
    stage.clock.advance(0);
    EXPECT_EQ(title->text(), "备忘");
    EXPECT_FALSE(title->isEditing());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(log.calls,
        (std::vector<std::string> {
            "begin", "change 0,0 \"备忘\"", "change 2,0 \"录\"", "change 2,1 \"\"", "return", "end" }));
    EXPECT_EQ(stage.notes,
        (std::vector<std::string> { "KeyboardWillShowNotification 216 y=352", "KeyboardDidShowNotification 216 y=352",
            "changed", "changed", "changed", "KeyboardWillHideNotification 216 y=568",
            "KeyboardDidHideNotification 216 y=568" }));
}

// A text longer than its field moves left while it is edited, so that the end being typed and
// the caret show; a tap then places the caret where the text shows, and Home brings its start
// back.
TEST(TextField, ALongTextScrollsToItsCaretWhileEdited)
{
    Stage stage;
    auto field = std::make_shared<TextField>(Rect { 10, 80, 120, 30 });
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    stage.window->addSubview(field);
    stage.tap(stage.centreOf(field.get()));
    ASSERT_TRUE(field->isEditing());
    const std::string text = "一二三四五六七八九十甲乙丙丁";
    Application::shared().typeText(text);
    const std::size_t length = utf8::length(text);
    ASSERT_EQ(field->caretPosition(), length);

    // Typed to its end: the last characters show at the right edge, and a tap near that edge
    // finds them.
    stage.window->paint(2);
    stage.tap(field->convertPointTo({ field->bounds().width() - 10, 15 }, nullptr));
    EXPECT_GE(field->caretPosition(), length - 1);
    // A tap near the left edge finds a character of the shown part, well after the start.
    stage.tap(field->convertPointTo({ 9, 15 }, nullptr));
    EXPECT_GE(field->caretPosition(), 4u);
    // Home: the start shows again, the left edge finds the first character.
    Application::shared().pressKey(Key::Home);
    EXPECT_EQ(field->caretPosition(), 0u);
    stage.clock.advance(1); // not a double tap, which would take a word
    stage.tap(field->convertPointTo({ 9, 15 }, nullptr));
    EXPECT_EQ(field->caretPosition(), 0u);
}

// A field in a page that the wheel scrolled away while it was edited: the caret keys (Ctrl with
// Home among them) bring it back into sight, with its caret.
TEST(TextField, TheCaretKeysBringTheFieldBackIntoThePage)
{
    Stage stage;
    auto page = std::make_shared<ScrollView>(Rect { 0, 0, 320, 480 });
    page->setContentSize({ 320, 3000 });
    stage.window->addSubview(page);
    auto field = std::make_shared<TextField>(Rect { 10, 10, 120, 30 });
    page->addSubview(field);
    stage.tap(stage.centreOf(field.get()));
    ASSERT_TRUE(field->isEditing());
    Application::shared().typeText("一二三四五六七八九十甲乙丙丁");
    for (Key key : { Key::TextStart, Key::Home, Key::Left }) {
        SCOPED_TRACE(int(key));
        Application::shared().pressKey(Key::End);
        Application::shared().scrollWheel({ 160, 240 }, { 0, 2000 });
        ASSERT_GT(page->contentOffset().y, 1000);
        Application::shared().pressKey(key);
        EXPECT_LE(page->contentOffset().y, field->frame().minY()) << "the field shows";
        if (key != Key::Left) {
            stage.clock.advance(1);
            stage.tap(field->convertPointTo({ 3, 15 }, nullptr));
            EXPECT_EQ(field->caretPosition(), 0u) << "its start shows";
        }
    }
}

TEST(TextField, RefusalsAndNumberPadsAndMovingBetweenFields)
{
    Stage stage;
    auto first = std::make_shared<TextField>(Rect { 10, 80, 300, 30 });
    auto second = std::make_shared<TextField>(Rect { 10, 120, 300, 30 });
    FieldLog firstLog, secondLog;
    first->setDelegate(&firstLog);
    second->setDelegate(&secondLog);
    second->setKeyboardType(KeyboardType::NumberPad);
    stage.window->addSubview(first);
    stage.window->addSubview(second);

    firstLog.allowBegin = false;
    stage.tap(stage.centreOf(first.get()));
    EXPECT_FALSE(first->isEditing());
    firstLog.allowBegin = true;
    firstLog.maxLength = 3;
    stage.tap(stage.centreOf(first.get()));
    Application::shared().typeText("abcd"); // refused as a whole: longer than the limit
    Application::shared().typeText("ab");
    EXPECT_EQ(first->text(), "ab");

    // From one field to the next the keyboard stays up: it shows again, never hides.
    stage.notes.clear();
    stage.tap(stage.centreOf(second.get()));
    stage.clock.advance(0);
    EXPECT_EQ(stage.notes,
        (std::vector<std::string> {
            "KeyboardWillShowNotification 216 y=352", "KeyboardDidShowNotification 216 y=352" }));
    Application::shared().typeText("12a");
    Application::shared().typeText("34");
    EXPECT_EQ(second->text(), "34");
    // The number pad's done key ends editing.
    Application::shared().typeText("\n");
    stage.clock.advance(0);
    EXPECT_FALSE(second->isEditing());
    EXPECT_FALSE(Keyboard::shared().isVisible());

    // The candidate bar of the Chinese input method makes the keyboard taller.
    stage.tap(stage.centreOf(first.get()));
    stage.notes.clear();
    Keyboard::shared().setShowsCandidateBar(true);
    EXPECT_EQ(stage.notes,
        (std::vector<std::string> {
            "KeyboardWillShowNotification 252 y=316", "KeyboardDidShowNotification 252 y=316" }));
    EXPECT_TRUE(endEditing(*stage.window));
    Keyboard::shared().setShowsCandidateBar(false);
}

TEST(TextField, ADecimalPadTypesSignedDecimalsFromItsKeysAndTheHost)
{
    Stage stage;
    auto amount = std::make_shared<TextField>(Rect { 10, 80, 300, 30 });
    amount->setKeyboardType(KeyboardType::DecimalPad);
    stage.window->addSubview(amount);
    stage.tap(stage.centreOf(amount.get()));
    for (const char* name : { "-", "1", ".", "5" }) {
        View* key = stage.window->viewNamed(std::string("key-") + name);
        ASSERT_NE(key, nullptr) << name;
        stage.tap(stage.centreOf(key));
    }
    EXPECT_EQ(amount->text(), "-1.5");
    // The host's keyboard types the same characters, and nothing else.
    Application::shared().typeText("0e");
    Application::shared().typeText("0");
    EXPECT_EQ(amount->text(), "-1.50");
    EXPECT_EQ(stage.window->viewNamed("key-a"), nullptr);
    View* done = stage.window->viewNamed("key-done");
    ASSERT_NE(done, nullptr);
    stage.tap(stage.centreOf(done));
    EXPECT_FALSE(amount->isEditing());
}

TEST(TextView, WrapsGrowsAndScrollsToTheEnd)
{
    Stage stage;
    struct Log : TextViewDelegate {
        int changes = 0;
        bool readOnly = false;
        bool textViewShouldBeginEditing(TextView&) override { return !readOnly; }
        void textViewDidChange(TextView&) override { ++changes; }
    } log;
    auto content = std::make_shared<TextView>(Rect { 10, 120, 300, 100 });
    content->setDelegate(&log);
    content->setFont(Font::systemFont(16));
    stage.window->addSubview(content);
    stage.tap(stage.centreOf(content.get()));
    ASSERT_TRUE(content->isFirstResponder());
    double oneLine = content->contentSize().height;
    for (int i = 0; i < 8; ++i)
        Application::shared().typeText("第" + std::to_string(i) + "行\n");
    EXPECT_EQ(content->text().substr(0, 8), "第0行\n");
    EXPECT_EQ(log.changes, 8);
    EXPECT_GT(content->contentSize().height, oneLine + 6 * Font::systemFont(16).lineHeight());
    EXPECT_EQ(content->contentOffset().y, content->maximumContentOffset().y);
    stage.window->paint(1);

    content->resignFirstResponder();
    log.readOnly = true;
    stage.tap(stage.centreOf(content.get()));
    EXPECT_FALSE(content->isFirstResponder());
    content->setEditable(false);
    log.readOnly = false;
    stage.tap(stage.centreOf(content.get()));
    EXPECT_FALSE(content->isFirstResponder());
}

// A text that gets shorter after the view scrolled with it takes the scrolling back: a text view
// that scrolls itself and one that its page fits to its text both end with no offset past their
// content and the caret in sight, after a change, an undo or a caret move.
TEST(TextView, FollowsItsTextBothWaysWithTheCaretInSight)
{
    // What a page does for a text view that does not scroll: it fits the view to its text.
    struct FittingPage : TextViewDelegate {
        ScrollView* page = nullptr;
        void textViewDidChange(TextView& text) override
        {
            Rect frame = text.frame();
            frame.size.height = text.contentSize().height;
            text.setFrame(frame);
            page->setContentSize({ 320, frame.maxY() + 20 });
        }
    };
    std::string rows;
    for (int i = 0; i < 40; ++i)
        rows += "row " + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::function<void(Application&)> change;
    } cases[] = {
        { "Ctrl+A, Backspace",
            [](Application& a) {
                a.selectAll();
                a.deleteBackward();
            } },
        { "a run of Backspace",
            [](Application& a) {
                for (int i = 0; i < 70; ++i)
                    a.deleteBackward();
            } },
        { "Backspace held", [](Application& a) { a.repeatBackspace(70); } },
        { "undo of the paste", [](Application& a) { a.undo(); } },
        { "Up to the first line",
            [](Application& a) {
                for (int i = 0; i < 45; ++i)
                    a.pressKey(Key::Up);
            } },
    };
    for (bool scrollsItself : { true, false }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scrollsItself ? ", scrolls itself" : ", in a page"));
            FittingPage fitting; // outlives the stage, whose end stops the editing
            Stage stage;
            auto page = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
            page->setContentSize({ 320, 420 });
            stage.window->addSubview(page);
            fitting.page = page.get();
            auto text = std::make_shared<TextView>(Rect { 10, 100, 300, 200 });
            text->setFont(Font::systemFont(16));
            text->setScrollEnabled(scrollsItself);
            if (!scrollsItself)
                text->setDelegate(&fitting);
            page->addSubview(text);
            ScrollView& scrolled = scrollsItself ? static_cast<ScrollView&>(*text) : *page;
            ASSERT_TRUE(text->becomeFirstResponder());
            Application::shared().paste(rows);
            ASSERT_GT(scrolled.contentOffset().y, 300) << "it scrolled with the text";

            c.change(Application::shared());
            EXPECT_LE(scrolled.contentOffset().y, scrolled.maximumContentOffset().y);
            if (!scrollsItself) {
                EXPECT_EQ(text->frame().height(), text->contentSize().height);
            }
            Rect caret = text->convertRectTo(text->caretRect(), &scrolled);
            Rect shown = scrolled.bounds();
            EXPECT_GE(caret.minY(), shown.minY()) << "caret " << caret.minY() << " over " << shown.minY();
            EXPECT_LE(caret.maxY(), shown.maxY()) << "caret " << caret.maxY() << " under " << shown.maxY();
        }
    }
}

// Typing into a long text lays out again the paragraph the key changed, not the whole text, and
// leaves the text as tall as one layout of all of it.
TEST(TextView, AKeyLaysOutOnlyTheParagraphItChanges)
{
    Stage stage;
    const Font font = Font::systemFont(16);
    auto content = std::make_shared<TextView>(Rect { 10, 120, 300, 200 });
    content->setFont(font);
    stage.window->addSubview(content);
    constexpr std::size_t kParagraph = 200;
    std::string paragraph;
    for (std::size_t i = 0; i < kParagraph / 10; ++i)
        paragraph += "今天和家人去公园散步";
    std::string text = paragraph;
    for (int i = 1; i < 50; ++i)
        text += "\n" + paragraph;
    content->setText(userText(text));
    ASSERT_TRUE(content->becomeFirstResponder());
    auto wholeHeight = [&] {
        return TextLayout::measure(userText(content->text()), font, 300 - 2 * TextView::textInset, LineBreak::WordWrap)
            .height;
    };
    EXPECT_EQ(content->contentSize().height, wholeHeight() + 2 * TextView::textInset);

    struct Key {
        const char* name;
        std::function<void()> press;
    };
    const Key keys[] = {
        { "a character at the end", [] { Application::shared().typeText("字"); } },
        { "a backspace", [] { Application::shared().pressKey(qk::Key::Backspace); } },
        { "a paragraph split in the middle",
            [&] {
                content->setCaretPosition(25 * (kParagraph + 1) + 7);
                Application::shared().typeText("\n");
            } },
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        std::size_t before = TextLayout::charactersLaidOut();
        key.press();
        stage.window->paint(2);
        EXPECT_LE(TextLayout::charactersLaidOut() - before, 2 * (kParagraph + 1));
        EXPECT_EQ(content->textHeight(), wholeHeight());
        EXPECT_EQ(content->contentSize().height, wholeHeight() + 2 * TextView::textInset);
    }
    EXPECT_EQ(utf8::length(content->text()), 50 * (kParagraph + 1));
}

namespace {

struct AlertLog : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> calls;
    void clickedButtonAtIndex(AlertView& alert, int index) override
    {
        calls.push_back("alert " + std::to_string(alert.tag()) + " clicked " + std::to_string(index));
    }
    void didDismissWithButtonIndex(AlertView& alert, int index) override
    {
        calls.push_back("alert " + std::to_string(alert.tag()) + " gone " + std::to_string(index));
    }
    void clickedButtonAtIndex(ActionSheet& sheet, int index) override
    {
        calls.push_back("sheet " + std::to_string(sheet.tag()) + " clicked " + std::to_string(index));
    }
};

} // namespace

TEST(AlertView, AButtonReachesTheDelegateWithItsIndex)
{
    struct Case {
        std::vector<Text> others;
        const char* tapped;
        int index;
    } cases[] = {
        { { "查看" }, "查看", 1 }, // the in-app alarm: close (0) and detail (1)
        { { "查看" }, "关闭", 0 },
        { { "一", "二", "三" }, "三", 3 },
    };
    for (auto& c : cases) {
        Stage stage;
        auto log = std::make_shared<AlertLog>();
        auto alert = std::make_shared<AlertView>("提醒", "开会", log, "关闭", c.others);
        alert->setTag(7);
        alert->show();
        std::weak_ptr<AlertView> weak = alert;
        alert.reset(); // the window keeps it while it shows
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
        stage.clock.advance(1);
        stage.window->paint(1);
        View* button = stage.window->viewNamed(c.tapped);
        ASSERT_NE(button, nullptr);
        stage.tap(stage.centreOf(button));
        EXPECT_EQ(log->calls,
            (std::vector<std::string> {
                "alert 7 clicked " + std::to_string(c.index), "alert 7 gone " + std::to_string(c.index) }));
        EXPECT_TRUE(AlertView::visibleAlerts().empty());
        EXPECT_TRUE(weak.expired());
    }

    // Dismissed by code: no click, only the dismissal.
    Stage stage;
    auto log = std::make_shared<AlertLog>();
    auto alert = std::make_shared<AlertView>("", "已添加", log, "确定");
    alert->show();
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    alert->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(log->calls, (std::vector<std::string> { "alert 0 gone 0" }));
    EXPECT_FALSE(alert->isVisible());
}

// The page that answers an alert or a sheet may go while it still shows (a timer pops the page,
// the user backs out under it): a tap then calls nobody.
TEST(AlertView, ADelegateGoneWhileItShowsHearsNothing)
{
    Stage stage;
    auto log = std::make_shared<AlertLog>();
    std::weak_ptr<AlertLog> gone = log;
    auto alert = std::make_shared<AlertView>("提醒", "开会", log, "关闭", std::vector<qk::Text> { "查看" });
    alert->show();
    auto sheet = std::make_shared<ActionSheet>("", log, "取消", "", std::vector<qk::Text> { "删除单条" });
    sheet->showInView(*stage.window);
    log.reset();
    ASSERT_TRUE(gone.expired());
    stage.clock.advance(1);
    stage.window->paint(1);
    stage.tap(stage.centreOf(stage.window->viewNamed("查看"))); // the alert lies over the sheet
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->delegate(), nullptr);
    stage.tap(stage.centreOf(stage.window->viewNamed("删除单条")));
    EXPECT_FALSE(sheet->isVisible());
}

TEST(AlertView, StaysInFrontOfViewsAddedOrRaisedWhileItShows)
{
    Stage stage;
    auto alert = std::make_shared<AlertView>("Can't record", "No audio input hardware is available", nullptr, "OK");
    alert->show();
    // A page presented after the alert, and one brought to the front, go below it.
    auto page = std::make_shared<View>(stage.window->bounds());
    stage.window->addSubview(page);
    EXPECT_EQ(stage.window->subviews().back().get(), alert.get());
    stage.window->bringSubviewToFront(page.get());
    EXPECT_EQ(stage.window->subviews().back().get(), alert.get());
    // A second alert goes over the first.
    auto second = std::make_shared<AlertView>("二", "", nullptr, "OK");
    second->show();
    EXPECT_EQ(stage.window->subviews().back().get(), second.get());
    EXPECT_EQ(stage.window->subviews()[stage.window->subviews().size() - 2].get(), alert.get());
    second->dismissWithClickedButtonIndex(0, Animated::No);
    alert->dismissWithClickedButtonIndex(0, Animated::No);
}

TEST(ActionSheet, NumbersDestructiveOthersAndCancel)
{
    Stage stage;
    auto log = std::make_shared<AlertLog>();
    auto sheet
        = std::make_shared<ActionSheet>("", log, "取消", "", std::vector<Text> { "删除单条", "删除连续", "删除全部" });
    sheet->setTag(3);
    EXPECT_EQ(sheet->destructiveButtonIndex(), -1);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->showInView(*stage.window);
    stage.tap(stage.centreOf(stage.window->viewNamed("删除单条")));
    stage.window->paint(1);

    auto confirm = std::make_shared<ActionSheet>("是否删除标识？", log, "取消", "确定");
    EXPECT_EQ(confirm->destructiveButtonIndex(), 0);
    EXPECT_EQ(confirm->cancelButtonIndex(), 1);
    confirm->showInView(*stage.window);
    stage.tap(stage.centreOf(stage.window->viewNamed("取消")));
    EXPECT_EQ(log->calls, (std::vector<std::string> { "sheet 3 clicked 0", "sheet 0 clicked 1" }));
    EXPECT_FALSE(confirm->isVisible());
}
