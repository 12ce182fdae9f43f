#include "GridTestSupport.h"
#include "calendar/TdCalendarView.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

// Pictures of whole months for people to look at: both themes, two device classes, a search
// result on top. The assertions only check what the pass decided about its badge views.
TEST(TdCalendarRender, MonthsInBothThemesOnTwoScreens)
{
    struct Shown {
        int year, month;
    } months[] = { { 2020, 5 }, { 2015, 2 } };
    std::filesystem::create_directories(gridtest::testOutput(""));
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        for (int theme : { 1, 0 }) {
            for (const auto& shown : months) {
                gridtest::BundleSandbox sandbox;
                qk::testing::VirtualClockGuard clock(qk::dateFrom(2020, 5, 23, 10, 0).timePoint());
                QKGlobal::SetQKSettingsValue("QKSettings_ZTColor", qk::Plist(theme));
                qk::Screen::main().setDeviceClass(device);
                qk::Rect screen = qk::Screen::main().bounds();
                auto window = std::make_shared<qk::Window>(screen);
                auto background = std::make_shared<qk::View>(screen);
                background->setBackgroundColor(
                    theme == 1 ? qk::Color::rgb255(40, 62, 92) : qk::Color::rgb255(246, 244, 238));
                window->addSubview(background);
                auto grid = TdCalendarView::initWithFrame({ 0, 0, screen.width(), screen.height() - 49 });
                background->addSubview(grid);

                char prefix[16];
                std::snprintf(prefix, sizeof prefix, "%d%02d", shown.year, shown.month);
                std::vector<std::string> hits;
                for (const auto& row : QKGlobal::SelectZRDataBySql(
                         std::string("select JYDATE,YI from JYDATA where JYDATE like '") + prefix + "%'", "b"))
                    hits.push_back(row[0]);
                ASSERT_FALSE(hits.empty());
                grid->setCurrentMonthDate({ shown.year, static_cast<std::int8_t>(shown.month), 1 });
                grid->SetZrResult(hits, "b"); // 订盟: a few days a month
                qk::Image picture = window->paint();

                const auto& data = grid->monthData();
                int first = grid->firstdayWeekIndex();
                for (int day = 1; day <= static_cast<int>(data.texts.size()); ++day) {
                    int position = MonthGrid::positionOfDay(first, day, false);
                    bool hit = std::find(hits.begin(), hits.end(),
                                   std::string(prefix) + (day < 10 ? "0" : "") + std::to_string(day))
                        != hits.end();
                    bool today = shown.month == 5 && day == 23;
                    bool expectDayOff = !hit && data.dayOff[day - 1];
                    EXPECT_EQ(!grid->pointArray1()[position]->isHidden(), expectDayOff) << day;
                    if (hit && !today) {
                        EXPECT_TRUE(grid->pointArray2()[position]->isHidden()) << day;
                    }
                }

                std::string name = std::string("grid-") + prefix + "-" + std::to_string(int(screen.width())) + "x"
                    + std::to_string(int(screen.height())) + "-theme" + std::to_string(theme) + ".png";
                EXPECT_TRUE(picture.writePNG(gridtest::testOutput(name))) << name;
            }
        }
    }
    qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
}

// A birthday titled Tom and an ordinary memo in May 2020: the birthday's title replaces the day's
// text and is drawn as important; the ordinary memo only gets its dot and the festival text stays.
TEST(TdCalendarRender, MemoTitlesAndDots)
{
    gridtest::BundleSandbox sandbox;
    qk::testing::VirtualClockGuard clock(qk::dateFrom(2020, 5, 23, 10, 0).timePoint());
    QKGlobal::setBackUpRestoreForQKRootView(); // the seed's table gains its last two columns
    struct Memo {
        const char* title;
        int day;
        MemoType type;
        MemoCycle cycle;
    } memos[] = {
        { "Tom", 12, MemoType::Birthday, MemoCycle::Yearly },
        { "买菜", 4, MemoType::Memo, MemoCycle::Once },
    };
    std::int64_t created = 1588000000;
    for (const auto& memo : memos) {
        MemoInput input;
        input.createSecond = created++;
        input.start = qk::dateFrom(2020, 5, memo.day, 9, 0);
        input.end = input.start;
        input.reminder = ReminderOffset::AtStart;
        input.cycle = memo.cycle;
        input.memoType = memo.type;
        input.title = memo.title;
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved()) << memo.title;
    }
    qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone47);
    qk::Rect screen = qk::Screen::main().bounds();
    auto window = std::make_shared<qk::Window>(screen);
    auto background = std::make_shared<qk::View>(screen);
    background->setBackgroundColor(qk::Color::rgb255(40, 62, 92));
    window->addSubview(background);
    auto grid = TdCalendarView::initWithFrame({ 0, 0, screen.width(), screen.height() - 49 });
    background->addSubview(grid);
    grid->setCurrentMonthDate({ 2020, 5, 1 });
    qk::Image picture = window->paint();

    const auto& data = grid->monthData();
    EXPECT_EQ(data.texts[11], "Tom生日8");
    EXPECT_EQ(data.texts[3], "五四青年节1");
    EXPECT_EQ(data.memoDays, (std::map<int, int> { { 4, 0 }, { 12, 1 } }));
    const auto& model = grid->model();
    ASSERT_TRUE(model.cell(12) && model.cell(4));
    EXPECT_EQ(model.cell(12)->text.style, MonthGrid::CellStyle::ImportantMemo);
    EXPECT_EQ(model.cell(12)->text.text, "Tom生日");
    EXPECT_TRUE(model.cell(12)->memoDot);
    EXPECT_EQ(model.cell(4)->text.text, "五四青年节");
    EXPECT_TRUE(model.cell(4)->memoDot);
    EXPECT_NE(model.cell(4)->memoDot, model.cell(12)->memoDot);
    EXPECT_FALSE(model.cell(5)->memoDot);

    std::filesystem::create_directories(gridtest::testOutput(""));
    EXPECT_TRUE(picture.writePNG(gridtest::testOutput("grid-202005-memos.png")));
    qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
}
