// Which view a desktop's typing and keys reach: an alert or a sheet in front keeps them from the
// input under it, and the arrow keys turn the picker wheel the pointer is over.
#include "InputStage.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/PickerView.h"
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
