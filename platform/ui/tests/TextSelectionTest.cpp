// The mouse and the editing commands over a text field and a text view alike: a click places the
// caret where it lands, a drag selects, a double click takes a word, Shift stretches the
// selection, typing replaces it, and the selection is drawn from the layout the text is drawn with.
#include "InputStage.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
        stage.tap(input.at(3), TouchSource::Mouse);
        ASSERT_TRUE(input.view->isFirstResponder());
        EXPECT_EQ(input.document().caret(), 3u);

        // A drag selects from the press to the pointer.
        stage.clock.advance(1);
        stage.window->sendTouch(TouchPhase::Began, input.at(6), TouchSource::Mouse);
        stage.window->sendTouch(TouchPhase::Moved, input.at(9), TouchSource::Mouse);
        stage.window->sendTouch(TouchPhase::Moved, input.at(11), TouchSource::Mouse);
        stage.window->sendTouch(TouchPhase::Ended, input.at(11), TouchSource::Mouse);
        EXPECT_EQ(input.document().selection(), (TextRange { 6, 5 }));
        EXPECT_EQ(Application::shared().copy(), "world");
        EXPECT_NE(input.view->dump().find("selection=6+5"), std::string::npos) << input.view->dump();

        // Typing takes the selection's place.
        Application::shared().typeText("there");
        EXPECT_EQ(input.document().text(), "hello there");
        EXPECT_EQ(input.document().caret(), 11u);

        // A double click takes the word under it; Shift and the arrows stretch the selection.
        stage.clock.advance(1);
        stage.tap(input.at(2), TouchSource::Mouse);
        stage.tap(input.at(2), TouchSource::Mouse);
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
    stage.window->sendTouch(TouchPhase::Began, from, TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Moved, from + Point { 2, 12 }, TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Cancelled, from + Point { 2, 12 }, TouchSource::Mouse);
    EXPECT_FALSE(input.view->isFirstResponder());
    stage.clock.advance(1);
    stage.window->sendTouch(TouchPhase::Began, from, TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Moved, input.at(9), TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Moved, input.at(11), TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Ended, input.at(11), TouchSource::Mouse);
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
    stage.window->sendTouch(TouchPhase::Began, { 130 - 3, 75 }, TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Moved, { 70, 75 }, TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Ended, { 70, 75 }, TouchSource::Mouse);
    std::string selected = field->selectedText();
    EXPECT_GE(utf8::length(selected), 3u);
    EXPECT_TRUE(hasSuffix(selected, "丙丁")) << selected;
    // The selection's start still shows: the text did not move under the pointer.
    std::size_t start = field->document().selection().location;
    stage.clock.advance(1);
    stage.window->sendTouch(TouchPhase::Began, { 70, 75 }, TouchSource::Mouse);
    stage.window->sendTouch(TouchPhase::Ended, { 70, 75 }, TouchSource::Mouse);
    EXPECT_EQ(field->caretPosition(), start);
}

