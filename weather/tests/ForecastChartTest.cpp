#include "weather/ForecastChart.h"

#include <gtest/gtest.h>

namespace {

// Curve data with the given scale ends, highs (yesterday first) and lows (yesterday first).
std::vector<std::string> curve(int top, int bottom, std::vector<int> highs, std::vector<int> lows)
{
    std::vector<std::string> q(24, "0");
    q[0] = std::to_string(top);
    q[23] = std::to_string(bottom);
    for (int column = 1; column <= 10; ++column) {
        int high = highs.at(std::size_t(column - 1));
        int low = lows.at(std::size_t(column - 1));
        q[column == 1 ? 10 : std::size_t(column - 1)] = std::to_string(high);
        q[column == 1 ? 20 : std::size_t(column + 9)] = std::to_string(low);
    }
    return q;
}

TEST(ForecastChart, ScaleAndVerticalPlaces)
{
    struct Case {
        int top, bottom, scale;
    };
    for (Case c :
        { Case { 30, 10, 7 }, Case { 25, -8, 4 }, Case { 30, -1, 4 }, Case { 12, 12, 0 }, Case { 1, 24, -6 } })
        EXPECT_EQ(ForecastChart::scaleFor(c.top, c.bottom), c.scale) << c.top << "/" << c.bottom;

    ForecastChart chart(
        curve(30, 10, { 30, 28, 27, 26, 25, 24, 23, 22, 21, 20 }, { 10, 12, 13, 14, 15, 16, 17, 18, 19, 20 }), 320);
    EXPECT_EQ(chart.scale(), 7);
    EXPECT_EQ(chart.highLabelFrame(1), (qk::Rect { 2, 105, 42, 30 }));
    EXPECT_EQ(chart.lowLabelFrame(1), (qk::Rect { 2, 285, 42, 30 }));
    EXPECT_EQ(chart.dayPictureFrame(1), (qk::Rect { 7, 80, 30, 27 }));
    EXPECT_EQ(chart.nightPictureFrame(1), (qk::Rect { 7, 310, 30, 27 }));
    EXPECT_EQ(chart.highPoint(1), (qk::Point { 20, 40 }));
    EXPECT_EQ(chart.lowPoint(1), (qk::Point { 20, 180 }));

    ForecastChart wide(curve(25, -8, std::vector<int>(10, 25), std::vector<int>(10, -8)), 320);
    EXPECT_EQ(wide.lowPoint(4).y, 172);
}

TEST(ForecastChart, TheDefaultCurveDataIsPlacedByTheSameFormulas)
{
    std::vector<std::string> defaults;
    for (int n = 1; n <= 24; ++n)
        defaults.push_back(std::to_string(n));
    ForecastChart chart(defaults, 320);
    EXPECT_EQ(chart.scale(), -6);
    EXPECT_EQ(chart.highText(1), "11");
    EXPECT_EQ(chart.lowText(10), "20");
    EXPECT_EQ(chart.highPoint(2).y, -6 * (1 - 2) + 40);
}

TEST(ForecastChart, TextsThatAreNotNumbersCountAsZero)
{
    std::vector<std::string> q(24, "x");
    q[0] = "20";
    q[10] = "-3";
    ForecastChart chart(q, 320);
    EXPECT_EQ(chart.bottom(), 0);
    EXPECT_EQ(chart.scale(), 7);
    EXPECT_EQ(chart.high(1), -3);
    EXPECT_EQ(chart.low(1), 0);
    EXPECT_EQ(chart.lowText(1), "x");
    // A short array reads as empty texts.
    ForecastChart shortData({ "5" }, 320);
    EXPECT_EQ(shortData.top(), 5);
    EXPECT_EQ(shortData.highText(3), "");
}

// Figures from the answer at the ends of the integer range read as missing; nothing overflows.
TEST(ForecastChart, FiguresNoChartCanHoldArePlacedAtZeroAndHideTheCurves)
{
    for (const char* extreme : { "9223372036854775807", "-2147483648", "2147483647", "100000" }) {
        SCOPED_TRACE(extreme);
        std::vector<std::string> q(24, extreme);
        q[0] = "-2147483648";
        q[23] = "2147483647";
        ForecastChart chart(q, 414);
        EXPECT_EQ(chart.top(), 0);
        EXPECT_EQ(chart.bottom(), 0);
        EXPECT_EQ(chart.scale(), 0);
        EXPECT_EQ(chart.high(1), 0);
        EXPECT_FALSE(chart.drawsCurves());
        EXPECT_EQ(chart.highLabel(1), "");
        EXPECT_EQ(chart.lowLabel(10), "");
    }
    ForecastChart sound(std::vector<std::string>(24, "-7"), 414);
    EXPECT_TRUE(sound.drawsCurves());
    EXPECT_EQ(sound.highLabel(1), "-7°");
    EXPECT_EQ(ForecastChart::scaleFor(2147483647, -2147483647 - 1), 0);
}

TEST(ForecastChart, ColumnsSpreadOverWiderScreens)
{
    struct Case {
        double width;
        double lastX;
        double content;
    };
    for (Case c : { Case { 320, 524, 560 }, Case { 375, 623, 656.25 }, Case { 414, 693.2, 724.5 } }) {
        SCOPED_TRACE(c.width);
        ForecastChart chart(std::vector<std::string>(24, "0"), c.width);
        EXPECT_NEAR(chart.highPoint(10).x, c.lastX, 1e-9);
        EXPECT_DOUBLE_EQ(chart.contentWidth(), c.content);
    }
    ForecastChart narrow(std::vector<std::string>(24, "0"), 320);
    std::vector<double> xs;
    for (int column = 1; column <= 10; ++column)
        xs.push_back(narrow.highPoint(column).x);
    EXPECT_EQ(xs, (std::vector<double> { 20, 76, 132, 188, 244, 300, 356, 412, 468, 524 }));
    ForecastChart middle(std::vector<std::string>(24, "0"), 375);
    EXPECT_DOUBLE_EQ(middle.highLabelFrame(6).x(), 5 * 11 + 280);
    EXPECT_DOUBLE_EQ(middle.dateCaptionX(3), 2 * 11 + 109);
}

TEST(ForecastTexts, CaptionsOfTheLaterColumns)
{
    EXPECT_EQ(ForecastTexts::weekCaptions(6).front(), "周一"); // Saturday
    EXPECT_EQ(ForecastTexts::weekCaptions(7).front(), "周二"); // Sunday
    EXPECT_EQ(ForecastTexts::weekCaptions(1),
        (std::vector<std::string> { "周三", "周四", "周五", "周六", "周日", "周一", "周二" }));
    struct Case {
        int year, month, day;
        const char* day4;
        const char* day5;
    };
    for (Case c :
        { Case { 2026, 12, 31, "2日", "3日" }, Case { 2026, 12, 30, "1日", "2日" }, Case { 2100, 2, 28, "2日", "3日" },
            Case { 2000, 2, 28, "1日", "2日" }, Case { 2026, 4, 29, "1日", "2日" } }) {
        auto captions = ForecastTexts::dateCaptions(c.year, c.month, c.day);
        EXPECT_EQ(captions[0], c.day4) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(captions[1], c.day5) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(ForecastTexts, WordsAndPictures)
{
    struct Case {
        const char* word;
        const char* shown;
        const char* day;
        const char* night;
    };
    for (Case c : { Case { "晴间多云", "多云", "多云白天", "多云晚上" },
             Case { "大部多云", "多云", "多云白天", "多云晚上" }, Case { "晴", "晴", "晴白天", "晴晚上" },
             Case { "雷阵雨", "雷阵雨", "雷阵雨", "雷阵雨" }, Case { "小雨", "小雨", "雨", "雨" },
             Case { "阵雪", "阵雪", "雪", "雪" }, Case { "雾", "雾", "阴", "阴" }, Case { "", "", "阴", "阴" } }) {
        SCOPED_TRACE(c.word);
        std::string shown = ForecastTexts::returnWeatherString(c.word);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(ForecastTexts::getimageday(shown), c.day);
        EXPECT_EQ(ForecastTexts::getimagenight(shown), c.night);
    }
}

TEST(ForecastTexts, LifeIndexesAndTheCityOfTheCache)
{
    EXPECT_EQ(ForecastTexts::lifeIndexText(0, "强", false), " 紫外线强");
    EXPECT_EQ(ForecastTexts::lifeIndexText(4, "", false), "运动指数网络异常");
    EXPECT_EQ(ForecastTexts::lifeIndexText(4, "", true), "運動指數網絡異常");
    EXPECT_EQ(ForecastTexts::lifeIndexText(1, "适宜", true), "洗車指數适宜");
    EXPECT_TRUE(ForecastTexts::cacheBelongsTo("北京市", "北京"));
    EXPECT_FALSE(ForecastTexts::cacheBelongsTo("北京", "上海"));
    EXPECT_FALSE(ForecastTexts::cacheBelongsTo("北京", ""));
    EXPECT_FALSE(ForecastTexts::cacheBelongsTo("", ""));
}

} // namespace
