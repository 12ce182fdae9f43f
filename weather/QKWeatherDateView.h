#pragma once

#include "platform/ui/ScrollView.h"
#include "weather/ForecastChart.h"

#include <memory>
#include <optional>

// The curve view: the highs in yellow and the lows in green over the ten columns, the segment
// from yesterday to today dashed, a white dot at every day.
class lineView : public qk::View {
public:
    explicit lineView(const qk::Rect& frame);

    void setChart(ForecastChart chart);
    const std::optional<ForecastChart>& chart() const { return m_chart; }

    void drawRect(qk::GraphicsContext& context, const qk::Rect& rect) override;
    void drawXian(qk::GraphicsContext& context);

    std::string className() const override { return "lineView"; }

private:
    std::optional<ForecastChart> m_chart;
};

// The forecast panel's horizontally scrolling date strip: it holds the chart cells of the
// forecast view and one curve view, which reload() replaces with a fresh one drawn from the
// curve data.
class QKWeatherDateView : public qk::ScrollView {
public:
    explicit QKWeatherDateView(const qk::Rect& frame);

    // Frame to the screen width and 415 points high, content 1.75 screen widths, and a fresh
    // curve view for the chart.
    void reload(const ForecastChart& chart);
    lineView* curve() const { return m_curve.get(); }

    static constexpr double kHeight = 415;
    static constexpr double kCurveTop = 100;

    std::string className() const override { return "QKWeatherDateView"; }

private:
    std::shared_ptr<lineView> m_curve;
};
