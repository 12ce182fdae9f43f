// The desktop window's geometry and its events, without a display: SDL events are plain values
// handed to the same code the window's loop runs.
#include "platform/host/DesktopInput.h"
#include "platform/foundation/Strings.h"
#include "platform/host/X11Selection.h"
#include "platform/host/demo/DemoApp.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

using namespace qk;

TEST(DesktopViewport, FitsTheScreenIntoAnyWindowWithItsProportions)
{
    struct Case {
        double width, height;
        double scale;
        Point origin;
        int pictureWidth, pictureHeight;
    } cases[] = {
        { 640, 1136, 2, { 0, 0 }, 640, 1136 },
        { 960, 1704, 3, { 0, 0 }, 960, 1704 },
        { 900, 568, 1, { 290, 0 }, 320, 568 }, // wider: black bars left and right
        { 320, 1000, 1, { 0, 216 }, 320, 568 }, // taller: bars above and below
        { 577, 1024, 1024.0 / 568, { 0, 0 }, 577, 1024 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Viewport viewport = Viewport::fit({ 320, 568 }, c.width, c.height);
        EXPECT_DOUBLE_EQ(viewport.scale, c.scale);
        EXPECT_EQ(viewport.origin, c.origin);
        EXPECT_EQ(viewport.pictureWidth(), c.pictureWidth);
        EXPECT_EQ(viewport.pictureHeight(), c.pictureHeight);
        // The picture's corners are the screen's corners.
        Point far = viewport.toPoints({ c.origin.x + c.pictureWidth, c.origin.y + c.pictureHeight });
        EXPECT_NEAR(far.x, 320, 1);
        EXPECT_NEAR(far.y, 568, 1);
    }
    // The window opens at the scale asked for unless the display is too low for it.
    EXPECT_EQ(openingScale(2, { 320, 568 }, 1200), 2);
    EXPECT_EQ(openingScale(3, { 320, 568 }, 0), 3) << "display unknown";
    EXPECT_DOUBLE_EQ(openingScale(3, { 320, 568 }, 1024), 1024.0 / 568);
}

namespace {

SDL_Event blank(Uint32 type)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

SDL_Event mouseButton(Uint32 type, int x, int y)
{
    SDL_Event event = blank(type);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event keyDown(SDL_Keycode code)
{
    SDL_Event event = blank(SDL_KEYDOWN);
    event.key.keysym.sym = code;
    return event;
}

SDL_Event keyDown(SDL_Keycode code, Uint16 modifiers)
{
    SDL_Event event = keyDown(code);
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event wheel(int x, int y, float steps, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event event = blank(SDL_MOUSEWHEEL);
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    event.wheel.preciseY = steps;
    event.wheel.y = int(steps);
    event.wheel.direction = direction;
    return event;
}

} // namespace

TEST(DesktopInput, MouseKeysAndWheelReachTheScreenThroughTheViewport)
{
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    auto* home = dynamic_cast<demo::HomeScreen*>(
        dynamic_cast<NavigationController*>(harness.window()->rootViewController())->topViewController());
    ASSERT_NE(home, nullptr);

    // A window twice as wide as the picture: the screen sits in its middle at scale 1.
    Viewport viewport = Viewport::fit({ 320, 568 }, 960, 568);
    DesktopInput input;
    auto send = [&](const SDL_Event& event) {
        auto outcome = input.handle(event, viewport);
        harness.advance(0.5);
        return outcome;
    };
    // "tapMe" spans points 20…140 across, 130…174 down.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 320 + 80, 150));
    send(mouseButton(SDL_MOUSEBUTTONUP, 320 + 80, 150));
    EXPECT_EQ(home->taps, 1);
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 80, 150)); // on the black bar: no button there
    send(mouseButton(SDL_MOUSEBUTTONUP, 80, 150));
    EXPECT_EQ(home->taps, 1);

    // The wheel scrolls what lies under the pointer; turned away from the user it shows what is above.
    auto list = std::make_shared<ScrollView>(Rect { 0, 400, 320, 100 });
    list->setContentSize({ 320, 1000 });
    home->view()->addSubview(list);
    send(wheel(320 + 160, 450, -2));
    EXPECT_EQ(list->contentOffset().y, 2 * wheelStep);
    send(wheel(320 + 160, 450, -1, SDL_MOUSEWHEEL_FLIPPED));
    EXPECT_EQ(list->contentOffset().y, wheelStep);

    // Escape is the second page's back button.
    ASSERT_TRUE(harness.tap("push"));
    harness.advance(1);
    ASSERT_NE(harness.find("secondTitle"), nullptr);
    EXPECT_EQ(send(keyDown(SDLK_ESCAPE)), DesktopInput::Outcome::None);
    harness.advance(1);
    EXPECT_EQ(harness.find("secondTitle"), nullptr);
    EXPECT_NE(harness.find("tapMe"), nullptr);

    SDL_Event resized = blank(SDL_WINDOWEVENT);
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_EQ(send(resized), DesktopInput::Outcome::Resized);
    EXPECT_EQ(send(blank(SDL_QUIT)), DesktopInput::Outcome::Quit);
    EXPECT_EQ(Application::shared().state(), Application::State::Background);
}

namespace {

struct Answers : AlertViewDelegate {
    std::vector<int> clicked;
    void clickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
};

} // namespace

// Text comes from the desktop's clipboard into the field being edited, the on-screen keys step
// aside once a physical keyboard types, and an alert answers Return and Escape before the field.
TEST(DesktopInput, PastesIntoTheFieldAndAnswersAlertsByKeys)
{
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    View* home = harness.window()->rootViewController()->view().get();
    auto field = std::make_shared<TextField>(Rect { 10, 300, 300, 30 });
    home->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    harness.advance(0.5);
    ASSERT_TRUE(Keyboard::shared().isVisible());

    Clipboard clipboard { [] { return std::string("腊月初八\n生日"); }, [] { return std::string("快乐"); } };
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);
    DesktopInput input(clipboard);
    auto send = [&](const SDL_Event& event) {
        input.handle(event, viewport);
        harness.advance(0.5);
    };
    send(keyDown(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(field->text(), "腊月初八 生日") << "one line: the line break does not press return";
    EXPECT_FALSE(Keyboard::shared().isVisible()) << "a physical keyboard typed";
    EXPECT_TRUE(field->isFirstResponder());
    send(keyDown(SDLK_INSERT, KMOD_RSHIFT));
    SDL_Event middle = mouseButton(SDL_MOUSEBUTTONDOWN, 305, 315); // in the field, after its text
    middle.button.button = SDL_BUTTON_MIDDLE;
    send(middle);
    middle.type = SDL_MOUSEBUTTONUP;
    send(middle);
    SDL_Event typed = blank(SDL_TEXTINPUT);
    std::strcpy(typed.text.text, "！");
    send(typed);
    EXPECT_EQ(field->text(), "腊月初八 生日腊月初八 生日快乐！");
    EXPECT_FALSE(Keyboard::shared().isVisible());

    // Return presses the default button, Escape the cancel one; the field behind hears neither.
    auto answers = std::make_shared<Answers>();
    for (SDL_Keycode key : { SDLK_RETURN, SDLK_ESCAPE, SDLK_KP_ENTER }) {
        auto alert = std::make_shared<AlertView>("提醒", "保存吗？", answers, "取消", std::vector<qk::Text> { "确定" });
        alert->show();
        harness.advance(0.5);
        send(keyDown(key));
        EXPECT_FALSE(alert->isVisible()) << SDL_GetKeyName(key);
    }
    EXPECT_EQ(answers->clicked, (std::vector<int> { 1, 0, 1 }));
    auto notice = std::make_shared<AlertView>("提醒", "已保存", answers, "", std::vector<qk::Text> { "好" });
    notice->show();
    send(keyDown(SDLK_ESCAPE));
    EXPECT_FALSE(notice->isVisible()) << "a lone button answers Escape";
    EXPECT_EQ(answers->clicked.back(), 0);
    EXPECT_EQ(field->text(), "腊月初八 生日腊月初八 生日快乐！");
    EXPECT_TRUE(field->isFirstResponder());
    Keyboard::shared().reset();
}

// What the clipboard and the primary selection hold goes in as text: bytes that are not UTF-8 as
// U+FFFD, NULs left out. What an input does not take (letters on a number pad) is refused with a
// word, and the text stays as it was.
TEST(DesktopInput, APasteIsTakenAsTextOrRefusedWithAWord)
{
    using namespace std::string_literals;
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    View* home = harness.window()->rootViewController()->view().get();
    auto text = std::make_shared<TextView>(Rect { 10, 100, 300, 100 });
    auto digits = std::make_shared<TextField>(Rect { 10, 250, 300, 30 });
    digits->setKeyboardType(KeyboardType::NumberPad);
    home->addSubview(text);
    home->addSubview(digits);
    ASSERT_TRUE(text->becomeFirstResponder());
    harness.advance(0.5);

    std::string clipboardText = "腊月\xFF初八\0\xE4\xB8"s, primary = "八\0"s;
    Clipboard clipboard { [&] { return clipboardText; }, [&] { return primary; } };
    DesktopInput input(clipboard);
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);
    auto send = [&](const SDL_Event& event) {
        input.handle(event, viewport);
        harness.advance(0.5);
    };
    send(keyDown(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(text->text(), "腊月\uFFFD初八\uFFFD\uFFFD");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    // The middle button over the number pad's field: 八 is no digit.
    SDL_Event middle = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 265);
    middle.button.button = SDL_BUTTON_MIDDLE;
    send(middle);
    EXPECT_TRUE(digits->isFirstResponder());
    EXPECT_EQ(digits->text(), "");
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->message(), "这里不能粘贴这段文字");
    send(keyDown(SDLK_RETURN));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    primary = "2026\0"s + "0523";
    send(middle);
    EXPECT_EQ(digits->text(), "20260523");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    // A clipboard that gives no text (one too long for SDL to fetch gives none) says so too.
    clipboardText.clear();
    send(keyDown(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(digits->text(), "20260523");
    alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->message(), DesktopInput::emptyClipboardMessage);
    send(keyDown(SDLK_ESCAPE));

    // A read that failed says why, from Ctrl+V and from the middle button: an owner that did not
    // answer is not a clipboard without text.
    struct Case {
        const char* name;
        Error error;
        const char* said;
    } cases[] = {
        { "a silent owner", { "did not answer", X11Selections::ownerSilent }, DesktopInput::silentClipboardMessage },
        { "a picture", { "no text", X11Selections::notText }, DesktopInput::emptyClipboardMessage },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipboard failing { [&] { return Result<std::string>(c.error); },
            [&] { return Result<std::string>(c.error); } };
        DesktopInput failed(failing);
        for (bool byMiddle : { false, true }) {
            ASSERT_TRUE(digits->becomeFirstResponder());
            SDL_Event press = keyDown(SDLK_v, KMOD_LCTRL);
            if (byMiddle) {
                press = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 265);
                press.button.button = SDL_BUTTON_MIDDLE;
            }
            failed.handle(press, viewport);
            harness.advance(0.5);
            alerts = AlertView::visibleAlerts();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts.front()->message(), c.said);
            send(keyDown(SDLK_ESCAPE));
            EXPECT_EQ(digits->text(), "20260523");
        }
    }
    Keyboard::shared().reset();
}

