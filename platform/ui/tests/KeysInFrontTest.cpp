// Which view a desktop's typing and keys reach: an alert, a sheet or a pop-up in sight keeps them
// from the input under it, and the arrow keys turn the picker wheel the pointer is over.
#include "InputStage.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoverView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qk;
using qk::testing::InputStage;

namespace {

struct Answers : AlertViewDelegate, ActionSheetDelegate {
    std::vector<int> clicked;
    void clickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    void clickedButtonAtIndex(ActionSheet&, int index) override { clicked.push_back(index); }
};

} // namespace

TEST(KeysInFront, TypingGetsNoFurtherThanAnAlertOrASheet)
{
    struct Case {
        const char* name;
        // Shows the message in front of the window; returns whether it still shows.
        std::function<std::function<bool()>(InputStage&, std::shared_ptr<Answers>)> show;
        Key answer; // the key that answers it
        int chosen; // the button that key presses
    } cases[] = {
        { "an alert's Return presses its default button",
            [](InputStage&, std::shared_ptr<Answers> answers) {
                auto alert = std::make_shared<AlertView>(
                    "提示", "密码错误，请重新输入", answers, "关闭", std::vector<Text> { "查看详情" });
                alert->show();
                return [alert] { return alert->isVisible(); };
            },
            Key::Return, 1 },
        { "an alert's Escape presses its cancel button",
            [](InputStage&, std::shared_ptr<Answers> answers) {
                auto alert = std::make_shared<AlertView>("提示", "密码错误，请重新输入", answers, "确定");
                alert->show();
                return [alert] { return alert->isVisible(); };
            },
            Key::Escape, 0 },
        { "an alert's Escape presses the button that leaves things as they are, not a cancel button that acts",
            [](InputStage&, std::shared_ptr<Answers> answers) {
                auto alert = std::make_shared<AlertView>(
                    "请给予评价", "", answers, "现在评价", std::vector<Text> { "下次再说" });
                alert->setLeavingButtonIndex(1);
                alert->show();
                return [alert] { return alert->isVisible(); };
            },
            Key::Escape, 1 },
        { "a sheet's Escape presses its cancel button",
            [](InputStage& stage, std::shared_ptr<Answers> answers) {
                auto sheet = std::make_shared<ActionSheet>("", answers, "取消", "", std::vector<Text> { "放弃" });
                sheet->showInView(*stage.window);
                return [sheet] { return sheet->isVisible(); };
            },
            Key::Escape, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputStage stage;
        auto field = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
        stage.window->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        Application::shared().typeText("12");
        auto answers = std::make_shared<Answers>();
        auto shows = c.show(stage, answers);
        ASSERT_TRUE(shows());

        Application& application = Application::shared();
        application.typeText("34");
        application.deleteBackward();
        application.paste("56");
        application.selectAll();
        EXPECT_FALSE(application.extendSelection(Key::Left));
        EXPECT_EQ(application.cut(), "") << "a cut reaches no field behind";
        EXPECT_TRUE(application.pressKey(Key::Backspace));
        EXPECT_TRUE(application.pressKey(Key::Left));
        EXPECT_EQ(field->text(), "12") << "nothing reached the field behind";
        EXPECT_TRUE(shows());
        EXPECT_TRUE(answers->clicked.empty());

        EXPECT_TRUE(application.pressKey(c.answer));
        EXPECT_FALSE(shows());
        EXPECT_EQ(answers->clicked, std::vector<int> { c.chosen });
        EXPECT_EQ(field->text(), "12") << "the key that answered typed nothing";
        application.typeText("3");
        EXPECT_EQ(field->text(), "123") << "the field types again once it has gone";
    }
}

// A sheet that a page behind the lock shows stays behind it, out of sight, and answers no key: the
// lock takes the code. A question asked before the program ends stands in front of the lock and
// takes the keys until it is answered; then the lock has them again.
TEST(KeysInFront, OnlyAMessageInSightTakesTheKeys)
{
    InputStage stage;
    auto answers = std::make_shared<Answers>();
    auto showSheet = [&] {
        auto sheet = std::make_shared<ActionSheet>("", answers, "取消", "放弃");
        sheet->showInView(*stage.window);
        return sheet;
    };
    auto pad = std::make_shared<View>(stage.window->bounds());
    auto code = std::make_shared<TextField>(Rect { 10, 60, 300, 30 });
    pad->addSubview(code);
    auto cover = std::make_shared<CoverView>(stage.window->bounds(), pad);
    stage.window->addSubview(cover);
    ASSERT_TRUE(code->becomeFirstResponder());
    Application& application = Application::shared();

    auto unseen = showSheet();
    EXPECT_EQ(stage.window->messageInFront(), cover.get()) << "the sheet waits behind the lock";
    application.typeText("12");
    application.pressKey(Key::Escape);
    EXPECT_EQ(code->text(), "12");
    EXPECT_TRUE(unseen->isVisible());
    EXPECT_TRUE(answers->clicked.empty());

    std::shared_ptr<ActionSheet> question;
    {
        ActionSheet::AskingBeforeEnding asking;
        question = showSheet();
    }
    EXPECT_EQ(stage.window->messageInFront(), question.get());
    View* hit = stage.window->hitTest(stage.window->bounds().center());
    EXPECT_TRUE(hit && hit->isDescendantOf(question.get())) << "the question lies in front of the lock";
    application.typeText("34");
    EXPECT_EQ(code->text(), "12");
    EXPECT_TRUE(application.pressKey(Key::Escape));
    EXPECT_FALSE(question->isVisible());
    EXPECT_EQ(answers->clicked, std::vector<int> { question->cancelButtonIndex() });
    application.typeText("34");
    EXPECT_EQ(code->text(), "1234");
    EXPECT_TRUE(unseen->isVisible());
}

namespace {

// A page that turns on every key that reaches it, with a way back.
class KeyedPage : public View {
public:
    KeyedPage(const Rect& frame, std::vector<std::string>& heard)
        : View(frame)
        , m_heard(heard)
    {
    }
    bool keyDown(Key) override
    {
        m_heard.push_back("key");
        return true;
    }

private:
    std::vector<std::string>& m_heard;
};

} // namespace

// A pop-up box over part of a page takes the keys as an alert does: what is typed goes to its own
// field, Escape presses its button that leaves things as they are, Return its default one, and no
// key reaches the page behind it, neither its way back nor what turns on the arrows.
TEST(KeysInFront, APopUpTakesTheKeysAsAnAlertDoes)
{
    struct Case {
        Key key;
        bool editing; // its field being written
        std::vector<std::string> pressed;
    } cases[] = {
        { Key::Escape, true, { "取消" } },
        { Key::Return, true, { "保存" } },
        { Key::Escape, false, { "取消" } },
        { Key::Return, false, { "保存" } },
        { Key::Right, false, {} },
        { Key::PageDown, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.key)) + (c.editing ? " editing" : ""));
        InputStage stage;
        std::vector<std::string> heard, pressed;
        auto page = std::make_shared<KeyedPage>(stage.window->bounds(), heard);
        auto back = std::make_shared<Button>(Rect { 0, 20, 60, 40 });
        back->setName("btnBack");
        back->addTarget(ControlEvent::TouchUpInside, {}, [&](Control&) { heard.push_back("back"); });
        page->addSubview(back);
        stage.window->addSubview(page);
        auto box = std::make_shared<View>(Rect { 20, 100, 280, 150 });
        auto name = std::make_shared<TextField>(Rect { 20, 20, 240, 30 });
        box->addSubview(name);
        std::shared_ptr<Button> buttons[2];
        for (int i = 0; i < 2; ++i) {
            std::string title = i == 0 ? "取消" : "保存";
            buttons[i] = std::make_shared<Button>(Rect { 20.0 + 130 * i, 90, 110, 36 });
            buttons[i]->setTitle(title);
            buttons[i]->addTarget(ControlEvent::TouchUpInside, {}, [&, title](Control&) { pressed.push_back(title); });
            box->addSubview(buttons[i]);
        }
        page->addSubview(box);
        PopUp::declare(*box, buttons[0].get(), buttons[1].get());
        EXPECT_EQ(stage.window->messageInFront(), box.get());

        ASSERT_TRUE(name->becomeFirstResponder());
        Application& application = Application::shared();
        application.typeText("李四");
        EXPECT_EQ(name->text(), "李四") << "its own field takes the typing";
        if (!c.editing)
            name->resignFirstResponder();
        application.pressKey(c.key);
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_TRUE(heard.empty()) << heard.front();
        EXPECT_EQ(name->text(), "李四");

        box->setHidden(true);
        EXPECT_EQ(stage.window->messageInFront(), nullptr) << "a pop-up put away takes no more keys";
    }
}

