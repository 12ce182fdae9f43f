#include "calendar/MonthGridLayout.h"

#include "engine/QKGlobalDateHelpers.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace MonthGrid {

namespace {

// Rows of the touch mapping and the grid lines start here, whatever the cell top is.
constexpr double kRowFrameTop = 105;
constexpr double kSwipeThreshold = 40;

} // namespace

Device deviceFor(double screenWidth, double screenHeight)
{
    if (screenWidth == 375)
        return Device::Phone47;
    if (screenWidth == 414)
        return Device::Phone55;
    if (screenWidth == 320 && screenHeight > 500)
        return Device::Phone4;
    return Device::Phone35;
}

int dayCountOfMonth(int year, int month)
{
    return QKGlobal::getDayCountOfaMonth(month, year);
}

int firstWeekdayIndex(int year, int month)
{
    using namespace std::chrono;
    return static_cast<int>(
        weekday { sys_days { std::chrono::year { year } / static_cast<unsigned>(month) / 1 } }.c_encoding());
}

int positionOfDay(int firstWeekday, int day, bool mondayFirst)
{
    if (!mondayFirst)
        return firstWeekday + day - 1;
    if (firstWeekday == 0)
        return day + 5;
    return firstWeekday + day - 2;
}

int rowCount(int firstWeekday, int dayCount, bool mondayFirst)
{
    int rows = firstWeekday + dayCount >= 36 ? 6 : 5;
    if (mondayFirst && firstWeekday + dayCount < 37)
        rows = 5;
    if (mondayFirst && firstWeekday == 0)
        rows = 6;
    return rows;
}

std::optional<int> dayAtPoint(qk::Point point, double frameWidth, const std::vector<int>& rowHeights, int firstWeekday,
    int dayCount, bool mondayFirst)
{
    int column = static_cast<int>(point.x / (frameWidth / 7));
    int offset = static_cast<int>(point.y - kRowFrameTop);
    int row = 7;
    int bottom = 0;
    for (std::size_t r = 0; r < rowHeights.size(); ++r) {
        bottom += rowHeights[r];
        if (bottom > offset) {
            row = static_cast<int>(r);
            break;
        }
    }
    int k = !mondayFirst ? 1 : (firstWeekday == 0 ? -5 : 2);
    int day = column + 7 * row + k - firstWeekday;
    if (day < 1 || day > dayCount)
        return std::nullopt;
    return day;
}

TapTarget tapTarget(qk::Point point, double frameWidth)
{
    int fw = static_cast<int>(frameWidth);
    double x = point.x, y = point.y;
    if (x < 57 && y < 43)
        return TapTarget::PreviousMonth;
    if (x > fw - 52 && y < 43)
        return TapTarget::NextMonth;
    if (x > 37 && x < fw - 37 && y < 63)
        return TapTarget::Picker;
    if (y > kRowFrameTop)
        return TapTarget::Day;
    return TapTarget::None;
}

SwipeResult swipe(qk::Point start, qk::Point current)
{
    SwipeResult result;
    double dx = start.x - current.x, dy = start.y - current.y;
    if (dx > kSwipeThreshold) {
        result.monthStep = 1;
        result.consumed = true;
    } else if (dx < -kSwipeThreshold) {
        result.monthStep = -1;
        result.consumed = true;
    }
    if (dy > kSwipeThreshold) {
        result.consumed = true;
    } else if (dy < -kSwipeThreshold) {
        result.consumed = true;
        result.dismissHint = true;
    }
    return result;
}

std::string dayPageKey(const std::string& zrText, const std::string& mark)
{
    if (!zrText.empty() || mark.empty())
        return "YJX_" + zrText;
    return mark;
}

PickerFrames pickerFrames(double screenWidth, double screenHeight, const qk::Rect& gridFrame)
{
    constexpr double kToolbarHeight = 44;
    // The wheels show whole rows of 32 points around the selection band: seven, or five on the
    // small 3.5-inch screen.
    double wheels = deviceFor(screenWidth, screenHeight) == Device::Phone35 ? 160 : 224;
    double bottom = std::min(gridFrame.height(), screenHeight - gridFrame.y());
    return { { 0, bottom - wheels - kToolbarHeight, screenWidth, kToolbarHeight },
        { 0, bottom - wheels, screenWidth, wheels } };
}

