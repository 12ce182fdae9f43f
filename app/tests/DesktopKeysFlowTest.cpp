// The main screen driven as on a desktop: the wheel and Page Up/Down turn the grid's month, the
// wheel scrolls the festival list under the pointer, Escape closes the day page and the list.
#include "MainScreenStage.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "festivals/QKFestivalViewController.h"
#include "pages/Subsystems.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <utility>

using namespace mainscreen;

namespace {

std::pair<int, int> shownMonth(MainScreenStage& stage)
{
    const auto& month = stage.root().tdCalendarView->currentMonthDate();
    return { month.year, month.month };
}

qk::Point gridCentre(MainScreenStage& stage)
{
    auto& grid = *stage.root().tdCalendarView;
    return grid.convertPointTo({ grid.bounds().width() / 2, 195 }, nullptr);
}

} // namespace

TEST(DesktopKeysFlow, WheelAndPageKeysTurnTheMonthAndEscapeClosesTheDayPage)
{
    MainScreenStage stage({ .device = qk::DeviceClass::Phone4, .dateTime = "2020-05-23 10:00:00" });
    registerCalendarPages();
    ASSERT_TRUE(stage.launch());
    stage.app->window->paint();

    stage.harness->wheel(gridCentre(stage), 1);
    stage.harness->advance(1);
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 6));
    stage.harness->wheel(gridCentre(stage), -3);
    stage.harness->advance(1);
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 3));
    EXPECT_TRUE(stage.harness->press(qk::Key::PageDown));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->press(qk::Key::PageDown));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->press(qk::Key::PageUp));
    stage.harness->advance(1);
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 4));
    EXPECT_FALSE(stage.harness->press(qk::Key::Escape)) << "the main screen has no way back";
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 4));

    // A day of the grid opens the day page; Escape does what its 返回 does.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        stage.harness->tap(gridCentre(stage));
        stage.harness->advance(1);
        ASSERT_NE(dynamic_cast<QKShowYJViewController*>(stage.app->navigation->topViewController()), nullptr);
        EXPECT_FALSE(stage.harness->press(qk::Key::PageDown)) << "the grid lies under the day page";
        EXPECT_TRUE(stage.harness->press(qk::Key::Escape));
        stage.harness->advance(1);
        EXPECT_EQ(stage.app->navigation->topViewController(), stage.app->root.get());
    }
    EXPECT_EQ(shownMonth(stage), std::make_pair(2020, 4));
}

TEST(DesktopKeysFlow, TheWheelScrollsTheFestivalListAndEscapeClosesIt)
{
    MainScreenStage stage({ .device = qk::DeviceClass::Phone4, .dateTime = "2026-02-17 10:00:00" });
    registerFestivalPages();
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(stage.harness->tap("btnJR"));
    stage.harness->advance(1);
    auto* view = stage.harness->find("QKFestivalView");
    auto* list = view ? dynamic_cast<QKFestivalViewController*>(view->viewController()) : nullptr;
    ASSERT_NE(list, nullptr);
    auto& table = *list->tView;
    qk::Point middle = table.convertPointTo(table.bounds().center(), nullptr);
    double before = table.contentOffset().y;
    EXPECT_TRUE(stage.harness->wheel(middle, 3));
    stage.harness->advance(1);
    EXPECT_EQ(table.contentOffset().y, before + 3 * qk::wheelStep);
    EXPECT_EQ(stage.root().tdCalendarView->currentMonthDate().month, 2) << "the grid under the list stays";
    stage.harness->saveScreenshot("desktop-wheel-festival-list-320x568");

    EXPECT_TRUE(stage.harness->press(qk::Key::Escape));
    stage.harness->advance(1);
    EXPECT_EQ(stage.harness->find("QKFestivalView"), nullptr);
}