// The desktop's clipboard and primary selection reach the inputs through the window's events: a
// drag or Shift with an arrow offers what it selects as the primary selection, Ctrl+C and Ctrl+X
// copy and cut to the clipboard, Ctrl+A selects all, and the middle button pastes the primary
// selection where it clicks, into a field that was not being edited.
TEST(DesktopInput, SelectsCopiesCutsAndPastesWhereTheMouseIs)
{
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    View* home = harness.window()->rootViewController()->view().get();
    Font font = Font::systemFont(20);
    // Above where the on-screen keyboard comes up.
    auto first = std::make_shared<TextField>(Rect { 10, 200, 300, 30 });
    auto second = std::make_shared<TextField>(Rect { 10, 250, 300, 30 });
    for (const auto& field : { first, second }) {
        field->setFont(font);
        home->addSubview(field);
    }
    first->setText("腊月初八 生日");
    second->setText("提醒");
    harness.advance(0.5);

    std::string clipboardText = "剪贴板", primary = "农历";
    Clipboard clipboard { [&] { return clipboardText; }, [&] { return primary; },
        [&](const std::string& text) { clipboardText = text; }, [&](const std::string& text) { primary = text; } };
    DesktopInput input(clipboard);
    Viewport viewport = Viewport::fit({ 320, 568 }, 640, 1136); // two pixels a point
    auto send = [&](const SDL_Event& event) { input.handle(event, viewport); };
    // The window pixel a little after the boundary before character `index` of a field's text.
    auto pixelAt = [&](const TextField& field, std::size_t index) {
        double x
            = field.frame().x() + TextLayout::measure(userText(utf8::substring(field.text(), 0, index)), font).width;
        return std::pair { int(2 * x) + 2, int(2 * field.frame().midY()) };
    };
    auto mouse = [&](Uint32 type, std::pair<int, int> at, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event = mouseButton(type, at.first, at.second);
        if (type == SDL_MOUSEMOTION) {
            event = blank(type);
            event.motion.x = at.first;
            event.motion.y = at.second;
        } else {
            event.button.button = button;
        }
        send(event);
    };

    // A click starts editing where it lands; a drag then selects, and offers the selection.
    mouse(SDL_MOUSEBUTTONDOWN, pixelAt(*first, 2));
    mouse(SDL_MOUSEBUTTONUP, pixelAt(*first, 2));
    ASSERT_TRUE(first->isEditing());
    EXPECT_EQ(first->caretPosition(), 2u);
    harness.advance(1);
    mouse(SDL_MOUSEBUTTONDOWN, pixelAt(*first, 5));
    mouse(SDL_MOUSEMOTION, pixelAt(*first, 6));
    mouse(SDL_MOUSEMOTION, pixelAt(*first, 7));
    mouse(SDL_MOUSEBUTTONUP, pixelAt(*first, 7));
    EXPECT_EQ(first->selectedText(), "生日");
    EXPECT_EQ(primary, "生日");
    EXPECT_EQ(clipboardText, "剪贴板") << "selecting alone leaves the clipboard";

    // Shift with an arrow stretches it; Ctrl+C copies it.
    send(keyDown(SDLK_LEFT, KMOD_LSHIFT));
    EXPECT_EQ(primary, "生");
    send(keyDown(SDLK_RIGHT, KMOD_RSHIFT));
    send(keyDown(SDLK_c, KMOD_LCTRL));
    EXPECT_EQ(clipboardText, "生日");
    EXPECT_EQ(first->text(), "腊月初八 生日");

    // The middle button pastes the primary selection at the pointer, in the other field.
    harness.advance(1);
    mouse(SDL_MOUSEBUTTONDOWN, pixelAt(*second, 1), SDL_BUTTON_MIDDLE);
    mouse(SDL_MOUSEBUTTONUP, pixelAt(*second, 1), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(second->text(), "提生日醒");
    EXPECT_TRUE(second->isEditing());
    EXPECT_EQ(first->text(), "腊月初八 生日");

    // Ctrl+A and Ctrl+X take the whole text to the clipboard; Ctrl+V puts it back over a selection.
    send(keyDown(SDLK_a, KMOD_LCTRL));
    EXPECT_EQ(primary, "提生日醒");
    send(keyDown(SDLK_x, KMOD_LCTRL));
    EXPECT_EQ(clipboardText, "提生日醒");
    EXPECT_EQ(second->text(), "");
    send(keyDown(SDLK_v, KMOD_LCTRL));
    send(keyDown(SDLK_LEFT, KMOD_LSHIFT));
    send(keyDown(SDLK_INSERT, KMOD_LSHIFT));
    EXPECT_EQ(second->text(), "提生日提生日醒");
    harness.advance(0.5);
    Keyboard::shared().reset();
}

// Ctrl+Z takes back the last change of the field being edited and offers the selection it brings
// back; Ctrl+Shift+Z and Ctrl+Y make it again, with either Ctrl key.
TEST(DesktopInput, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoes)
{
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    View* home = harness.window()->rootViewController()->view().get();
    auto field = std::make_shared<TextField>(Rect { 10, 200, 300, 30 });
    home->addSubview(field);
    field->setText("腊月初八");
    ASSERT_TRUE(field->becomeFirstResponder());

    std::string clipboardText = "生日", primary;
    Clipboard clipboard { [&] { return clipboardText; }, [&] { return primary; },
        [&](const std::string& text) { clipboardText = text; }, [&](const std::string& text) { primary = text; } };
    DesktopInput input(clipboard);
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);
    auto send = [&](const SDL_Event& event) { input.handle(event, viewport); };
    for (int i = 0; i < 2; ++i)
        send(keyDown(SDLK_LEFT, KMOD_LSHIFT));
    send(keyDown(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(field->text(), "腊月生日");
    primary.clear();

    send(keyDown(SDLK_z, KMOD_LCTRL));
    EXPECT_EQ(field->text(), "腊月初八");
    EXPECT_EQ(field->selectedText(), "初八");
    EXPECT_EQ(primary, "初八");
    send(keyDown(SDLK_z, KMOD_RCTRL | KMOD_LSHIFT));
    EXPECT_EQ(field->text(), "腊月生日");
    send(keyDown(SDLK_z, KMOD_RCTRL));
    EXPECT_EQ(field->text(), "腊月初八");
    send(keyDown(SDLK_y, KMOD_LCTRL));
    EXPECT_EQ(field->text(), "腊月生日");
    EXPECT_EQ(field->caretPosition(), 4u);
    harness.advance(0.5);
    Keyboard::shared().reset();
}

// Home and End go to the ends of the caret's line (before its CR LF, never between the two); with
// Ctrl, to the ends of the whole text, and with Shift as well they select to there.
TEST(DesktopInput, CtrlHomeAndCtrlEndGoToTheEndsOfTheWholeText)
{
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    View* home = harness.window()->rootViewController()->view().get();
    auto note = std::make_shared<TextView>(Rect { 10, 200, 300, 100 });
    home->addSubview(note);
    note->setText("first\r\nsecond\nthird");
    ASSERT_TRUE(note->becomeFirstResponder());
    note->setCaretPosition(10);
    DesktopInput input(Clipboard {});
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);

    struct Step {
        SDL_Event key;
        std::size_t caret;
        std::size_t selected;
    } steps[] = {
        { keyDown(SDLK_HOME), 7, 0 },
        { keyDown(SDLK_END, KMOD_LCTRL), 19, 0 },
        { keyDown(SDLK_HOME, KMOD_RCTRL), 0, 0 },
        { keyDown(SDLK_END), 5, 0 },
        { keyDown(SDLK_END, KMOD_LCTRL | KMOD_LSHIFT), 19, 14 },
        { keyDown(SDLK_HOME, KMOD_LCTRL | KMOD_RSHIFT), 0, 5 },
    };
    for (const Step& step : steps) {
        input.handle(step.key, viewport);
        EXPECT_EQ(note->caretPosition(), step.caret);
        EXPECT_EQ(utf8::length(note->selectedText()), step.selected);
    }
    Keyboard::shared().reset();
}

// A key held down comes faster than a long text is laid out: what came in one pass of the loop
// goes in as one change, in order, and stays one run of typing or deleting for undo. A field
// whose delegate refuses the keys together (a length limit) takes them one at a time.
TEST(DesktopInput, KeysThatCameInOnePassAreOneChangeOfTheText)
{
    // Outlives the inputs it is the delegate of.
    struct Changes : TextViewDelegate, TextFieldDelegate {
        int count = 0;
        void textViewDidChange(TextView&) override { ++count; }
        bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& with) override
        {
            return utf8::length(field.text()) - range.length + utf8::length(with) <= 5;
        }
    } changes;
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    View* home = harness.window()->rootViewController()->view().get();

    auto note = std::make_shared<TextView>(Rect { 10, 200, 300, 100 });
    home->addSubview(note);
    note->setDelegate(&changes);
    note->setText("腊月");
    ASSERT_TRUE(note->becomeFirstResponder());

    DesktopInput input(Clipboard {});
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);
    auto pass = [&](const std::vector<SDL_Event>& events) { input.handle(events, [&] { return viewport; }); };
    auto typed = [](const char* character) {
        SDL_Event event = blank(SDL_TEXTINPUT);
        std::strcpy(event.text.text, character);
        return event;
    };
    // A key held: its repeated presses, each with its character, then its release.
    auto held = [&](std::initializer_list<const char*> characters) {
        std::vector<SDL_Event> events;
        for (const char* character : characters) {
            events.push_back(keyDown(SDLK_a));
            events.push_back(typed(character));
        }
        events.push_back(blank(SDL_KEYUP));
        return events;
    };

    pass({ typed("初") });
    EXPECT_EQ(changes.count, 1);
    pass(held({ "八", "十", "一" }));
    EXPECT_EQ(note->text(), "腊月初八十一");
    EXPECT_EQ(changes.count, 2) << "the keys of one pass are one change";
    // A caret key between them keeps its place.
    std::vector<SDL_Event> around = held({ "日", "子" });
    around.back() = keyDown(SDLK_LEFT);
    for (const SDL_Event& event : held({ "甲", "乙" }))
        around.push_back(event);
    pass(around);
    EXPECT_EQ(note->text(), "腊月初八十一日甲乙子");
    pass({ keyDown(SDLK_z, KMOD_LCTRL) });
    EXPECT_EQ(note->text(), "腊月初八十一日子") << "the caret moved: a run of its own";
    pass({ keyDown(SDLK_z, KMOD_LCTRL) });
    EXPECT_EQ(note->text(), "腊月") << "the held keys joined the typing before them";

    note->resignFirstResponder();
    note->setText("春🇨🇳x");
    ASSERT_TRUE(note->becomeFirstResponder());
    changes.count = 0;
    pass({ keyDown(SDLK_BACKSPACE), keyDown(SDLK_BACKSPACE), blank(SDL_KEYUP) });
    EXPECT_EQ(note->text(), "春") << "a run of Backspace takes characters as they are seen";
    EXPECT_EQ(changes.count, 1);
    pass({ keyDown(SDLK_z, KMOD_LCTRL) });
    EXPECT_EQ(note->text(), "春🇨🇳x");

    auto field = std::make_shared<TextField>(Rect { 10, 320, 300, 30 });
    home->addSubview(field);
    field->setDelegate(&changes);
    field->setText("abc");
    ASSERT_TRUE(field->becomeFirstResponder());
    pass(held({ "d", "e", "f", "g" }));
    EXPECT_EQ(field->text(), "abcde");
    harness.advance(0.5);
    Keyboard::shared().reset();
}

