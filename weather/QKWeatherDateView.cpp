#include "weather/QKWeatherDateView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

enum class Curve { Highs, Lows };

void drawCurve(qk::GraphicsContext& context, const ForecastChart& chart, Curve which, const qk::Color& color)
{
    auto point = [&](int column) { return which == Curve::Highs ? chart.highPoint(column) : chart.lowPoint(column); };
    context.setLineWidth(1);
    context.setLineCap(qk::LineCap::Butt);
    context.setStrokeColor(color);
    // Yesterday to today is dashed.
    context.setLineDash(0, { 3 });
    context.beginPath();
    context.moveTo(point(1));
    context.addLineTo(point(2));
    context.strokePath();
    context.setLineDash(0, {});
    context.beginPath();
    context.moveTo(point(2));
    for (int column = 3; column <= ForecastChart::kColumns; ++column)
        context.addLineTo(point(column));
    context.strokePath();

    context.setLineWidth(3);
    context.setStrokeColor(qk::Color::white());
    for (int first : { 1, 6 }) {
        context.beginPath();
        for (int column = first; column < first + 5; ++column)
            context.addEllipseInRect(which == Curve::Highs ? chart.highDot(column) : chart.lowDot(column));
        context.strokePath();
    }
}

} // namespace

lineView::lineView(const qk::Rect& frame)
    : qk::View(frame)
{
    setBackgroundColor(qk::Color::clear());
}

void lineView::setChart(ForecastChart chart)
{
    m_chart = std::move(chart);
    setNeedsDisplay();
}

void lineView::drawRect(qk::GraphicsContext& context, const qk::Rect&)
{
    drawXian(context);
}

void lineView::drawXian(qk::GraphicsContext& context)
{
    if (!m_chart || !m_chart->drawsCurves())
        return;
    drawCurve(context, *m_chart, Curve::Highs, qk::Color { 1, 1, 0, 1 });
    drawCurve(context, *m_chart, Curve::Lows, qk::Color { 14 / 255.0, 202 / 255.0, 54 / 255.0, 1 });
}

QKWeatherDateView::QKWeatherDateView(const qk::Rect& frame)
    : qk::ScrollView(frame)
{
}

void QKWeatherDateView::reload(const ForecastChart& chart)
{
    for (const auto& child : std::vector(subviews())) {
        if (dynamic_cast<lineView*>(child.get()))
            child->removeFromSuperview();
    }
    double width = qk::Screen::main().bounds().width();
    setFrame({ frame().x(), frame().y(), width, kHeight });
    setShowsHorizontalScrollIndicator(false);
    setContentSize({ chart.contentWidth(), kHeight });
    m_curve = std::make_shared<lineView>(qk::Rect { 0, kCurveTop, chart.contentWidth(), kHeight });
    m_curve->setChart(chart);
    addSubview(m_curve);
    // The chart cells lie above the curve.
    sendSubviewToBack(m_curve.get());
}
