#include "calendar/MonthGridModel.h"
#include "GridTestSupport.h"
#include "calendar/TdCalendarView.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

using namespace MonthGrid;
using qk::Color;

namespace {

// A grid made for a month and never drawn: everything asserted here is what reload() decided.
struct UndrawnGrid {
    UndrawnGrid(int year, int month, int todayDay, std::vector<std::string> hits)
        : clock(qk::dateFrom(year, month, todayDay, 10, 0).timePoint())
    {
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
        grid = TdCalendarView::initWithFrame({ 0, 8, 320, 492 });
        grid->setCurrentMonthDate({ year, static_cast<std::int8_t>(month), 1 });
        if (!hits.empty())
            grid->SetZrResult(std::move(hits), "b");
    }

    gridtest::BundleSandbox sandbox;
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<TdCalendarView> grid;
};

struct CellCase {
    int day;
    CellKind kind;
    CellStyle style;
    const char* upper;
    const char* lower;
    Badge badge;
    bool weekend;
    Color textColor;
};

void expectCells(const MonthGridModel& model, const std::vector<CellCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << model.year() << "-" << model.month() << "-" << c.day);
        const CellDecision* cell = model.cell(c.day);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, c.kind);
        EXPECT_EQ(cell->text.style, c.style);
        EXPECT_EQ(cell->lines.upper, c.upper);
        EXPECT_EQ(cell->lines.lower, c.lower);
        EXPECT_EQ(cell->badge, c.badge);
        EXPECT_EQ(cell->badgeInView, c.badge != Badge::None);
        EXPECT_EQ(cell->weekend, c.weekend);
        EXPECT_EQ(cell->textColor, c.textColor);
    }
}

const Color kTerm = Color::rgb255(63, 254, 32);
const Color kYellow = Color::yellow();
const Color kWhite = Color::white();

} // namespace

// May 2020 seen on 23 May, with a search that hits the 7th and the 12th: Labour Day and the days
// off around it, the make-up Saturday, Youth Day over two lines, the terms, the leap fourth month
// starting on today.
TEST(MonthGridModel, DecidesEveryCellOfMay2020)
{
    UndrawnGrid stage(2020, 5, 23, { "20200507", "20200512" });
    const MonthGridModel& model = stage.grid->model();
    EXPECT_EQ(model.rowHeights(), std::vector<int>(6, 66));
    expectCells(model,
        {
            { 1, CellKind::Day, CellStyle::Highlighted, "劳动节", "", Badge::DayOff, false, kYellow },
            { 2, CellKind::Day, CellStyle::Plain, "初十", "", Badge::DayOff, true, kWhite },
            { 4, CellKind::Day, CellStyle::Highlighted, "五四青年", "节", Badge::DayOff, false, kYellow },
            { 5, CellKind::Day, CellStyle::Term, "立夏", "", Badge::DayOff, false, kTerm },
            { 6, CellKind::Day, CellStyle::Plain, "十四", "", Badge::None, false, kWhite },
            { 7, CellKind::SearchHit, CellStyle::Highlighted, "卫塞节", "", Badge::None, false, kYellow },
            { 9, CellKind::Day, CellStyle::Plain, "十七", "", Badge::MakeUp, true, kWhite },
            { 10, CellKind::Day, CellStyle::Highlighted, "母亲节", "", Badge::None, true, kYellow },
            { 12, CellKind::SearchHit, CellStyle::Plain, "二十", "", Badge::None, false, kYellow },
            { 20, CellKind::Day, CellStyle::Term, "小满", "", Badge::None, false, kTerm },
            // Today keeps today's colours whatever the text is.
            { 23, CellKind::Today, CellStyle::Highlighted, "闰四月", "", Badge::None, true, kYellow },
            { 31, CellKind::Day, CellStyle::Plain, "初九", "", Badge::None, true, kWhite },
        });
    const CellDecision* today = model.cell(23);
    EXPECT_EQ(today->background, CellBackground::Circle);
    EXPECT_EQ(today->backgroundColor, Color::white().withAlpha(0.5));
    EXPECT_EQ(today->numberColor, kYellow); // a Saturday
    EXPECT_EQ(model.cell(7)->backgroundColor, Color::rgb255(244, 140, 70));
    EXPECT_EQ(model.cell(7)->numberColor, kWhite);
    EXPECT_EQ(model.cell(1)->position, 5);
    EXPECT_EQ(model.cell(31)->position, 35);
    EXPECT_EQ(model.cell(32), nullptr);

    // The badge views show what the model decided, before any drawing.
    for (const CellDecision& cell : model.cells()) {
        EXPECT_EQ(!stage.grid->pointArray1()[cell.position]->isHidden(), cell.badge == Badge::DayOff) << cell.day;
        EXPECT_EQ(!stage.grid->pointArray2()[cell.position]->isHidden(), cell.badge == Badge::MakeUp) << cell.day;
    }
}

