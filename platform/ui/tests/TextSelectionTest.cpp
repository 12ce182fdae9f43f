// The mouse and the editing commands over a text field and a text view alike: a click places the
// caret where it lands, a drag selects, a double click takes a word, Shift stretches the
// selection, typing replaces it, and the selection is drawn from the layout the text is drawn with.
#include "InputStage.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <string>

using namespace qk;
using qk::testing::InputStage;

namespace {

enum class Kind { Field, View };

// A text input on the stage, with where its characters stand on the screen.
struct Input {
    std::shared_ptr<View> view;
    const TextDocument* shown = nullptr;
    Point origin; // the screen point of the text's first line, top-left
    double middle = 0; // half a line down from there
    Font font = Font::systemFont(20);

    Input(InputStage& stage, Kind kind, const std::string& text)
    {
        if (kind == Kind::Field) {
            auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
            field->setFont(font);
            field->setText(text);
            shown = &field->document();
            view = field;
            origin = { 10, 75 - font.lineHeight() / 2 };
        } else {
            auto textView = std::make_shared<TextView>(Rect { 10, 60, 300, 200 });
            textView->setFont(font);
            textView->setText(userText(text));
            shown = &textView->document();
            view = textView;
            origin = { 10 + TextView::textInset, 60 + TextView::textInset };
        }
        middle = origin.y + font.lineHeight() / 2;
        stage.window->addSubview(view);
    }
    // A little after the boundary before the character at `index` of the first line.
    Point at(std::size_t index) const
    {
        std::string before = utf8::substring(shown->text(), 0, index);
        return { origin.x + TextLayout::measure(userText(before), font).width + 1, middle };
    }
    const TextDocument& document() const { return *shown; }
};

const char* nameOf(Kind kind)
{
    return kind == Kind::Field ? "field" : "text view";
}

} // namespace

TEST(TextSelection, TheMouseAndTheKeysSelectInFieldsAndTextViewsAlike)
{
    for (Kind kind : { Kind::Field, Kind::View }) {
        SCOPED_TRACE(nameOf(kind));
        InputStage stage;
        Input input(stage, kind, "hello world");

        // The first click starts editing where it lands, not at the end.
        stage.tap(input.at(3));
        ASSERT_TRUE(input.view->isFirstResponder());
        EXPECT_EQ(input.document().caret(), 3u);

        // A drag selects from the press to the pointer.
        stage.clock.advance(1);
        stage.window->sendTouch(TouchPhase::Began, input.at(6));
        stage.window->sendTouch(TouchPhase::Moved, input.at(9));
        stage.window->sendTouch(TouchPhase::Moved, input.at(11));
        stage.window->sendTouch(TouchPhase::Ended, input.at(11));
        EXPECT_EQ(input.document().selection(), (TextRange { 6, 5 }));
        EXPECT_EQ(Application::shared().copy(), "world");
        EXPECT_NE(input.view->dump().find("selection=6+5"), std::string::npos) << input.view->dump();

        // Typing takes the selection's place.
        Application::shared().typeText("there");
        EXPECT_EQ(input.document().text(), "hello there");
        EXPECT_EQ(input.document().caret(), 11u);

        // A double click takes the word under it; Shift and the arrows stretch the selection.
        stage.clock.advance(1);
        stage.tap(input.at(2));
        stage.tap(input.at(2));
        EXPECT_EQ(input.document().selection(), (TextRange { 0, 5 }));
        EXPECT_TRUE(Application::shared().extendSelection(Key::Right));
        EXPECT_TRUE(Application::shared().extendSelection(Key::Right));
        EXPECT_EQ(Application::shared().copy(), "hello t");
        EXPECT_TRUE(Application::shared().extendSelection(Key::Home));
        EXPECT_EQ(input.document().selection(), (TextRange { 0, 0 })) << "home from the anchor at the start";
        EXPECT_TRUE(Application::shared().extendSelection(Key::End));
        EXPECT_EQ(Application::shared().copy(), "hello there");

        // Select all, cut, and paste back twice over a selection.
        Application::shared().selectAll();
        EXPECT_EQ(Application::shared().cut(), "hello there");
        EXPECT_EQ(input.document().text(), "");
        EXPECT_EQ(Application::shared().cut(), "") << "nothing selected, nothing cut";
        Application::shared().paste("ab");
        Application::shared().pressKey(Key::Left);
        Application::shared().extendSelection(Key::Left);
        Application::shared().paste("xy");
        EXPECT_EQ(input.document().text(), "xyb");

        // The middle button pastes where it clicks, also into an input not being edited.
        input.view->resignFirstResponder();
        EXPECT_TRUE(Application::shared().pasteAt(input.at(1), "-"));
        EXPECT_EQ(input.document().text(), "x-yb");
        EXPECT_TRUE(input.view->isFirstResponder());
        EXPECT_FALSE(Application::shared().pasteAt({ 160, 500 }, "-")) << "no input there";
    }
}