// An input whose delegate answers each key (a code checked at its fourth digit) gets the keys of
// one pass one at a time, each going where it would alone: the fourth ends the editing and the
// keys after it type nowhere. A run of Backspace takes one character at a time too.
TEST(DesktopInput, KeysOfOnePassReachAnInputThatAnswersEachKeyOneAtATime)
{
    struct Code : TextViewDelegate {
        std::vector<std::string> seen;
        bool answersEachKey(const TextView&) const override { return true; }
        void textViewDidChange(TextView& view) override
        {
            seen.push_back(view.text());
            if (utf8::length(view.text()) == 4)
                view.resignFirstResponder();
        }
    } code;
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    auto pad = std::make_shared<TextView>(Rect { 10, 200, 300, 40 });
    harness.window()->rootViewController()->view()->addSubview(pad);
    pad->setDelegate(&code);
    ASSERT_TRUE(pad->becomeFirstResponder());

    DesktopInput input(Clipboard {});
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);
    auto pass = [&](const std::string& digits, int backspaces) {
        std::vector<SDL_Event> events;
        for (char digit : digits) {
            events.push_back(keyDown(SDL_Keycode(digit)));
            SDL_Event text = blank(SDL_TEXTINPUT);
            text.text.text[0] = digit;
            events.push_back(text);
        }
        for (int i = 0; i < backspaces; ++i)
            events.push_back(keyDown(SDLK_BACKSPACE));
        events.push_back(blank(SDL_KEYUP));
        input.handle(events, [&] { return viewport; });
    };
    pass("123", 0);
    pass("", 2);
    EXPECT_EQ(code.seen, (std::vector<std::string> { "1", "12", "123", "12", "1" }));
    pass("23456", 0);
    EXPECT_EQ(pad->text(), "1234");
    EXPECT_FALSE(pad->isFirstResponder());
    EXPECT_EQ(code.seen.back(), "1234");
    pad->setDelegate(nullptr);
    harness.advance(0.5);
    Keyboard::shared().reset();
}