// February 2015 seen on the lunar new year (19 February): the Spring Festival week off with a
// make-up Sunday before it and a make-up Saturday after it; the term on new year's day wins over
// the festival, and today's cell keeps today's colours; a search hit on a day off hides its badge.
TEST(MonthGridModel, DecidesEveryCellOfFebruary2015)
{
    UndrawnGrid stage(2015, 2, 19, { "20150220" });
    const MonthGridModel& model = stage.grid->model();
    EXPECT_EQ(model.rowHeights(), std::vector<int>(5, 66));
    EXPECT_EQ(model.firstWeekday(), 0);
    expectCells(model,
        {
            { 4, CellKind::Day, CellStyle::Term, "立春", "", Badge::None, false, kTerm },
            // The seventh nine begins on Valentine's Day; a nine's name goes over a festival.
            { 14, CellKind::Day, CellStyle::Highlighted, "七九", "", Badge::None, true, kYellow },
            { 15, CellKind::Day, CellStyle::Plain, "廿七", "", Badge::MakeUp, true, kWhite },
            { 18, CellKind::Day, CellStyle::Highlighted, "除夕", "", Badge::DayOff, false, kYellow },
            { 19, CellKind::Today, CellStyle::Term, "雨水", "", Badge::DayOff, false, kYellow },
            { 20, CellKind::SearchHit, CellStyle::Plain, "初二", "", Badge::None, false, kYellow },
            { 24, CellKind::Day, CellStyle::Plain, "初六", "", Badge::DayOff, false, kWhite },
            { 25, CellKind::Day, CellStyle::Plain, "初七", "", Badge::None, false, kWhite },
            { 28, CellKind::Day, CellStyle::Plain, "初十", "", Badge::MakeUp, true, kWhite },
        });
}

// Drawing only paints: two paints leave the model and every badge view as reload() left them.
TEST(MonthGridModel, APaintChangesNothing)
{
    UndrawnGrid stage(2020, 5, 23, { "20200507" });
    auto window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
    window->addSubview(stage.grid);
    auto badgeStates = [&] {
        std::vector<bool> hidden;
        for (const auto* views : { &stage.grid->pointArray(), &stage.grid->pointArray1(), &stage.grid->pointArray2() })
            for (const auto& view : *views)
                hidden.push_back(view->isHidden());
        return hidden;
    };
    const MonthGridModel before = stage.grid->model();
    const std::vector<bool> badgesBefore = badgeStates();
    const HeaderDecision headerBefore = before.header(320);
    window->paint();
    stage.grid->setNeedsDisplay();
    window->paint();
    EXPECT_EQ(stage.grid->model(), before);
    EXPECT_EQ(stage.grid->model().header(320), headerBefore);
    EXPECT_EQ(badgeStates(), badgesBefore);
}