// A drag along a field that is not being edited starts editing and selects what it passed over;
// one across the field (the page's scrolling, in a form) leaves it alone.
TEST(TextSelection, ADragAlongAFieldStartsEditingWithASelection)
{
    InputStage stage;
    Input input(stage, Kind::Field, "hello world");
    Point from = input.at(6);
    stage.window->sendTouch(TouchPhase::Began, from);
    stage.window->sendTouch(TouchPhase::Moved, from + Point { 2, 12 });
    stage.window->sendTouch(TouchPhase::Cancelled, from + Point { 2, 12 });
    EXPECT_FALSE(input.view->isFirstResponder());
    stage.clock.advance(1);
    stage.window->sendTouch(TouchPhase::Began, from);
    stage.window->sendTouch(TouchPhase::Moved, input.at(9));
    stage.window->sendTouch(TouchPhase::Moved, input.at(11));
    stage.window->sendTouch(TouchPhase::Ended, input.at(11));
    EXPECT_TRUE(input.view->isFirstResponder());
    EXPECT_EQ(Application::shared().copy(), "world");
}

// The field asks its delegate about the range a selection covers, and a refusal keeps the text
// and the selection.
TEST(TextSelection, TheDelegateIsAskedAboutTheSelectedRange)
{
    struct Refuser : TextFieldDelegate {
        std::vector<std::string> asked;
        bool shouldChangeCharactersInRange(TextField&, TextRange range, const std::string& text) override
        {
            asked.push_back(std::to_string(range.location) + "," + std::to_string(range.length) + " " + text);
            return text != "!";
        }
    } delegate;
    InputStage stage;
    auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
    field->setDelegate(&delegate);
    stage.window->addSubview(field);
    field->setText("abcdef");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setCaretPosition(1);
    Application::shared().extendSelection(Key::Right);
    Application::shared().extendSelection(Key::Right);
    Application::shared().typeText("!");
    EXPECT_EQ(field->text(), "abcdef");
    EXPECT_EQ(field->selectedText(), "bc");
    Application::shared().deleteBackward();
    EXPECT_EQ(field->text(), "adef");
    EXPECT_EQ(delegate.asked, (std::vector<std::string> { "1,2 !", "1,2 " }));
    field->setDelegate(nullptr);
}