// A secret input (a passcode) hands nothing out: select all, copy and cut leave the clipboard and
// the primary selection as they were, and the text in its place.
TEST(DesktopInput, ASecretInputCopiesAndCutsNothing)
{
    SandboxGuard sandbox;
    qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    auto secret = std::make_shared<TextField>(Rect { 10, 200, 300, 30 });
    harness.window()->rootViewController()->view()->addSubview(secret);
    secret->setSecureTextEntry(true);
    secret->setText("2468");
    ASSERT_TRUE(secret->becomeFirstResponder());

    std::vector<std::string> handedOut;
    Clipboard clipboard { [] { return std::string(); }, [] { return std::string(); },
        [&](const std::string& text) { handedOut.push_back("clipboard " + text); },
        [&](const std::string& text) { handedOut.push_back("selection " + text); } };
    DesktopInput input(clipboard);
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);
    for (SDL_Keycode key : { SDLK_a, SDLK_c, SDLK_x, SDLK_INSERT })
        input.handle(keyDown(key, KMOD_LCTRL), viewport);
    input.handle(keyDown(SDLK_DELETE, KMOD_LSHIFT), viewport);
    EXPECT_EQ(handedOut, std::vector<std::string> {});
    EXPECT_EQ(secret->text(), "2468");
    harness.advance(0.5);
    Keyboard::shared().reset();
}

