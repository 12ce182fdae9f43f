#pragma once

#include "platform/graphics/Geometry.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The geometry and texts of the forecast panel's chart, from plain values: the cached curve data
// (QKSettings_QXT, decimal texts), the screen width and today's date. Ten columns: yesterday,
// today and forecast days 1 to 8, numbered 1 to 10.
class ForecastChart {
public:
    static constexpr int kColumns = 10;

    ForecastChart(const std::vector<std::string>& qxt, double screenWidth);

    // A curve-data text as an integer; 0 when it is not a number.
    static int value(const std::string& text);
    // The figure a curve-data text holds; none when it holds no number, or one beyond what any
    // chart of temperatures shows.
    static std::optional<int> figure(const std::string& text);
    // Every column has its two figures: only then are the curves drawn and the figures shown.
    bool drawsCurves() const { return m_drawsCurves; }
    // Points per degree: 150 / (top − bottom), truncated toward zero; 0 when they are equal.
    static int scaleFor(int top, int bottom);

    int top() const { return m_top; }
    int bottom() const { return m_bottom; }
    int scale() const { return m_scale; }
    // (w − 320) / 5: how far each column moves right on a wider screen.
    double step() const { return m_step; }
    // The date strip's content width, 1.75 w.
    double contentWidth() const { return 1.75 * m_width; }

    // Column k's high and low, as stored and as numbers.
    const std::string& highText(int column) const;
    const std::string& lowText(int column) const;
    int high(int column) const;
    int low(int column) const;
    // The figure labels' texts, "23°"; empty when the curves are not drawn.
    std::string highLabel(int column) const;
    std::string lowLabel(int column) const;

    // Frames of the chart cells in the strip's content.
    qk::Rect highLabelFrame(int column) const;
    qk::Rect lowLabelFrame(int column) const;
    qk::Rect dayPictureFrame(int column) const;
    qk::Rect nightPictureFrame(int column) const;
    // On screens wider than 320 points: where the captions and word labels of columns 2-10 go.
    double weekCaptionX(int column) const;
    double dateCaptionX(int column) const;
    double dayWordX(int column) const;
    double nightWordX(int column) const;

    // Points of the curves in the curve view, which lies 100 points down the strip.
    qk::Point highPoint(int column) const;
    qk::Point lowPoint(int column) const;
    // The dots' rectangles.
    qk::Rect highDot(int column) const;
    qk::Rect lowDot(int column) const;

private:
    double shift(int column, double at320) const { return (column - 1) * m_step + at320; }
    double curveX(int column) const { return 20 + (column - 1) * (56 + m_step); }
    int offset(int value) const { return m_scale * (m_top - value); }

    double m_width;
    double m_step;
    int m_top = 0;
    int m_bottom = 0;
    int m_scale = 0;
    bool m_drawsCurves = false;
    std::array<std::string, kColumns> m_highTexts;
    std::array<std::string, kColumns> m_lowTexts;
};

// The texts of the forecast panel that do not depend on the layout.
namespace ForecastTexts {

// "大部多云" and "晴间多云" read "多云"; other words stay.
std::string returnWeatherString(const std::string& word);
// Picture names by the first matching rule.
std::string getimageday(const std::string& word);
std::string getimagenight(const std::string& word);
// "1" … "6" → 周一 … 周六, anything else 周日.
std::string week(const std::string& digit);
// Days in the month of a Gregorian date (the engine's rule, year first).
int getDayCountOfaMonth(int year, int month);

// Captions of columns 4 to 10: the weekday names and "%d日" of today + 2 to today + 8 days;
// `weekday` is today's, 1 Monday … 7 Sunday.
std::vector<std::string> weekCaptions(int weekday);
std::vector<std::string> dateCaptions(int year, int month, int day);

// The life-index label texts: name and brief, or the row's error text for an empty brief.
// Rows: ultraviolet, car washing, travel, flu, sport.
std::string lifeIndexText(int row, const std::string& brief, bool traditional);
std::string recommendedText(bool traditional);

// Cached words belong to the current city when the cached city name begins with it; an empty
// name never matches.
bool cacheBelongsTo(const std::string& cachedCityName, const std::string& cityName);

} // namespace ForecastTexts
