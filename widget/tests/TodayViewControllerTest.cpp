/*
 * Checks the widget from the inside out: the content line built for a date, the weather line
 * parsed from raw text, then the whole widget launched inside a host at several widths, dates and
 * scripts. The fixture plays the application's part: rows added to it reach the widget through
 * handOver(), so a test adds, hands over and only then reads. Whole-widget tests also set up the
 * local content server and the shared settings before they open the harness, because the widget
 * fills itself once as it loads.
 */
#include "widget/TodayViewController.h"
#include "widget/AppExtensionPublic.h"
#include "widget/tests/WidgetFixture.h"

#include "engine/QKGlobalDateHelpers.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/WidgetHost.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Application.h"
#include "testing/AppHarness.h"
#include "testing/HostileFiles.h"
#include "testing/LocalContentServer.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qk::Rect;

constexpr const char* kBeijing = R"({"weather":[{"city_name":"北京","city_id":"101010100","now":{"text":"晴"},
    "future":[{"date":"2020-05-23","high":"25","low":"12","text":"晴"}]}]})";
// Made too wide for the weather label: an eight-character city, two negative degrees and a
// seven-character sky. It has no city_id and no date, which the line does not need.
constexpr const char* kLongWeather = R"({"weather":[{"city_name":"乌鲁木齐市米东区","now":{"text":"雷阵雨伴有冰雹"},
    "future":[{"high":"-12","low":"-25"}]}]})";

// Drops the colour runs and keeps the text as stored. Checks on the program's words in the
// handed-over script use text().shown() instead.
std::string plain(const qk::AttributedString& line)
{
    return line.string();
}

// The white stretch of the line: start and length in characters; (0, 0) when none.
std::pair<std::size_t, std::size_t> whiteRange(const qk::AttributedString& line)
{
    // Stops at the first white run, so several festivals match an expected stretch only if one run
    // covers them all.
    for (const auto& run : line.runs()) {
        if (run.attributes.color && *run.attributes.color == qk::Color::white())
            return { run.location, run.length };
    }
    return { 0, 0 };
}

// Calls the content line directly on a controller whose view is never loaded, so no host, screen
// or server is needed and the script is set by hand with setJTType.
class TodayContentTest : public ::testing::Test {
protected:
    qk::Date day(int d) const { return QKGlobal::localDate(2020, 5, d, 10); }

    // Declared before the widget, so the fixture is ready when the controller is constructed and
    // is destroyed after it.
    WidgetFixture fixture;
    TodayViewController widget;
};

TEST_F(TodayContentTest, FestivalsComeFirstInWhiteThenMemos)
{
    fixture.addFestival({ .title = "世界水日", .country = 1, .cycle = 4, .month = 5, .day = 23 });
    fixture.addFestival({ .title = "世界森林日", .country = 1, .cycle = 4, .month = 5, .day = 23 });
    fixture.addMemo({ .title = "开会", .year = 2020, .month = 5, .day = 23 });
    // With an empty title the memo shows its content instead, so 买菜 has to turn up in the line.
    fixture.addMemo({ .title = "", .year = 2020, .month = 5, .day = 23, .content = "买菜" });
    fixture.handOver();
    auto line = widget.loadDataForJieRiAndRurEdurAndShengRi(day(23));
    // Only the festivals' order is fixed here, as an exact prefix with one space after each
    // caption. The memos are searched for, so either may come first.
    EXPECT_EQ(plain(line).substr(0, std::string("世界水日 世界森林日 ").size()), "世界水日 世界森林日 ");
    EXPECT_NE(plain(line).find("开会  "), std::string::npos);
    EXPECT_NE(plain(line).find("买菜  "), std::string::npos);
    // Characters are counted, not UTF-8 bytes: 4 + 1 for 世界水日 and its space, 5 + 1 for 世界森林日 and
    // its space, 11 in all. The memos after them stay outside the white run.
    EXPECT_EQ(whiteRange(line), std::make_pair(std::size_t(0), std::size_t(11)));
}