namespace {

class Rows : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int numberOfRowsInComponent(PickerView&, int) override { return 5; }
    void didSelectRow(PickerView&, int row, int component) override { selected.push_back({ component, row }); }
    std::vector<std::pair<int, int>> selected;
};

} // namespace

TEST(KeysInFront, TheArrowKeysTurnThePickerWheelThePointerIsOver)
{
    InputStage stage;
    auto picker = std::make_shared<PickerView>(Rect { 0, 300, 320, 216 });
    Rows rows;
    picker->setDataSource(&rows);
    picker->setDelegate(&rows);
    stage.window->addSubview(picker);
    picker->reloadAllComponents();
    View* left = picker->viewNamed("wheel0");
    View* right = picker->viewNamed("wheel1");
    ASSERT_TRUE(left && right);
    auto centreOf = [](View* view) { return view->convertPointTo(view->bounds().center(), nullptr); };
    Application& application = Application::shared();

    EXPECT_FALSE(application.pressKey(Key::Down)) << "the pointer has been nowhere yet";
    Window::pointerMoved({ 160, 100 });
    EXPECT_FALSE(application.pressKey(Key::Down)) << "the pointer is over no wheel";

    Window::pointerMoved(centreOf(right));
    EXPECT_TRUE(application.pressKey(Key::Down));
    EXPECT_TRUE(application.pressKey(Key::Down));
    EXPECT_TRUE(application.pressKey(Key::Up));
    stage.clock.advance(1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);

    // A tap moves the pointer as the mouse does; the wheel stops at its first row.
    stage.tap(centreOf(left));
    EXPECT_TRUE(application.pressKey(Key::Up));
    EXPECT_TRUE(application.pressKey(Key::Down));
    stage.clock.advance(1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(rows.selected, (std::vector<std::pair<int, int>> { { 1, 1 }, { 1, 2 }, { 1, 1 }, { 0, 1 } }));

    // A page over the picker hides it from the keys.
    auto page = std::make_shared<View>(stage.window->bounds());
    stage.window->addSubview(page);
    EXPECT_FALSE(application.pressKey(Key::Down));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
}

// A pop-up over part of a scrolling page, whose way back is a right swipe over its whole view and
// a back button: no touch, gesture or wheel turn over the pop-up or beside it reaches the page. A
// menu declared to close at a tap beside it closes, and the tap goes no further.
TEST(KeysInFront, NoGestureOrWheelReachesThePageBehindAPopUp)
{
    enum class Input { TapBehind, FingerSwipeOver, MouseDragOver, SwipeBehind, WheelOver, WheelBehind };
    struct Case {
        Input input;
        TapBehind tapBehind;
        bool closes;
    } cases[] = {
        { Input::TapBehind, TapBehind::Ignored, false },
        { Input::TapBehind, TapBehind::Leaves, true },
        { Input::FingerSwipeOver, TapBehind::Ignored, false },
        { Input::MouseDragOver, TapBehind::Ignored, false },
        { Input::SwipeBehind, TapBehind::Ignored, false },
        { Input::SwipeBehind, TapBehind::Leaves, true },
        { Input::WheelOver, TapBehind::Ignored, false },
        { Input::WheelBehind, TapBehind::Ignored, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.input)) + (c.tapBehind == TapBehind::Leaves ? " menu" : ""));
        InputStage stage;
        std::vector<std::string> heard;
        auto page = std::make_shared<ScrollView>(stage.window->bounds());
        page->setContentSize({ 320, 2000 });
        auto swipe = std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](GestureRecognizer& recognizer) {
            if (recognizer.state() == GestureRecognizer::State::Ended)
                heard.push_back("swipe");
        });
        swipe->setDirection(SwipeGestureRecognizer::Right);
        swipe->markAsWayBack();
        page->addGestureRecognizer(swipe);
        auto back = std::make_shared<Button>(Rect { 0, 20, 60, 40 });
        back->addTarget(ControlEvent::TouchUpInside, {}, [&](Control&) { heard.push_back("back"); });
        page->addSubview(back);
        stage.window->addSubview(page);
        auto box = std::make_shared<View>(Rect { 20, 100, 280, 150 });
        box->addSubview(std::make_shared<TextField>(Rect { 20, 20, 240, 30 }));
        page->addSubview(box);
        standInFront(*box,
            { .kind = FrontKind::PopUp,
                .leave =
                    [&] {
                        box->setHidden(true);
                        return true;
                    },
                .tapBehind = c.tapBehind });
        ASSERT_EQ(stage.window->messageInFront(), box.get());

        Point over { 60, 175 }, behind { 30, 40 };
        switch (c.input) {
        case Input::TapBehind:
            stage.tap(behind);
            break;
        case Input::FingerSwipeOver:
            stage.drag(over, { 300, 175 }, TouchSource::Finger);
            break;
        case Input::MouseDragOver:
            stage.drag(over, { 300, 175 }, TouchSource::Mouse);
            break;
        case Input::SwipeBehind:
            stage.drag({ 30, 400 }, { 300, 400 }, TouchSource::Finger);
            break;
        case Input::WheelOver:
            stage.window->sendScrollWheel(over, { 0, 120 });
            break;
        case Input::WheelBehind:
            stage.window->sendScrollWheel({ 160, 400 }, { 0, 120 });
            break;
        }
        stage.clock.advance(1);
        EXPECT_TRUE(heard.empty()) << heard.front();
        EXPECT_EQ(page->contentOffset().y, 0);
        EXPECT_EQ(box->isHidden(), c.closes);
        EXPECT_EQ(stage.window->messageInFront(), c.closes ? nullptr : box.get());
    }
}
