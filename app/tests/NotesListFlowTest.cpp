// The notes list (记事) reached from the main screen through the memo list, as a user reaches it.
#include "MainScreenStage.h"
#include "engine/QKGlobalDateHelpers.h"
#include "notes/QKVaRirViewController.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/ui/TableView.h"
#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mainscreen;

namespace {

void addNote(const std::string& title, int month, int day, std::int64_t createSecond)
{
    MemoInput input;
    input.createSecond = createSecond;
    input.start = input.end = QKGlobal::localDate(2026, month, day, 9, 0);
    input.title = title;
    input.savedAt = input.start;
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved());
}

// How far the pixels of a band of the screen moved from one picture to the next: the mean
// difference of their channels.
double bandDifference(const qk::Image& a, const qk::Image& b, int top, int height)
{
    double difference = 0;
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = 0; x < a.pixelWidth(); ++x, ++count) {
            qk::Color p = a.pixel(x, y), q = b.pixel(x, y);
            difference += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
        }
    return count ? difference / (3 * count) : 0;
}

} // namespace

// The month's header stays at the top of the list while its rows scroll, and the rows that pass
// under it are hidden by it, not drawn through it.
TEST(NotesListFlow, TheStickyMonthHeaderHidesTheRowsScrolledUnderIt)
{
    for (auto [device, name] : { std::pair { qk::DeviceClass::Phone35, "320x480" },
             std::pair { qk::DeviceClass::Phone47, "375x667" }, std::pair { qk::DeviceClass::Phone55, "414x736" } }) {
        SCOPED_TRACE(name);
        MainScreenStage stage({ .device = device, .dateTime = "2026-05-23 10:00:00" });
        registerMemoBook();
        registerNotesPages();
        ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
        ASSERT_TRUE(stage.launch());
        for (int day = 1; day <= 14; ++day)
            addNote("五月记事" + std::to_string(day), 5, day, 1779000000 + day);
        addNote("四月记事", 4, 30, 1778000000);
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            ASSERT_TRUE(stage.harness->tap("btnruredur"));
            stage.harness->advance(1);
            ASSERT_TRUE(stage.harness->tap("OpenTixing"));
            stage.harness->advance(1);
            auto* notes = dynamic_cast<QKVaRirViewController*>(stage.app->navigation->topViewController());
            ASSERT_NE(notes, nullptr);
            auto& table = *notes->youView;
            qk::Rect list = table.convertRectTo(table.bounds(), nullptr);
            double scale = stage.harness->screenshot().scale();
            int headerTop = int(std::ceil(list.y() * scale)), headerHeight = int(std::floor(18 * scale));
            qk::Image resting = stage.harness->screenshot();

            // Half a row and more up: the first rows' titles pass under the header.
            ASSERT_TRUE(stage.harness->wheel(list.center(), 1));
            stage.harness->advance(1);
            ASSERT_GT(table.contentOffset().y, 10);
            qk::Image scrolled = stage.harness->screenshot();
            if (visit == 0)
                stage.harness->saveScreenshot(std::string("notes-list-scrolled-") + name);
            EXPECT_LT(bandDifference(resting, scrolled, headerTop, headerHeight), 0.002)
                << "the rows show through the header";

            stage.app->navigation->popToRootViewController(qk::Animated::No);
            stage.harness->advance(1);
        }
        SubsystemCalls::forgetAll();
    }
}