TEST_F(TodayContentTest, BirthdaysAndAnniversariesInTheScriptOfTheApplication)
{
    // A yearly memo that began in 2019 falls on the same date in 2020, and its type adds 生日 to the
    // title.
    fixture.addMemo({ .title = "妈妈", .memoType = 2, .cycle = 4, .year = 2019, .month = 5, .day = 23 });
    fixture.handOver();
    auto line = widget.loadDataForJieRiAndRurEdurAndShengRi(day(23));
    EXPECT_EQ(plain(line), "妈妈生日  ");
    EXPECT_EQ(whiteRange(line), std::make_pair(std::size_t(0), std::size_t(0)));

    // The 24th has no item of its own, as the birthday falls on the 23rd, so the line moves on to
    // the 25th and puts 明天： in front.
    fixture.addMemo({ .title = "结婚", .memoType = 3, .cycle = 4, .year = 2010, .month = 5, .day = 25 });
    fixture.handOver();
    widget.setJTType("1");
    // Only the program's word changes script: 纪念日 becomes 紀念日, while 结婚, typed by the user, stays
    // simplified.
    EXPECT_EQ(widget.loadDataForJieRiAndRurEdurAndShengRi(day(24)).text().shown(), "明天：结婚紀念日  ");
    widget.setJTType("0");
    EXPECT_EQ(widget.loadDataForJieRiAndRurEdurAndShengRi(day(24)).text().shown(), "明天：结婚纪念日  ");
}

TEST_F(TodayContentTest, NothingTodayShowsTomorrowWithItsFestivalInWhite)
{
    fixture.addFestival({ .title = "世界水日", .country = 1, .cycle = 4, .month = 5, .day = 24 });
    fixture.handOver();
    auto line = widget.loadDataForJieRiAndRurEdurAndShengRi(day(23));
    EXPECT_EQ(plain(line), "明天：世界水日 ");
    // The prefix 明天： takes characters 0 to 2 and is not white. The run starts at 3 and covers the
    // four-character caption and its space, 5 in all.
    EXPECT_EQ(whiteRange(line), std::make_pair(std::size_t(3), std::size_t(5)));
}

TEST_F(TodayContentTest, DailyMemosUntilTheirSeriesEndsAndNoLunarMonthly)
{
    // A lunar monthly memo on the first of every lunar month: 2020-05-23 is one.
    fixture.addMemo({ .title = "初一", .cycle = 5, .year = 2020, .month = 4, .day = 23 });
    // Ended on 2020-05-20 at 09:00.
    fixture.addMemo({ .title = "已停",
        .cycle = 1,
        .year = 2020,
        .month = 5,
        .day = 1,
        .lastTimeSet = std::int64_t(QKGlobal::localDate(2020, 5, 20, 9).timeIntervalSince1970()) });
    // Has no end set, so it still runs on the 23rd. The exact comparison below then also proves
    // that the lunar memo and the ended one are both missing.
    fixture.addMemo({ .title = "跑步", .cycle = 1, .year = 2020, .month = 5, .day = 1 });
    fixture.handOver();
    EXPECT_EQ(plain(widget.loadDataForJieRiAndRurEdurAndShengRi(day(23))), "跑步  ");
    // On the day it ended it still shows.
    EXPECT_NE(plain(widget.loadDataForJieRiAndRurEdurAndShengRi(day(20))).find("已停"), std::string::npos);
}

TEST_F(TodayContentTest, TheDaysSayingElseNothing)
{
    // No festival or memo was added, so the 23rd, 24th and 25th are all empty and the line falls
    // through to the saying, which carries no colour run.
    auto word = widget.loadDataForJieRiAndRurEdurAndShengRi(day(23));
    EXPECT_FALSE(plain(word).empty());
    EXPECT_TRUE(word.runs().empty());
    widget.setJTType("1");
    auto traditional = widget.loadDataForJieRiAndRurEdurAndShengRi(day(23));
    EXPECT_FALSE(plain(traditional).empty());
    // The stored text itself differs, before any conversion for display, so the saying was read
    // from another list and not merely shown in another script.
    EXPECT_NE(plain(traditional), plain(word));

    // With the sayings gone too, nothing is left to fall back on and the line is empty rather than
    // an error.
    std::filesystem::remove(WidgetHandOver::sharedDailyWordsPath());
    EXPECT_EQ(plain(widget.loadDataForJieRiAndRurEdurAndShengRi(day(23))), "");
}

