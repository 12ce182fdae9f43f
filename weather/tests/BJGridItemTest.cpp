// The city tile: its reports to the city manager for taps, drags and the delete badge, and its
// editing mode.
#include "weather/BJGridItem.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

// A two-slot manager: it moves a dragged tile under the finger and snaps it onto the nearest slot.
class Manager : public BJGridItemDelegate {
public:
    void gridItemDidClicked(BJGridItem& item) override { reports.push_back("click " + item.titleText()); }
    void gridItemDidDeleted(BJGridItem& item, int index) override
    {
        reports.push_back("delete " + item.titleText() + " " + std::to_string(index));
        item.removeFromSuperviewAnimated();
    }
    void gridItemDidMoved(BJGridItem& item, qk::Point location, qk::GestureRecognizer& recognizer) override
    {
        reports.push_back("move");
        EXPECT_EQ(location, (qk::Point { 0, 0 }));
        qk::Point finger = recognizer.locationInView(item.superview());
        item.setFrame({ finger.x - 40, finger.y - 40, 80, 80 });
    }
    void gridItemDidEndMoved(BJGridItem& item, qk::Point, qk::GestureRecognizer&) override
    {
        reports.push_back("end " + item.titleText());
        double x = item.frame().midX() < 160 ? 40 : 200;
        qk::animate(0.2, [&] { item.setFrame({ x, 100, 80, 80 }); });
    }

    std::vector<std::string> reports;
};

class BJGridItemTest : public ::testing::Test {
protected:
    BJGridItemTest()
    {
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<qk::testing::PageHost>(); }, qk::testing::AppHarness::Options {});
        EXPECT_TRUE(harness->launch());
        for (auto* tile : { &beijing, &shanghai }) {
            (*tile)->setDelegate(&manager);
            host->opener->view()->addSubview(*tile);
        }
        beijing->setFrame({ 40, 100, 80, 80 });
        shanghai->setFrame({ 200, 100, 80, 80 });
        harness->advance(0.1);
    }

    qk::SandboxGuard sandbox;
    std::shared_ptr<qk::testing::PageHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    Manager manager;
    std::shared_ptr<BJGridItem> beijing = BJGridItem::initWithTitle("北京", "城市框", 1, true);
    std::shared_ptr<BJGridItem> shanghai = BJGridItem::initWithTitle("上海", "城市框", 2, true);
};

TEST_F(BJGridItemTest, DragOntoAnotherSlotThenDeleteAnother)
{
    harness->tap({ 80, 140 });
    EXPECT_EQ(manager.reports, std::vector<std::string> { "click 北京" });

    harness->touch(qk::TouchPhase::Began, { 80, 140 });
    harness->advance(0.6);
    harness->touch(qk::TouchPhase::Moved, { 150, 150 });
    harness->touch(qk::TouchPhase::Moved, { 230, 150 });
    harness->touch(qk::TouchPhase::Ended, { 230, 150 });
    harness->advance(0.5);
    EXPECT_EQ(manager.reports, (std::vector<std::string> { "click 北京", "move", "move", "end 北京" }));
    EXPECT_EQ(beijing->frame(), (qk::Rect { 200, 100, 80, 80 }));
    harness->saveScreenshot("grid-dragged");

    shanghai->enableEditing();
    EXPECT_TRUE(qk::hasAnimation(*shanghai, BJGridItem::shakeKey));
    EXPECT_FALSE(shanghai->deleteButton()->isHidden());
    EXPECT_FALSE(shanghai->button()->isEnabled());
    harness->tap({ 210, 110 });
    harness->advance(0.3);
    EXPECT_EQ(manager.reports.back(), "delete 上海 2");
    EXPECT_EQ(shanghai->superview(), nullptr);
    harness->saveScreenshot("grid-deleted");
}

TEST_F(BJGridItemTest, EditingModeAndAPressThatIsCancelled)
{
    auto add = BJGridItem::initWithTitle("", "jiahaochengshi", 0, false);
    EXPECT_FALSE(add->deleteButton());
    add->enableEditing();
    add->enableEditing(); // never a second wobble
    EXPECT_TRUE(add->isEditing());
    EXPECT_FALSE(add->button()->isEnabled());
    add->disableEditing();
    EXPECT_FALSE(qk::hasAnimation(*add, BJGridItem::shakeKey));
    EXPECT_TRUE(add->button()->isEnabled());

    // A press cancelled mid-drag still asks the manager to place the tile.
    harness->touch(qk::TouchPhase::Began, { 80, 140 });
    harness->advance(0.6);
    harness->touch(qk::TouchPhase::Moved, { 120, 150 });
    harness->touch(qk::TouchPhase::Cancelled, { 120, 150 });
    harness->advance(0.5);
    EXPECT_EQ(manager.reports, (std::vector<std::string> { "move", "end 北京" }));
    auto lines = sandbox.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "press long else"), lines.end());
}

} // namespace
