#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "weather/QKWeatherDateView.h"

#include <gtest/gtest.h>

namespace {

// Highs all 30 and lows all 10 on a 30-to-10 scale: the high curve runs along y 40, the low
// curve along y 180 of the curve view.
ForecastChart flatChart()
{
    std::vector<std::string> q(24, "0");
    q[0] = "30";
    q[23] = "10";
    for (int n = 1; n <= 10; ++n)
        q[std::size_t(n)] = "30";
    for (int n = 11; n <= 20; ++n)
        q[std::size_t(n)] = "10";
    return ForecastChart(q, 320);
}

TEST(TemperatureCurve, YellowHighsGreenLowsDashedFromYesterdayAndWhiteDots)
{
    lineView curve({ 0, 0, 560, 415 });
    curve.setChart(flatChart());
    qk::Image image
        = qk::Image::render({ 560, 415 }, 1, [&](qk::GraphicsContext& context) { curve.drawXian(context); });
    auto at = [&](double x, double y) { return image.pixel(int(x), int(y)); };

    // Solid from today on: every point between the columns is drawn.
    for (double x : { 100.0, 101.0, 102.0, 103.0 }) {
        EXPECT_GT(at(x, 40).a, 0.5) << x;
        EXPECT_GT(at(x, 40).r, 0.9) << x;
        EXPECT_LT(at(x, 40).b, 0.2) << x;
        EXPECT_GT(at(x, 180).g, 0.6) << x;
        EXPECT_LT(at(x, 180).r, 0.2) << x;
    }
    // Yesterday to today is dashed: some points of that segment are left out.
    int gaps = 0;
    for (int x = 30; x < 70; ++x)
        gaps += at(x, 40).a < 0.1 ? 1 : 0;
    EXPECT_GT(gaps, 10);
    // A white dot at every day.
    EXPECT_GT(at(21.5, 40.5).b, 0.9);
    EXPECT_GT(at(525.5, 180.5).b, 0.9);
    // Nothing between the curves.
    EXPECT_LT(at(100, 110).a, 0.1);
}

} // namespace