// A FIFO or a link to /dev/zero in place of the application's copy reads as a damaged copy: no
// memos, the day's saying. The widget used to wait at SQLite's open for ever.
TEST_F(TodayContentTest, ACopyThatIsNoFileReadsAsADamagedOne)
{
    fixture.addMemo({ .title = "开会", .year = 2020, .month = 5, .day = 23 });
    fixture.handOver();
    std::string copy = WidgetHandOver::sharedDatabasePath();
    qk::files::remove(copy);
    ASSERT_TRUE(qk::files::write(copy, "no database"));
    // The line for a plain damaged copy is the yardstick: each odd kind of copy below must give
    // exactly this text.
    auto damaged = plain(widget.loadDataForJieRiAndRurEdurAndShengRi(day(23)));
    EXPECT_EQ(damaged.find("开会"), std::string::npos);
    EXPECT_FALSE(damaged.empty()) << "the day's saying";
    for (auto kind : { qk::HostileFiles::NotAFile::Fifo, qk::HostileFiles::NotAFile::LinkToZeroes }) {
        SCOPED_TRACE(qk::HostileFiles::describe(kind));
        qk::files::remove(copy);
        ASSERT_TRUE(qk::HostileFiles::putInPlaceOfAFile(copy, kind));
        EXPECT_EQ(plain(widget.loadDataForJieRiAndRurEdurAndShengRi(day(23))), damaged);
    }
}

TEST(TodayWeatherLine, ReadsTheFirstCityAndForecastDay)
{
    EXPECT_EQ(TodayViewController::weatherLineOf(kBeijing), "北京  12℃/25℃  晴");
    // The content server's sample leaves today's high out in the evening: one degree stands for the
    // temperature now, the same the weather page shows, not the night's low.
    EXPECT_EQ(TodayViewController::weatherLineOf(R"({"weather":[{"city_name":"北京","now":{"text":"晴","temperature":"17"},
        "future":[{"high":null,"low":"14"}]}]})"),
        "北京  17℃  晴");
    // With neither a high nor a temperature for now, the forecast's low is the last resort, so 14
    // stands alone without a slash.
    EXPECT_EQ(TodayViewController::weatherLineOf(
                  R"({"weather":[{"city_name":"北京","now":{"text":"晴"},"future":[{"high":null,"low":"14"}]}]})"),
        "北京  14℃  晴");
    // Each text breaks at a different depth: no JSON at all, a list at the top, no city, no
    // forecast, an empty forecast, and a string where the city list belongs.
    for (const char* bad : { "", "<html>", "[]", R"({"weather":[]})", R"({"weather":[{"city_name":"北京"}]})",
             R"({"weather":[{"city_name":"北京","future":[]}]})", R"({"weather":"北京"})" })
        EXPECT_EQ(TodayViewController::weatherLineOf(bad), std::nullopt) << bad;
}

// The widget as its host shows it, on a screen strip of the width, on the given day.
class TodayWidgetTest : public ::testing::Test {
protected:
    // Launches a fresh application with the clock set to the date. The caller keeps the harness
    // for as long as it looks at the widget.
    std::unique_ptr<qk::testing::AppHarness> open(double width, const std::string& date = "2020-05-23 10:00:00")
    {
        qk::testing::AppHarness::Options options;
        // 414 and 768 share this device class, yet the layout test expects different line widths
        // for them, so the layout has to go by the width.
        options.device = width >= 414 ? qk::DeviceClass::Phone55 : qk::DeviceClass::Phone4;
        options.screenSize = qk::Size { width, 100 };
        options.dateTime = date;
        auto harness = std::make_unique<qk::testing::AppHarness>(
            [] {
                return std::make_shared<qk::WidgetHostDelegate>(
                    [] { return std::make_shared<TodayViewController>(); }, qk::Outbox::openURL);
            },
            options);
        EXPECT_TRUE(harness->launch());
        // Gives the weather request, which runs on a worker, time to answer before a test reads
        // the labels.
        harness->advance(0.5);
        return harness;
    }
    // Reaches the widget through the running application's delegate, so it may be called only
    // after open(). A widget of another class makes the reference cast throw.
    static TodayViewController& widget()
    {
        auto* host = dynamic_cast<qk::WidgetHostDelegate*>(qk::Application::shared().delegate());
        return dynamic_cast<TodayViewController&>(*host->widget());
    }
    qk::Plist cache() { return AppExtensionPublic::getExtensionPlist(); }

    WidgetFixture fixture;
    qk::testing::LocalContentServer server;
};

