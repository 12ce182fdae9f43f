#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <vector>

// The arithmetic and geometry of the month grid, apart from any view: where a day sits, how many
// weeks a month takes, which day a tap hits, and every position the drawing and the touch
// handling share. Lengths are in points, measured from the grid's top-left corner.
namespace MonthGrid {

enum class Device { Phone35, Phone4, Phone47, Phone55 };

// The grid's four device classes, told apart by the main screen's size.
Device deviceFor(double screenWidth, double screenHeight);

// 31 for every month above 11, as the calendar has always counted December and beyond.
int dayCountOfMonth(int year, int month);
// Weekday of the 1st: 0 Sunday … 6 Saturday.
int firstWeekdayIndex(int year, int month);
// Cell position 0-41 (row × 7 + column) of day `day` (1-based).
int positionOfDay(int firstWeekday, int day, bool mondayFirst);
// Where the grid's lines start, under the weekday names.
inline constexpr double kGridTop = 105;
// Week rows of a month: 5 or 6.
int rowCount(int firstWeekday, int dayCount, bool mondayFirst);
// The day under a tap at `point`; none for an empty cell or a point below the last row. Rows
// start at y = 105 and take the heights given.
std::optional<int> dayAtPoint(qk::Point point, double frameWidth, const std::vector<int>& rowHeights, int firstWeekday,
    int dayCount, bool mondayFirst);

// What a finished tap (one that no swipe used) asks for.
enum class TapTarget { None, PreviousMonth, NextMonth, Picker, Day };
TapTarget tapTarget(qk::Point point, double frameWidth);

// What one move of a touch asks for: a month turn, and whether a downward pull hides the hint.
struct SwipeResult {
    int monthStep = 0; // +1 next month, -1 previous month
    bool consumed = false;
    bool dismissHint = false;
};
SwipeResult swipe(qk::Point start, qk::Point current);

// The key under which a tapped day opens its day page: the search's activity while a search is
// on, else the user's own mark of the day, else the bare prefix.
std::string dayPageKey(const std::string& zrText, const std::string& mark);

// The year/month picker and its bar, in the grid's coordinates (`gridFrame` in the main screen's).
// They sit at the bottom of the part of the grid the screen shows, the bar right above the wheels,
// so that every row of the wheels can be seen and touched.
struct PickerFrames {
    qk::Rect toolbar;
    qk::Rect picker;
};
PickerFrames pickerFrames(double screenWidth, double screenHeight, const qk::Rect& gridFrame);

// Geometry of one drawing pass, fixed by the main screen, the grid's width and two settings.
class Layout {
public:
    Layout(double screenWidth, double screenHeight, double frameWidth, int layoutFlag, bool bigFont);

    Device device() const { return m_device; }
    double screenWidth() const { return m_screenWidth; }
    double screenHeight() const { return m_screenHeight; }
    double frameWidth() const { return m_frameWidth; }
    bool bigFont() const { return m_bigFont; }
    // Grid lines are drawn only for layout flag 1.
    bool showsGridLines() const { return m_layoutFlag == 1; }
    bool isShortScreen() const { return m_screenHeight < 500; }
    bool isCompact() const { return isShortScreen() && m_layoutFlag != 0; }
    // Fills, not circles and badge pictures, mark a cell in compact mode.
    bool usesCellFills() const { return isCompact(); }

    double columnWidth() const { return m_screenWidth / 7; }
    int rowHeight() const;
    double cellTop() const; // top of the first week row
    double gridLineLift() const { return isCompact() ? 3 : 0; }
    qk::Rect cellRect(int row, int column, const std::vector<int>& rowHeights) const;

    double dayNumberFontSize() const;
    double secondLineFontSize() const;
    double widthTestFontSize() const;
    double secondLineOffset() const { return m_device == Device::Phone55 ? 2 : 0; } // p
    double compactLift() const { return isCompact() ? 5 : 0; } // ℓ
    qk::Point dayNumberOrigin(const qk::Rect& cell) const;

    // The filled circle behind a search hit or today.
    struct Circle {
        qk::Point centre;
        double radius = 0;
    };
    Circle circle(const qk::Rect& cell) const;

    // The badge views, made once for all 42 positions.
    qk::Rect memoDotFrame(int position) const;
    qk::Rect badgeFrame(int position) const;

private:
    double badgeRowTop(int row) const;

    Device m_device;
    double m_screenWidth;
    double m_screenHeight;
    double m_frameWidth;
    int m_layoutFlag;
    bool m_bigFont;
};

} // namespace MonthGrid