// The window's events say whether the mouse or a finger moves: SDL hands a touch screen's finger
// on as the left button from SDL_TOUCH_MOUSEID. Over a text being edited on a page that scrolls,
// the mouse's drag selects and the page stays; the finger's drag scrolls the page and leaves the
// caret where it was.
TEST(DesktopInput, TheMouseSelectsWhereTheFingerScrolls)
{
    struct Case {
        const char* name;
        Uint32 which;
        bool selects, pageScrolls;
    } cases[] = {
        { "mouse", 0, true, false },
        { "touch screen", SDL_TOUCH_MOUSEID, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SandboxGuard sandbox;
        qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
        ASSERT_TRUE(harness.launch());
        View* home = harness.window()->rootViewController()->view().get();
        auto page = std::make_shared<ScrollView>(Rect { 0, 0, 320, 568 });
        page->setContentSize({ 320, 1500 });
        home->addSubview(page);
        auto text = std::make_shared<TextView>(Rect { 10, 100, 300, 150 });
        text->setFont(Font::systemFont(16));
        text->setText(userText("腊月初八，喝粥。\n正月十五，看灯。\n二月二，龙抬头。"));
        page->addSubview(text);
        ASSERT_TRUE(text->becomeFirstResponder());
        text->setCaretPosition(2);
        harness.advance(1);

        DesktopInput input(Clipboard {});
        Viewport viewport = Viewport::fit({ 320, 568 }, 640, 1136); // two pixels a point
        auto send = [&](Uint32 type, int x, int y) {
            SDL_Event event = mouseButton(type, x, y);
            if (type == SDL_MOUSEMOTION) {
                event = blank(type);
                event.motion.x = x;
                event.motion.y = y;
                event.motion.which = c.which;
            } else {
                event.button.which = c.which;
            }
            input.handle(event, viewport);
            harness.advance(0.02);
        };
        // From the foot of the text up to its first line.
        send(SDL_MOUSEBUTTONDOWN, 2 * 100, 2 * 220);
        for (int i = 1; i <= 10; ++i)
            send(SDL_MOUSEMOTION, 2 * (100 + 4 * i), 2 * (220 - 10 * i));
        send(SDL_MOUSEBUTTONUP, 2 * 140, 2 * 120);
        harness.advance(1);

        EXPECT_EQ(text->document().hasSelection(), c.selects);
        if (!c.selects) {
            EXPECT_EQ(text->caretPosition(), 2u);
        }
        EXPECT_EQ(page->contentOffset().y > 0, c.pageScrolls);
        EXPECT_TRUE(text->isFirstResponder());
        Keyboard::shared().reset();
    }
}

namespace {

// A page holding a draft: it asks before the program ends and keeps the end until it is let go.
class DraftPage : public ViewController {
public:
    bool holdsDraft = true;
    int asked = 0;
    std::function<void()> end;

    bool askBeforeEnding(std::function<void()> ending) override
    {
        if (!holdsDraft)
            return false;
        ++asked;
        end = std::move(ending);
        return true;
    }
};

SDL_Event windowClosed()
{
    SDL_Event event = blank(SDL_WINDOWEVENT);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event;
}

} // namespace

// The window's close, Ctrl+Q and Ctrl+W are the user asking the program to end: a page holding a
// draft asks first, and the program ends (through the background) only once the draft is let go.
// A quit from the system (SDL_QUIT: SIGTERM, the session's end) cannot wait for an answer.
TEST(DesktopInput, TheCloseAndCtrlQOrWAskAPageHoldingADraftFirst)
{
    struct Way {
        const char* name;
        SDL_Event event;
        bool asks;
    } ways[] = {
        { "close", windowClosed(), true },
        { "Ctrl+Q", keyDown(SDLK_q, KMOD_LCTRL), true },
        { "Ctrl+W", keyDown(SDLK_w, KMOD_RCTRL), true },
        { "quit", blank(SDL_QUIT), false },
    };
    Viewport viewport = Viewport::fit({ 320, 568 }, 320, 568);
    for (const auto& way : ways) {
        for (bool draft : { true, false }) {
            SCOPED_TRACE(std::string(way.name) + (draft ? " with a draft" : " without a draft"));
            SandboxGuard sandbox;
            qk::testing::AppHarness harness([] { return std::make_shared<demo::DemoDelegate>(); });
            ASSERT_TRUE(harness.launch());
            auto page = std::make_shared<DraftPage>();
            page->holdsDraft = draft;
            harness.window()->rootViewController()->view()->addSubview(page->view());
            DesktopInput input(Clipboard {});
            auto outcome = input.handle(way.event, viewport);
            harness.advance(0.5);
            if (draft && way.asks) {
                EXPECT_EQ(outcome, DesktopInput::Outcome::None);
                EXPECT_EQ(page->asked, 1);
                EXPECT_FALSE(input.ended());
                EXPECT_EQ(Application::shared().state(), Application::State::Active);
                // Kept: the program goes on, and the next close asks again; let go, it ends.
                page->end = {};
                input.handle(way.event, viewport);
                EXPECT_EQ(page->asked, 2);
                ASSERT_TRUE(page->end);
                EXPECT_FALSE(input.ended());
                page->end();
            } else {
                EXPECT_EQ(outcome, DesktopInput::Outcome::Quit);
                EXPECT_EQ(page->asked, 0);
            }
            EXPECT_TRUE(input.ended());
            EXPECT_EQ(Application::shared().state(), Application::State::Background);
        }
    }
}