TEST_F(TodayWidgetTest, OnlyThe320And414ScreensChangeTheLayout)
{
    server.useAsContentServer();
    struct Case {
        double width;
        double addX, weatherWidth, touchWidth, line;
        Rect content;
        double preferredWidth;
    };
    // The sizes do not scale with the screen: from 320 to 375 the button moves 35 points while the
    // content grows by 50. 768 expects the same numbers as 375, the layout for any width without
    // its own case.
    for (auto c : { Case { 320, 237, 95, 234, 0.5, { 87, 70, 160, 27 }, 270 },
             Case { 375, 272, 145, 260, 0.5, { 87, 70, 210, 27 }, 320 },
             Case { 414, 317, 184, 308, 1.0 / 3, { 87, 70, 260, 27 }, 359 },
             Case { 768, 272, 145, 260, 0.5, { 87, 70, 210, 27 }, 320 } }) {
        auto harness = open(c.width);
        auto& w = widget();
        EXPECT_EQ(w.AddButton->frame().x(), c.addX) << c.width;
        EXPECT_EQ(w.weatherLabel->frame().width(), c.weatherWidth) << c.width;
        EXPECT_EQ(w.touchAction->frame().width(), c.touchWidth) << c.width;
        // A third has no exact binary value, so this one comparison allows for rounding.
        EXPECT_DOUBLE_EQ(w.LineLabel->frame().width(), c.line) << c.width;
        EXPECT_EQ(w.contentLabel->frame(), c.content) << c.width;
        EXPECT_EQ(w.preferredContentSize().width, c.preferredWidth) << c.width;
        // The view begins at 43 on each width and ends inside the screen: 43 + 270 = 313 of 320,
        // 43 + 359 = 402 of 414.
        EXPECT_EQ(w.view()->frame(), (Rect { 43, 0, c.preferredWidth, 100 })) << c.width;
        EXPECT_EQ(w.dayLabel->text(), "23");
        EXPECT_EQ(w.monthLable->text(), "2020年5月");
        EXPECT_EQ(w.weekLabel->text(), "周六");
        EXPECT_EQ(w.timeLabel->text(), "巳时");
        EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*w.nongLiLabel)) << c.width;
        // 2020-05-23 opens the leap fourth month.
        EXPECT_EQ(w.nongLiLabel->text(), "闰四月初一 ");
        harness->saveScreenshot("widget-" + std::to_string(int(c.width)));
    }
}

// The widget's own words (weekday, double hour, leap month, 明天) follow the script the
// application hands over; a festival's caption and the day's saying come from their traditional
// lists as they stand (converted again, 鄰里 would turn into 鄰裏); the user's words stay.
TEST_F(TodayWidgetTest, ItsWordsFollowTheApplicationsScriptAndTheUsersStay)
{
    server.useAsContentServer();
    fixture.addMemo({ .title = "买菜", .year = 2020, .month = 5, .day = 24 });
    fixture.handOver();
    struct Case {
        const char* script;
        const char* date;
        const char* week;
        const char* hour;
        const char* lunar;
        const char* content;
    };
    // The two cases around midnight share the double hour 子, which starts at 23:00, but the
    // weekday and lunar date change only at 00:00. The memo of the 24th then loses its 明天： prefix.
    for (auto c : {
             Case { "0", "2020-05-23 10:00:00", "周六", "巳时", "闰四月初一 ", "明天：买菜  " },
             Case { "1", "2020-05-23 10:00:00", "週六", "巳時", "閏四月初一 ", "明天：买菜  " },
             Case { "1", "2020-05-23 23:30:00", "週六", "子時", "閏四月初一 ", "明天：买菜  " },
             Case { "1", "2020-05-24 00:10:00", "週日", "子時", "閏四月初二 ", "买菜  " },
             Case { "1", "2020-04-26 18:59:00", "週日", "酉時", "四月初四 ", "和得鄰里好，猶如拾片寶。" },
         }) {
        SCOPED_TRACE(std::string(c.script) + " " + c.date);
        fixture.setSuite("JTTYPE", c.script);
        // The caption list is chosen by the script at first use and then kept, so without this a
        // later case would still read the list of an earlier one.
        AppExtensionPublic::ForgetCaches();
        auto harness = open(375, c.date);
        auto& w = widget();
        EXPECT_EQ(w.weekLabel->shownRuns().shown(), c.week);
        EXPECT_EQ(w.timeLabel->shownRuns().shown(), c.hour);
        EXPECT_EQ(w.nongLiLabel->shownRuns().shown(), c.lunar);
        ASSERT_TRUE(w.contentLabel->attributedText());
        EXPECT_EQ(w.contentLabel->attributedText()->text().shown(), c.content);
        harness->saveScreenshot(std::string("widget-script-") + c.script + "-" + std::string(c.date).substr(0, 10));
    }
}