// The selection is painted behind its characters, and no caret shows with it; a long field text
// that is scrolled while edited is hit where it is drawn.
TEST(TextSelection, TheSelectionIsDrawnWhereTheTextIs)
{
    InputStage stage;
    Input input(stage, Kind::Field, "abcdefgh");
    auto* field = static_cast<TextField*>(input.view.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setCaretPosition(2);
    for (int i = 0; i < 3; ++i)
        Application::shared().extendSelection(Key::Right);
    Image picture = field->snapshot(1);
    // Whether the light blue of a selection shows between the columns `from` and `to`.
    auto tinted = [&](double from, double to) {
        for (int x = std::max(0, int(from)); x < std::min(picture.pixelWidth(), int(to)); ++x)
            for (int y = 0; y < picture.pixelHeight(); ++y) {
                Color c = picture.pixel(x, y);
                if (c.b > 0.9 && c.r > 0.6 && c.r < 0.8)
                    return true;
            }
        return false;
    };
    double start = input.at(2).x - 11, end = input.at(5).x - 11;
    EXPECT_TRUE(tinted(start + 1, end - 1));
    EXPECT_FALSE(tinted(0, start - 1));
    EXPECT_FALSE(tinted(end + 1, picture.pixelWidth()));
    auto blue = [&](int x) {
        Color c = picture.pixel(x, 15);
        return c.b > 0.8 && c.r < 0.3;
    };
    for (int x = 0; x < picture.pixelWidth(); ++x)
        ASSERT_FALSE(blue(x)) << "a caret at " << x;
}

TEST(TextSelection, ALongFieldTextIsHitWhereItIsDrawnWhileScrolled)
{
    InputStage stage;
    auto field = std::make_shared<TextField>(Rect { 10, 60, 120, 30 });
    stage.window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    Application::shared().typeText("一二三四五六七八九十甲乙丙丁");
    // Scrolled to the end: a drag over the right half selects what shows there.
    stage.window->sendTouch(TouchPhase::Began, { 130 - 3, 75 });
    stage.window->sendTouch(TouchPhase::Moved, { 70, 75 });
    stage.window->sendTouch(TouchPhase::Ended, { 70, 75 });
    std::string selected = field->selectedText();
    EXPECT_GE(utf8::length(selected), 3u);
    EXPECT_TRUE(hasSuffix(selected, "丙丁")) << selected;
    // The selection's start still shows: the text did not move under the pointer.
    std::size_t start = field->document().selection().location;
    stage.clock.advance(1);
    stage.window->sendTouch(TouchPhase::Began, { 70, 75 });
    stage.window->sendTouch(TouchPhase::Ended, { 70, 75 });
    EXPECT_EQ(field->caretPosition(), start);
}

// While a text view is edited a drag selects instead of scrolling; before it is, the finger
// scrolls it as it always did, and the wheel scrolls it either way.
TEST(TextSelection, ATextViewSelectsByDragOnlyWhileEdited)
{
    InputStage stage;
    auto view = std::make_shared<TextView>(Rect { 10, 60, 300, 100 });
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\n";
    view->setText(userText(text));
    stage.window->addSubview(view);
    ASSERT_GT(view->contentSize().height, 300);

    auto drag = [&](Point from, Point to) {
        stage.window->sendTouch(TouchPhase::Began, from);
        for (int i = 1; i <= 5; ++i)
            stage.window->sendTouch(
                TouchPhase::Moved, from + Point { (to.x - from.x) * i / 5, (to.y - from.y) * i / 5 });
        stage.window->sendTouch(TouchPhase::Ended, to);
        stage.clock.advance(2);
    };
    drag({ 100, 150 }, { 100, 80 });
    EXPECT_GT(view->contentOffset().y, 0) << "not edited: the drag scrolls";
    EXPECT_FALSE(view->isFirstResponder());

    view->setContentOffset({ 0, 0 });
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setContentOffset({ 0, 0 });
    drag({ 14, 75 }, { 100, 130 });
    EXPECT_EQ(view->contentOffset().y, 0) << "edited: the drag selects";
    EXPECT_TRUE(hasPrefix(view->selectedText(), "line 0\nline 1\n")) << view->selectedText();
    EXPECT_TRUE(Application::shared().scrollWheel({ 100, 100 }, { 0, 20 }));
    EXPECT_GT(view->contentOffset().y, 0);
}

// Undo and redo in a field and a text view alike: each takes back or makes again one step of the
// editing (a run of typing, a run of deletes, a paste over a selection, a cut) with the caret and
// the selection the text had, and the history lasts while the input is edited.
TEST(TextSelection, UndoAndRedoInFieldsAndTextViewsAlike)
{
    for (Kind kind : { Kind::Field, Kind::View }) {
        SCOPED_TRACE(nameOf(kind));
        InputStage stage;
        Input input(stage, kind, "hello world");
        ASSERT_TRUE(input.view->becomeFirstResponder());
        Application& application = Application::shared();
        auto expect = [&](const std::string& text, std::size_t caret, std::size_t anchor) {
            EXPECT_EQ(input.document().text(), text);
            EXPECT_EQ(input.document().caret(), caret);
            EXPECT_EQ(input.document().anchor(), anchor);
        };

        application.typeText("!");
        application.typeText("?");
        application.deleteBackward();
        application.pressKey(Key::Left);
        for (int i = 0; i < 5; ++i)
            application.extendSelection(Key::Left);
        application.paste("there");
        application.selectAll();
        EXPECT_EQ(application.cut(), "hello there!");
        expect("", 0, 0);

        application.undo();
        expect("hello there!", 12, 0);
        application.undo();
        expect("hello world!", 6, 11);
        application.undo();
        expect("hello world!?", 13, 13);
        application.undo();
        expect("hello world", 11, 11);
        application.undo();
        expect("hello world", 11, 11);

        application.redo();
        application.redo();
        expect("hello world!", 12, 12);
        application.redo();
        expect("hello there!", 11, 11);
        application.typeText("x");
        application.redo();
        expect("hello therex!", 12, 12);

        // Editing ends: what was done there can no longer be taken back.
        input.view->resignFirstResponder();
        ASSERT_TRUE(input.view->becomeFirstResponder());
        application.undo();
        expect("hello therex!", 13, 13);
    }
}

// An undo or a redo is a change like any other to the delegate: it is asked about it, and a field
// that holds at most a few characters is not pushed past them by bringing back a longer text.
TEST(TextSelection, UndoAndRedoAskTheDelegate)
{
    struct Limit : TextFieldDelegate {
        std::size_t most = 5;
        std::vector<std::string> asked;
        bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& text) override
        {
            asked.push_back(std::to_string(range.location) + "," + std::to_string(range.length) + " " + text);
            return utf8::length(field.text()) - range.length + utf8::length(text) <= most;
        }
    } delegate;
    InputStage stage;
    auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
    stage.window->addSubview(field);
    field->setText("1234567"); // set by code, longer than the user may type
    field->setDelegate(&delegate);
    ASSERT_TRUE(field->becomeFirstResponder());
    Application::shared().selectAll();
    Application::shared().typeText("8");
    EXPECT_EQ(field->text(), "8");

    Application::shared().undo();
    EXPECT_EQ(field->text(), "8") << "the text it brings back is too long";
    EXPECT_EQ(field->caretPosition(), 1u);
    delegate.most = 10;
    Application::shared().undo();
    EXPECT_EQ(field->text(), "1234567");
    EXPECT_EQ(field->selectedText(), "1234567");
    delegate.most = 0;
    Application::shared().redo();
    EXPECT_EQ(field->text(), "1234567");
    EXPECT_EQ(delegate.asked, (std::vector<std::string> { "0,7 8", "0,1 1234567", "0,1 1234567", "0,7 8" }));
    field->setDelegate(nullptr);
}