// One drag does one thing, and the touch says which: a finger's drag scrolls the text (or, where
// the text does not scroll, the page around it, or swipes the page) and leaves the caret and the
// selection where they were; the mouse's drag over an input being edited selects and nothing
// around it scrolls or swipes. A text not being edited scrolls under either.
TEST(TextSelection, ADragScrollsOrSelectsAsItsTouchSays)
{
    enum class Input { LongText, ShortText, Field };
    enum class Way { Up, Right };
    struct Case {
        Input input;
        TouchSource source;
        bool editing;
        Way way;
        bool selects, textScrolls, pageScrolls, swipes;
    } cases[] = {
        { Input::LongText, TouchSource::Finger, true, Way::Up, false, true, false, false },
        { Input::LongText, TouchSource::Finger, false, Way::Up, false, true, false, false },
        { Input::LongText, TouchSource::Mouse, true, Way::Up, true, false, false, false },
        { Input::LongText, TouchSource::Mouse, false, Way::Up, false, true, false, false },
        { Input::ShortText, TouchSource::Finger, true, Way::Up, false, false, true, false },
        { Input::ShortText, TouchSource::Mouse, true, Way::Up, true, false, false, false },
        { Input::ShortText, TouchSource::Finger, true, Way::Right, false, false, false, true },
        { Input::ShortText, TouchSource::Mouse, true, Way::Right, true, false, false, false },
        { Input::Field, TouchSource::Finger, true, Way::Up, false, false, true, false },
        { Input::Field, TouchSource::Finger, true, Way::Right, false, false, false, true },
        { Input::Field, TouchSource::Mouse, true, Way::Up, true, false, false, false },
        { Input::Field, TouchSource::Mouse, false, Way::Right, true, false, false, false },
        { Input::Field, TouchSource::Mouse, false, Way::Up, false, false, true, false },
    };
    const char* inputNames[] = { "long text", "short text", "field" };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(inputNames[int(c.input)]) + (c.source == TouchSource::Mouse ? ", mouse" : ", finger")
            + (c.editing ? ", editing" : "") + (c.way == Way::Up ? ", up" : ", right"));
        InputStage stage;
        // A form that scrolls and swipes back, holding a text that scrolls, one that does not, and a field.
        auto page = std::make_shared<ScrollView>(Rect { 0, 0, 320, 568 });
        page->setContentSize({ 320, 1500 });
        int swiped = 0;
        auto swipe = std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](GestureRecognizer&) { ++swiped; });
        page->addGestureRecognizer(swipe);
        stage.window->addSubview(page);
        std::string lines;
        for (int i = 0; i < 30; ++i)
            lines += "line " + std::to_string(i) + "\n";
        auto longText = std::make_shared<TextView>(Rect { 10, 110, 300, 100 });
        longText->setText(userText(lines));
        auto shortText = std::make_shared<TextView>(Rect { 10, 230, 300, 100 });
        shortText->setText(userText("hello world\nsecond line"));
        // Above where the on-screen keyboard comes up.
        auto field = std::make_shared<TextField>(Rect { 10, 40, 300, 30 });
        field->setText("hello world");
        for (const auto& view : std::initializer_list<std::shared_ptr<View>> { longText, shortText, field })
            page->addSubview(view);
        ASSERT_GT(longText->contentSize().height, 300);
        ASSERT_LE(shortText->contentSize().height, 100);

        View* input = c.input == Input::LongText ? static_cast<View*>(longText.get())
            : c.input == Input::ShortText        ? static_cast<View*>(shortText.get())
                                                 : field.get();
        const TextDocument& document = c.input == Input::LongText ? longText->document()
            : c.input == Input::ShortText                         ? shortText->document()
                                                                  : field->document();
        if (c.editing) {
            ASSERT_TRUE(input->becomeFirstResponder());
            if (c.input == Input::Field)
                field->setCaretPosition(3);
            else
                static_cast<TextView*>(input)->setCaretPosition(3);
        }
        page->setContentOffset({ 0, 0 });
        longText->setContentOffset({ 0, 0 });
        stage.clock.advance(1);

        Point from = input->convertPointTo({ 40, input->bounds().height() / 2 + 10 }, nullptr);
        Point to = c.way == Way::Up ? from + Point { 20, -60 } : from + Point { 80, 0 };
        stage.drag(from, to, c.source, 10);
        stage.clock.advance(2);

        EXPECT_EQ(document.hasSelection(), c.selects)
            << document.selection().location << "+" << document.selection().length;
        if (!c.selects && c.editing) {
            EXPECT_EQ(document.caret(), 3u) << "the caret stays where it was";
        }
        EXPECT_EQ(input->isFirstResponder(), c.editing || c.selects);
        EXPECT_EQ(longText->contentOffset().y > 0, c.textScrolls);
        EXPECT_EQ(page->contentOffset().y > 0, c.pageScrolls);
        EXPECT_EQ(swiped > 0, c.swipes);
        if (c.input == Input::LongText && c.editing) {
            // The wheel scrolls a text being edited all the same.
            double before = longText->contentOffset().y;
            EXPECT_TRUE(Application::shared().scrollWheel(from, { 0, 20 }));
            EXPECT_GT(longText->contentOffset().y, before);
        }
    }
}