TEST_F(TodayWidgetTest, WeatherFromTheServerThenFromTheCacheThenOffline)
{
    server.addFile("/weather/101010100.txt", kBeijing);
    server.useAsContentServer();
    {
        auto harness = open(375);
        EXPECT_EQ(widget().weatherLabel->text(), "北京  12℃/25℃  晴");
    }
    // No weather city handed over: the default city, stored under its id.
    EXPECT_EQ(cache().get("OldCity").string(), "101010100");
    EXPECT_EQ(cache().get("WeatherDate").string(), "23");
    EXPECT_EQ(cache().get("WeatherData").string(), "北京  12℃/25℃  晴");
    // This count is the baseline: it must still be 1 after the next launch, which shows that the
    // line came from the cache.
    EXPECT_EQ(server.server().requests().size(), 1u);

    // The city handed over is the cached one, and the cache is of the 23rd: no request, on the
    // 23rd of a later month too.
    fixture.setSuite("WeatherCity", "101010100");
    AppExtensionPublic::ForgetCaches();
    {
        auto harness = open(375, "2020-07-23 08:00:00");
        EXPECT_EQ(widget().weatherLabel->text(), "北京  12℃/25℃  晴");
    }
    EXPECT_EQ(server.server().requests().size(), 1u);

    // Another day with the server down: the cached line, and the cache as it was.
    server.addFile("/weather/101010100.txt", "<html>down for maintenance</html>");
    // The answer fails twice over, by its status and by a body that is no weather file.
    server.setFixture("/weather/101010100.txt", { .status = 503 });
    AppExtensionPublic::ForgetCaches();
    {
        auto harness = open(375, "2020-07-24 08:00:00");
        EXPECT_EQ(widget().weatherLabel->text(), "北京  12℃/25℃  晴");
        EXPECT_EQ(widget().nongLiLabel->text(), "六月初四 ");
        harness->saveScreenshot("widget-offline-375");
    }
    // Had the failed fetch stored 24, later launches that day would take the old line for current
    // and not ask again.
    EXPECT_EQ(cache().get("WeatherDate").string(), "23");
}

TEST_F(TodayWidgetTest, ALongWeatherLineTakesTheWeekdaysPlace)
{
    server.addFile("/weather/101010100.txt", kLongWeather);
    server.useAsContentServer();
    // The long captions and the memo are not checked; they fill the content line in the
    // screenshots.
    fixture.addFestival({ .title = "世界防治荒漠化和干旱日", .country = 1, .cycle = 4, .month = 5, .day = 23 });
    fixture.addFestival({ .title = "马丁·路德·金纪念日", .country = 1, .cycle = 4, .month = 5, .day = 23 });
    fixture.addMemo({ .title = "给妈妈打电话问问周末回不回家吃饭", .year = 2020, .month = 5, .day = 23 });
    fixture.handOver();
    for (double width : { 320.0, 414.0 }) {
        auto harness = open(width);
        auto& w = widget();
        EXPECT_EQ(w.weatherLabel->text(), "乌鲁木齐市米东区  -25℃/-12℃  雷阵雨伴有冰雹");
        // The weather line becomes as wide as the content line, 160 points at 320 and 260 at 414,
        // while the weekday goes to the same x on both and to the double hour's height.
        EXPECT_EQ(w.weatherLabel->frame(), (Rect { 87, 38, w.contentLabel->frame().width(), 22 })) << width;
        EXPECT_EQ(w.weekLabel->frame().x(), 202) << width;
        EXPECT_EQ(w.weekLabel->frame().y(), w.timeLabel->frame().y()) << width;
        harness->saveScreenshot("widget-long-" + std::to_string(int(width)));
    }
}

TEST_F(TodayWidgetTest, ButtonsOpenTheApplication)
{
    server.useAsContentServer();
    auto harness = open(320);
    EXPECT_TRUE(harness->tap("AddButton"));
    EXPECT_TRUE(harness->tap("touchAction"));
    harness->advance(0.1);
    // The addresses are compared in the order of the taps, so swapped button actions would fail
    // too.
    EXPECT_EQ(qk::Outbox::openedURLs(),
        (std::vector<std::string> { TodayViewController::kNewMemoURL, TodayViewController::kOpenURL }));
    auto log = fixture.sandbox().logLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                  [](const std::string& line) { return line.find("open url result:1") != std::string::npos; }),
        2);
    // The update request answers at once.
    qk::NCUpdateResult result = qk::NCUpdateResult::Failed;
    // The result starts as Failed and is read without advancing the clock, so an answer that came
    // later would not count.
    widget().widgetPerformUpdateWithCompletionHandler([&](qk::NCUpdateResult r) { result = r; });
    EXPECT_EQ(result, qk::NCUpdateResult::NewData);
}

} // namespace