// A long name wraps where its lines fit the column: on one line when it fits, else four
// characters above when they fit; a search hit keeps every remaining character below.
TEST(MonthGridModel, LongNamesWrapWhereTheLinesFit)
{
    gridtest::BundleSandbox sandbox;
    struct Case {
        double screenWidth;
        bool bigFont;
        const char* entry;
        bool searchHit;
        const char* upper;
        const char* lower;
    } cases[] = {
        { 320, false, "国家公祭日1", false, "国家公祭", "日" },
        { 414, false, "国家公祭日1", false, "国家公祭", "日" },
        { 320, false, "世界水日1", false, "世界水日", "" },
        { 320, false, "中国人民警察节1", false, "中国人民", "警察节" },
        { 320, false, "抗日战争胜利纪念日1", true, "抗日战争", "胜利纪念日" },
        { 320, false, "劳动节1", false, "劳动节", "" },
        // The big font fits three characters a line in a narrow column: a seven-character name
        // takes a smaller font rather than lose its end.
        { 320, true, "国家公祭日1", false, "国家公", "祭日" },
        { 320, true, "澳门回归纪念日1", false, "澳门回归", "纪念日" },
        { 320, true, "澳門迴歸紀念日1", false, "澳門迴歸", "紀念日" },
        { 414, true, "澳門迴歸紀念日1", false, "澳門迴歸", "紀念日" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " on " << c.screenWidth << (c.bigFont ? ", big font" : ""));
        MonthGridModel::Inputs in;
        in.year = 2020;
        in.month = 12;
        in.today = { 2020, 1, 1 };
        in.screenWidth = c.screenWidth;
        in.screenHeight = c.screenWidth == 320 ? 568 : 736;
        in.settings.bigFont = c.bigFont;
        in.data.texts.assign(31, "初一");
        in.data.texts[12] = c.entry;
        if (c.searchHit)
            in.zrDates = std::vector<std::string> { "20201213" };
        MonthGridModel model = MonthGridModel::decide(in);
        const CellDecision& cell = *model.cell(13);
        EXPECT_EQ(cell.lines.upper, c.upper);
        EXPECT_EQ(cell.lines.lower, c.lower);
        double column = c.screenWidth / 7;
        qk::Font font = qk::Font::systemFont(cell.lineFontSize);
        EXPECT_LE(qk::TextLayout::measure(cell.lines.upper, font).width, column);
        // A search hit keeps every character below, whatever its width.
        if (!c.searchHit) {
            EXPECT_LE(qk::TextLayout::measure(cell.lines.lower, font).width, column);
        }
    }
}

// Every festival name stays inside its cell, whatever the column, the font size and the first
// weekday: with Monday first 13 December 2026 (国家公祭日) is in the last column, where a line
// passing the cell's edge runs off the grid.
TEST(MonthGridModel, LinesStayInsideTheirCells)
{
    gridtest::BundleSandbox sandbox;
    const char* names[] = { "国家公祭日1", "中国人民警察节1", "世界水日1", "五四青年节1", "國家公祭日1" };
    for (double width : { 320.0, 375.0, 414.0 }) {
        for (bool big : { false, true }) {
            for (bool monday : { false, true }) {
                SCOPED_TRACE(testing::Message() << width << (big ? " big" : "") << (monday ? " Monday first" : ""));
                MonthGridModel::Inputs in;
                in.year = 2026;
                in.month = 12;
                in.today = { 2026, 1, 1 };
                in.screenWidth = width;
                in.screenHeight = width == 320 ? 568 : width == 375 ? 667 : 736;
                in.settings.bigFont = big;
                in.settings.mondayFirst = monday;
                for (int day = 1; day <= 31; ++day)
                    in.data.texts.push_back(names[day % std::size(names)]);
                in.data.texts[12] = "国家公祭日1";
                MonthGridModel model = MonthGridModel::decide(in);
                for (const auto& cell : model.cells()) {
                    // A long name may take a smaller font than the layout's.
                    qk::Font font = qk::Font::systemFont(cell.lineFontSize);
                    for (auto [line, origin] : { std::pair { cell.lines.upper, cell.upperOrigin },
                             std::pair { cell.lines.lower, cell.lowerOrigin } }) {
                        if (line.empty())
                            continue;
                        double right = origin.x + qk::TextLayout::measure(line, font).width;
                        EXPECT_GE(origin.x, cell.rect.x()) << cell.day << " " << line;
                        EXPECT_LE(right, cell.rect.maxX() + 0.01) << cell.day << " " << line;
                    }
                }
                if (monday) {
                    EXPECT_EQ(model.cell(13)->position % 7, 6);
                }
            }
        }
    }
}