// A finger's tap places the caret where it lands, and its double tap takes a word; the press alone
// moves nothing, so a press that becomes a drag leaves the caret where it was.
TEST(TextSelection, AFingersTapPlacesTheCaretOnItsRelease)
{
    for (Kind kind : { Kind::Field, Kind::View }) {
        SCOPED_TRACE(nameOf(kind));
        InputStage stage;
        Input input(stage, kind, "hello world");
        stage.tap(input.at(3));
        ASSERT_TRUE(input.view->isFirstResponder());
        EXPECT_EQ(input.document().caret(), 3u) << "the first tap starts editing where it lands";
        stage.clock.advance(1);
        stage.window->sendTouch(TouchPhase::Began, input.at(8));
        EXPECT_EQ(input.document().caret(), 3u) << "pressed, not yet tapped";
        stage.window->sendTouch(TouchPhase::Ended, input.at(8));
        EXPECT_EQ(input.document().caret(), 8u);
        stage.clock.advance(1);
        stage.tap(input.at(2));
        EXPECT_EQ(input.document().caret(), 2u);
        stage.tap(input.at(2));
        EXPECT_EQ(input.document().selection(), (TextRange { 0, 5 })) << "a double tap takes the word";
    }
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

// In a memo of thousands of short lines, grown to hold them inside a page that scrolls (as the memo
// editor holds its text), a drag over three lines near the end selects those lines, and the
// highlight is painted over them: not a line or more below, as an error that grew with each line
// above them painted it.
TEST(TextSelection, TheHighlightCoversTheLinesADragSelectsFarDownALongText)
{
    for (int count : { 10, 1000, 10000 }) {
        SCOPED_TRACE(std::to_string(count) + " lines");
        InputStage stage;
        auto scroll = std::make_shared<ScrollView>(Rect { 0, 58, 320, 470 });
        stage.window->addSubview(scroll);
        auto text = std::make_shared<TextView>(Rect { 3, 32, 314, 235 });
        text->setFont(Font::systemFont(15));
        text->setScrollEnabled(false);
        scroll->addSubview(text);
        std::string lines;
        for (int i = 1; i <= count; ++i)
            lines += "第" + std::to_string(i) + "行" + (i < count ? "\n" : "");
        ASSERT_TRUE(text->becomeFirstResponder());
        Application::shared().paste(lines);
        const double height = text->textHeight() + 2 * TextView::textInset;
        text->setFrame({ 3, 32, 314, height });
        scroll->setContentSize({ 320, 32 + height + 50 });
        // The text's end in sight above the keyboard, as the editor scrolls to the caret.
        scroll->setContentOffset({ 0, std::max(0.0, 32 + height - 200) });
        stage.clock.advance(1);

        // Over three lines above the last two, from before the first's start to past the third's end.
        const double line = TextLayout(userText("国"), Font::systemFont(15)).unroundedSize().height;
        const double middle = height - TextView::textInset - 2.5 * line;
        const Point start = text->convertPointTo({ 4, middle - 2 * line }, stage.window.get());
        const Point end = text->convertPointTo({ 250, middle }, stage.window.get());
        stage.drag(start, end, TouchSource::Mouse);
        EXPECT_EQ(text->selectedText(),
            "第" + std::to_string(count - 4) + "行\n第" + std::to_string(count - 3) + "行\n第"
                + std::to_string(count - 2) + "行");

        Image picture = stage.window->snapshot(2);
        auto tinted = [&](double y) {
            for (int x = 2 * 12; x < 2 * 40; ++x) {
                Color c = picture.pixel(x, int(y * 2));
                if (c.b > 0.9 && c.r > 0.6 && c.r < 0.8)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(tinted(start.y) && tinted(end.y));
        EXPECT_FALSE(tinted(start.y - line));
        EXPECT_FALSE(tinted(end.y + line));
    }
}

// A paragraph of 300,000 characters, too wide on one line for Pango to measure, wraps in a text
// view as a short one does: as many lines as its characters fill, and the caret at its end, where
// the view scrolls to show it, stands on the last of them, after its last character.
TEST(TextSelection, AParagraphOfHundredsOfThousandsOfCharactersWrapsWithTheCaretInSight)
{
    InputStage stage;
    const Font font = Font::systemFont(15);
    auto text = std::make_shared<TextView>(Rect { 10, 60, 300, 400 });
    text->setFont(font);
    stage.window->addSubview(text);
    std::string paragraph;
    for (int i = 0; i < 30000; ++i)
        paragraph += "今天和家人去公园散步";
    ASSERT_TRUE(text->becomeFirstResponder());
    Application::shared().paste(paragraph);
    stage.clock.advance(1);

    TextLayout::Options options;
    options.width = 300 - 2 * TextView::textInset;
    TextLayout start(userText(utf8::substring(paragraph, 0, 100)), font, options);
    std::size_t perLine = 0;
    while (start.caretRect(perLine).y() == 0)
        ++perLine;
    const double line = start.caretRect(0).height();
    const double lines = std::ceil(300000.0 / double(perLine));
    EXPECT_EQ(text->textHeight(), std::ceil(lines * line));

    // The caret is drawn (blue) on the last line, right after the last character's ink.
    Image picture = text->snapshot(2);
    const double lastLine = 400 - TextView::textInset - line;
    const double caretX = TextView::textInset + start.caretRect(300000 % perLine).x();
    auto blue = [&](double x, double y) {
        Color c = picture.pixel(int(x * 2), int(y * 2));
        return c.b > 0.8 && c.r < 0.3;
    };
    EXPECT_TRUE(blue(caretX + 1, lastLine + line / 2));
    int ink = 0;
    for (double x = caretX - 15; x < caretX - 1; x += 0.5)
        for (double y = lastLine + 2; y < lastLine + line - 2; y += 0.5)
            ink += picture.pixel(int(x * 2), int(y * 2)).r < 0.5;
    EXPECT_GT(ink, 10);
}

// A title of 300,000 characters, far too wide for Pango to measure on one line, is drawn in its
// field as its last characters alone are: scrolled to the caret at its end, which stands in the
// field after the last character's ink. Once the field stops editing, its start shows.
TEST(TextSelection, AFieldOfHundredsOfThousandsOfCharactersShowsItsEndWithTheCaret)
{
    InputStage stage;
    const Font font = Font::systemFont(17);
    std::string title;
    for (int i = 0; i < 30000; ++i)
        title += "今天和家人去公园散步";
    auto differing = [](const Image& a, const Image& b) {
        int count = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                count += !(a.pixel(x, y) == b.pixel(x, y));
        return count;
    };
    auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 40 });
    auto shortField = std::make_shared<TextField>(Rect { 10, 60, 300, 40 });
    std::vector<Image> shown;
    for (int i = 0; i < 2; ++i) {
        auto& each = i == 0 ? field : shortField;
        each->setFont(font);
        stage.window->addSubview(each);
        ASSERT_TRUE(each->becomeFirstResponder());
        Application::shared().paste(i == 0 ? title : utf8::substring(title, 300000 - 40));
        stage.clock.advance(1);
        shown.push_back(each->snapshot(2));
        ASSERT_TRUE(each->resignFirstResponder());
        each->removeFromSuperview();
    }
    ASSERT_EQ(field->text(), title);
    EXPECT_EQ(differing(shown[0], shown[1]), 0);
    int caret = 0, ink = 0;
    for (int x = 560; x < 600; ++x) {
        Color c = shown[0].pixel(x, 40);
        caret += c.b > 0.8 && c.r < 0.3;
    }
    for (int x = 540; x < 590; ++x)
        for (int y = 20; y < 60; ++y)
            ink += shown[0].pixel(x, y).r < 0.5;
    EXPECT_GT(caret, 0) << "the caret at the right end";
    EXPECT_GT(ink, 10);

    // Not editing, it shows its start as a short title does.
    shortField->setText(utf8::substring(title, 0, 40));
    EXPECT_EQ(differing(field->snapshot(2), shortField->snapshot(2)), 0);
}