Layout::Layout(double screenWidth, double screenHeight, double frameWidth, int layoutFlag, bool bigFont)
    : m_device(deviceFor(screenWidth, screenHeight))
    , m_screenWidth(screenWidth)
    , m_screenHeight(screenHeight)
    , m_frameWidth(frameWidth)
    , m_layoutFlag(layoutFlag)
    , m_bigFont(bigFont)
{
}

int Layout::rowHeight() const
{
    switch (m_device) {
    case Device::Phone47:
        return 74;
    case Device::Phone55:
        return 87;
    case Device::Phone4:
        return 66;
    case Device::Phone35:
        break;
    }
    return 54;
}

double Layout::cellTop() const
{
    if (isShortScreen() && m_layoutFlag == 0)
        return 100;
    if (m_device != Device::Phone35)
        return 112;
    return 105;
}

qk::Rect Layout::cellRect(int row, int column, const std::vector<int>& rowHeights) const
{
    double top = cellTop();
    for (int r = 0; r < row && r < static_cast<int>(rowHeights.size()); ++r)
        top += rowHeights[r];
    double height = row < static_cast<int>(rowHeights.size()) ? rowHeights[row] : rowHeight();
    return { column * columnWidth(), top, columnWidth(), height };
}

double Layout::dayNumberFontSize() const
{
    bool large = m_device == Device::Phone55;
    return m_bigFont ? (large ? 26 : 24) : (large ? 24 : 21);
}

double Layout::secondLineFontSize() const
{
    bool large = m_device == Device::Phone55;
    return m_bigFont ? (large ? 13 : 12) : (large ? 12 : 11);
}

double Layout::widthTestFontSize() const
{
    if (m_bigFont)
        return (m_device == Device::Phone47 || m_device == Device::Phone55) ? 14 : 12;
    if (m_device == Device::Phone47)
        return 12;
    if (m_device == Device::Phone55)
        return 12.5;
    return 11;
}

qk::Point Layout::dayNumberOrigin(const qk::Rect& cell) const
{
    return { cell.x() + (columnWidth() - 21) / 2, cell.y() + 5 };
}

Layout::Circle Layout::circle(const qk::Rect& cell) const
{
    double dx, dy, radius;
    if (m_device == Device::Phone55) {
        dx = m_bigFont ? 0.5 : 0;
        dy = m_bigFont ? 2 : 1;
        radius = m_bigFont ? 16 : 15;
    } else {
        dx = m_bigFont ? 0 : -1;
        dy = m_bigFont ? 1 : 0;
        radius = 15;
    }
    qk::Point origin = dayNumberOrigin(cell);
    return { { origin.x + 90.0 / 7 + dx, cell.y() + 5 + 13.5 + dy }, radius };
}

double Layout::badgeRowTop(int row) const
{
    switch (m_device) {
    case Device::Phone4:
        return 115 + 65 * row;
    case Device::Phone47:
        return 115 + 74 * row;
    case Device::Phone55:
        return 112 + 87 * row;
    case Device::Phone35:
        break;
    }
    return 105 + 54 * row;
}

qk::Rect Layout::memoDotFrame(int position) const
{
    int row = position / 7, column = position % 7;
    double left = columnWidth() * column;
    double x = left + (m_device == Device::Phone47 ? 26 : m_device == Device::Phone55 ? 29 : 22);
    double y = badgeRowTop(row) - (m_device == Device::Phone4 ? 2 : m_device == Device::Phone47 ? 4 : 0);
    return { x, y, 3.5, 3.5 };
}

qk::Rect Layout::badgeFrame(int position) const
{
    int row = position / 7, column = position % 7;
    bool narrow = m_screenWidth == 320;
    double size = narrow ? 12 : 14;
    return { columnWidth() * column + 3 - (narrow ? 2 : 0), badgeRowTop(row) - 6, size, size };
}

} // namespace MonthGrid