// A name in two lines stays clear of the memo dot of the day below it, also on the short rows of
// the 3.5-inch screen, and its lines keep clear of the day number above them.
TEST(MonthGridModel, TwoLineNamesKeepClearOfTheRowBelow)
{
    gridtest::BundleSandbox sandbox;
    struct Screen {
        double width, height;
    } screens[] = { { 320, 480 }, { 320, 568 }, { 375, 667 }, { 414, 736 } };
    for (auto screen : screens) {
        for (bool big : { false, true }) {
            for (int layoutFlag : { 0, 1 }) {
                SCOPED_TRACE(testing::Message()
                    << screen.width << "x" << screen.height << (big ? " big" : "") << " layout " << layoutFlag);
                MonthGridModel::Inputs in;
                in.year = 2026;
                in.month = 3;
                in.today = { 2026, 1, 1 };
                in.screenWidth = screen.width;
                in.screenHeight = screen.height;
                in.settings.bigFont = big;
                in.settings.layoutFlag = layoutFlag;
                for (int day = 1; day <= 31; ++day)
                    in.data.texts.push_back("国际劳动妇女节1");
                MonthGridModel model = MonthGridModel::decide(in);
                Layout geometry = model.layout(screen.width);
                for (const auto& cell : model.cells()) {
                    ASSERT_FALSE(cell.lines.lower.empty()) << cell.day;
                    double bottom = cell.lowerOrigin.y
                        + qk::TextLayout::measure(cell.lines.lower, qk::Font::systemFont(cell.lineFontSize)).height - 2;
                    EXPECT_LE(bottom, geometry.memoDotFrame(cell.position + 7).y()) << cell.day;
                    EXPECT_GE(cell.upperOrigin.y, cell.numberOrigin.y + 22) << cell.day;
                    // The big font's 13-point lines stand 12 points apart, as the grid has always
                    // set them: the characters' ink is shorter than the font size.
                    EXPECT_GE(cell.lowerOrigin.y - cell.upperOrigin.y, cell.lineFontSize - 1) << cell.day;
                }
            }
        }
    }
}

// The header of a narrow screen: the triangle keeps clear of a two-digit month's "月", and the
// year line keeps clear of the main screen's 宜忌/记事 control (which ends at x = 122).
TEST(MonthGridModel, HeaderTextsKeepClearOfEachOther)
{
    gridtest::BundleSandbox sandbox;
    for (double width : { 320.0, 375.0, 414.0 }) {
        for (int month : { 5, 10, 11, 12 }) {
            SCOPED_TRACE(testing::Message() << width << " month " << month);
            MonthGridModel::Inputs in;
            in.year = 2020;
            in.month = month;
            in.screenWidth = width;
            in.screenHeight = width == 320 ? 568 : width == 375 ? 667 : 736;
            in.captions.yearSuffix = "年";
            in.captions.monthSuffix = "月";
            in.captions.yearLine = "庚子年(鼠年)";
            HeaderDecision header = MonthGridModel::decide(in).header(width);
            double titleRight
                = header.titleOrigin.x + qk::TextLayout::measure(header.title, qk::Font::boldSystemFont(21)).width;
            EXPECT_GE(header.triangle[0].x, titleRight + 3.9);
            EXPECT_GE(header.yearLineOrigin.x, 130);
            EXPECT_EQ(header.triangle[2].x - header.triangle[0].x, 5);
        }
    }
    // Where the title leaves room, the triangle stays where it always was.
    MonthGridModel::Inputs in;
    in.year = 2020;
    in.month = 5;
    in.captions.yearSuffix = "年";
    in.captions.monthSuffix = "月";
    EXPECT_EQ(MonthGridModel::decide(in).header(320).triangle[0], (qk::Point { 221, 32 }));
}

