#include "GridTestSupport.h"
#include "calendar/DayMemoSource.h"
#include "calendar/DayPageData.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalUserDatabase.h"

#include <gtest/gtest.h>

// Once the calendar's pages are registered, the day page lists the memos the memo queries find,
// a daily series no longer after its end.
TEST(DayMemoWiring, TheDayPageReadsTheMemoQueries)
{
    gridtest::BundleSandbox sandbox;
    QKGlobal::setBackUpRestoreForQKRootView();
    MemoInput input;
    input.createSecond = 1780000000;
    input.start = qk::dateFrom(2026, 6, 1, 9, 0);
    input.end = qk::dateFrom(2026, 6, 3, 18, 0);
    input.title = "三天";
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved());

    registerCalendarPages();
    struct Case {
        int day;
        std::size_t rows;
    } cases[] = { { 31, 0 }, { 1, 1 }, { 3, 1 }, { 4, 0 } };
    for (const auto& c : cases) {
        qk::CivilDate day = c.day == 31 ? qk::CivilDate { 2026, 5, 31 } : qk::CivilDate { 2026, 6, c.day };
        auto rows = DayPageData::memoRows(day);
        EXPECT_EQ(rows.size(), c.rows) << c.day;
        if (!rows.empty()) {
            EXPECT_EQ(rows[0].title, "三天");
        }
    }
    DayMemoSource::setSource({}, {});
    PageRegistry::forgetAll();
}
