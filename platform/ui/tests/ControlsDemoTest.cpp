// One demo application with a screen of the list, input and alert controls, driven the way
// screen tests drive the real application: by the headless harness, by name and on the clock.
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

class ListScreen : public ViewController,
                   public TableViewDataSource,
                   public TableViewDelegate,
                   public AlertViewDelegate {
public:
    std::vector<std::string> log;
    std::shared_ptr<TableView> list;
    std::shared_ptr<TextField> title;

    ~ListScreen() override
    {
        if (list) {
            list->setDataSource(nullptr);
            list->setDelegate(nullptr);
        }
    }

    int numberOfRowsInSection(TableView&, int) override { return 1000; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("memo");
        if (!cell)
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "memo");
        cell->textLabel()->setText("备忘 " + std::to_string(path.row));
        cell->detailTextLabel()->setText("2020-05-23");
        cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return 54; }
    void didSelectRowAtIndexPath(TableView&, IndexPath path) override
    {
        auto alert = std::make_shared<AlertView>("提醒", "备忘 " + std::to_string(path.row),
            weakAs<AlertViewDelegate>(), "关闭", std::vector<qk::Text> { "查看" });
        alert->setTag(path.row);
        alert->show();
    }
    void clickedButtonAtIndex(AlertView& alert, int index) override
    {
        log.push_back("row " + std::to_string(alert.tag()) + " button " + std::to_string(index));
    }

protected:
    void viewDidLoad() override
    {
        Rect screen = view()->bounds();
        view()->setBackgroundColor(Color::white());
        title = std::make_shared<TextField>(Rect { 10, 20, screen.width() - 20, 34 });
        title->setName("title");
        title->setPlaceholder("标题");
        title->setBorderStyle(TextBorderStyle::RoundedRect);
        view()->addSubview(title);
        list = std::make_shared<TableView>(Rect { 0, 64, screen.width(), screen.height() - 64 });
        list->setName("list");
        list->setDataSource(this);
        list->setDelegate(this);
        view()->addSubview(list);
    }
};

struct DemoDelegate : ApplicationDelegate {
    std::shared_ptr<ListScreen> screen;
    std::vector<std::string> notifications;

    bool didFinishLaunching(Application&) override
    {
        window = std::make_shared<Window>(Screen::main().bounds());
        screen = std::make_shared<ListScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        return true;
    }
    void didReceiveLocalNotification(Application&, const LocalNotification& n) override
    {
        notifications.push_back(n.alertBody);
    }
};

} // namespace

TEST(ControlsDemo, AListAFieldAnAlertAndANotificationOnTheHarness)
{
    SandboxGuard sandbox;
    std::shared_ptr<DemoDelegate> delegate;
    qk::testing::AppHarness harness([&] { return delegate = std::make_shared<DemoDelegate>(); });
    ASSERT_TRUE(harness.launch());
    auto* list = harness.find<TableView>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cellsBuilt(), 10); // 504 points of 54-point rows

    // A long fling down the list: rows come and go, the cells are reused.
    for (int i = 0; i < 5; ++i)
        harness.swipe({ 160, 500 }, { 160, 100 }, 0.1);
    harness.advance(2);
    EXPECT_GT(list->contentOffset().y, 54 * 20);
    EXPECT_LE(list->subviews().size(), 13u);

    // Typing goes into the field once it is tapped, with the keyboard up meanwhile.
    std::shared_ptr<int> observer = std::make_shared<int>();
    std::vector<std::string> keyboard;
    for (const char* name : { Keyboard::didShowNotification, Keyboard::didHideNotification })
        NotificationCenter::defaultCenter().addObserver(
            Owner(observer), name, [&](const Notification& n) { keyboard.push_back(n.name); });
    EXPECT_TRUE(harness.tap("title"));
    harness.type("买菜");
    EXPECT_EQ(harness.find<TextField>("title")->text(), "买菜");
    EXPECT_NE(harness.find("keyboard"), nullptr);
    harness.type("\n");
    harness.advance(0.1);
    EXPECT_EQ(keyboard, (std::vector<std::string> { "KeyboardDidShowNotification" })); // return alone keeps it
    endEditing(*harness.window());
    harness.advance(0.1);
    EXPECT_EQ(keyboard.back(), "KeyboardDidHideNotification");

    // A tap on a row opens an alert whose button reaches the screen with its index.
    auto first = list->indexPathsForVisibleRows().front();
    Rect row = list->convertRectTo(list->rectForRowAtIndexPath({ 0, first.row + 1 }), nullptr);
    harness.tap(row.center());
    harness.advance(0.5);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    harness.saveScreenshot("controls-alert");
    EXPECT_TRUE(harness.tap("查看"));
    EXPECT_EQ(
        delegate->screen->log, (std::vector<std::string> { "row " + std::to_string(first.row + 1) + " button 1" }));

    // A notification due in a minute arrives at its minute, in the foreground.
    LocalNotification n;
    n.fireDate = Date(qk::now()).dateByAddingTimeInterval(60);
    n.alertBody = "该出门了";
    Application::shared().scheduleLocalNotification(n);
    harness.advance(59);
    EXPECT_TRUE(delegate->notifications.empty());
    harness.advance(1);
    EXPECT_EQ(delegate->notifications, (std::vector<std::string> { "该出门了" }));
}