// The weekday names stand above the grid's top line (drawn with the grid-lines setting), which
// must not cut through them, nor the year line stand on them.
TEST(MonthGridModel, WeekdayNamesStandAboveTheGridsTopLine)
{
    gridtest::BundleSandbox sandbox;
    for (qk::Size screen :
        { qk::Size { 320, 480 }, qk::Size { 320, 568 }, qk::Size { 375, 667 }, qk::Size { 414, 736 } }) {
        for (bool big : { false, true }) {
            SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << (big ? " big" : ""));
            MonthGridModel::Inputs in;
            in.year = 2020;
            in.month = 5;
            in.screenWidth = screen.width;
            in.screenHeight = screen.height;
            in.settings.bigFont = big;
            in.settings.layoutFlag = 1; // the grid lines shown
            in.captions.yearLine = "庚子年(鼠年)";
            in.captions.weekdays = { "日", "一", "二", "三", "四", "五", "六" };
            MonthGridModel model = MonthGridModel::decide(in);
            HeaderDecision header = model.header(screen.width);
            const double line = kGridTop - model.layout(screen.width).gridLineLift();
            const double yearLineFoot = header.yearLineOrigin.y
                + qk::TextLayout::measure(header.yearLine, qk::Font::boldSystemFont(12)).height;
            for (std::size_t k = 0; k < 7; ++k) {
                double foot = header.weekdayOrigins[k].y
                    + qk::TextLayout::measure(header.weekdays[k], qk::Font::boldSystemFont(big ? 13 : 11)).height;
                EXPECT_LE(foot, line) << header.weekdays[k];
                EXPECT_GE(header.weekdayOrigins[k].y, yearLineFoot) << header.weekdays[k];
            }
        }
    }
}

// Memo marks: a day with memos gets a drawn dot (yellow for an important one, white otherwise);
// the important-memo picture shows only where no dot is drawn, and a search hit has neither.
TEST(MonthGridModel, MemoMarks)
{
    gridtest::BundleSandbox sandbox;
    MonthGridModel::Inputs in;
    in.year = 2020;
    in.month = 5;
    in.today = { 2020, 5, 23 };
    in.data.texts.assign(31, "初一");
    in.data.texts[9] = "妈妈生日8";
    in.data.texts[10] = "开会7";
    in.data.texts[11] = "生日8";
    in.data.texts[12] = "开会7";
    in.data.memoDays = { { 10, 1 }, { 11, 0 }, { 13, 1 }, { 23, 1 } };
    in.zrDates = std::vector<std::string> { "20200513" };
    MonthGridModel model = MonthGridModel::decide(in);
    struct Case {
        int day;
        std::optional<Color> dot;
        DotView view;
        CellStyle style;
    } cases[] = {
        { 10, kYellow, DotView::Hidden, CellStyle::ImportantMemo },
        { 11, kWhite, DotView::Hidden, CellStyle::Memo },
        { 12, std::nullopt, DotView::Important, CellStyle::ImportantMemo },
        { 13, std::nullopt, DotView::Hidden, CellStyle::Memo }, // a search hit
        { 23, kYellow, DotView::Hidden, CellStyle::Plain }, // today
        { 14, std::nullopt, DotView::Hidden, CellStyle::Plain },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(model.cell(c.day)->memoDot, c.dot);
        EXPECT_EQ(model.cell(c.day)->dotView, c.view);
        EXPECT_EQ(model.cell(c.day)->text.style, c.style);
    }
}
