#include "calendar/MonthGridModel.h"

#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cstdio>

namespace MonthGrid {

namespace {

using qk::Color;
using qk::Font;
using qk::Point;
using qk::Rect;

const Color kPlainDark = Color::rgb255(116, 120, 123);
const Color kSearchOrange = Color::rgb255(244, 140, 70);
const Color kTermLight = Color::rgb255(63, 254, 32);
const Color kTermDark { 0, 0.46, 0.055, 1 };

std::string dayKey(int year, int month, int day)
{
    char key[16];
    std::snprintf(key, sizeof key, "%d%02d%02d", year, month, day);
    return key;
}

double widthOf(const std::string& text, const Font& font)
{
    return qk::TextLayout::measure(text, font).width;
}

// Where a cell's two lines go and how the upper one is centred.
struct LinePlacement {
    double upperY = 0;
    double lowerY = 0;
    bool measureUpper = false; // centre by the measured width instead of the 11-point estimate
    bool plusOne = true;
    bool keepAll = false; // the lower line keeps every remaining character
};

// The smallest size a long name's lines step down to before its end is cut.
constexpr double kSmallestLineFont = 9;
// How far a two-line name may rise towards the day number to clear the row below.
constexpr double kLongestLift = 5;

// The bottom of what a line of text shows, below its origin: the layout's height less the room
// it keeps under the glyphs.
double inkBottom(const std::string& text, double fontSize)
{
    return qk::TextLayout::measure(text, Font::systemFont(fontSize)).height - 2;
}

struct WrappedLines {
    SecondLines lines;
    double fontSize = 0;
};

// A long name breaks where its lines fit the column: the whole name on one line when it fits,
// else as many characters as fit above (four at most, three at least) and the rest below, no
// more than above unless every one is kept. A name that would lose characters so (seven of them
// in a narrow column with the big font) takes a smaller font, down to where four fit above.
WrappedLines wrapToColumn(const std::string& text, double columnWidth, double fontSize, bool keepAll)
{
    Font font = Font::systemFont(fontSize);
    std::size_t length = qk::utf8::length(text);
    bool tooWide = length > 3 && widthOf(text, font) > columnWidth;
    if (!tooWide)
        return { splitSecondLine(text, false, keepAll), fontSize };
    std::string firstFour = qk::utf8::substring(text, 0, 4);
    std::size_t upper = widthOf(firstFour, font) <= columnWidth ? 4 : 3;
    if (!keepAll && length > 2 * upper) {
        double size = fontSize;
        while (size > kSmallestLineFont && widthOf(firstFour, Font::systemFont(size)) > columnWidth)
            size -= 0.5;
        if (widthOf(firstFour, Font::systemFont(size)) <= columnWidth) {
            upper = 4;
            fontSize = size;
        }
    }
    return { splitSecondLine(text, true, keepAll, upper), fontSize };
}

// The placements centre a line by an estimate of 11 points a character, which the big font and
// the wider screens' fonts exceed: a line that would pass its cell's right edge (into the next
// day, or off the grid in the last column) moves left until it ends a point inside it.
// Characters are at most a font size wide, so only a line that might pass is measured.
double keepInCell(const Rect& cell, double x, const std::string& line, const Font& font)
{
    constexpr double kMargin = 1;
    double right = cell.maxX() - kMargin;
    if (line.empty() || x + font.pointSize() * double(qk::utf8::length(line)) <= right)
        return x;
    return std::max(cell.x(), std::min(x, right - widthOf(line, font)));
}

} // namespace

MonthGridModel MonthGridModel::decide(Inputs inputs)
{
    MonthGridModel model;
    model.m_inputs = std::move(inputs);
    const Inputs& in = model.m_inputs;
    model.m_firstWeekday = firstWeekdayIndex(in.year, in.month);
    int dayCount = dayCountOfMonth(in.year, in.month);
    Layout geometry = model.layout(in.screenWidth);
    model.m_rowHeights.assign(rowCount(model.m_firstWeekday, dayCount, in.settings.mondayFirst), geometry.rowHeight());
    for (int day = 1; day <= dayCount; ++day)
        model.m_cells.push_back(model.decideCell(day, geometry));
    return model;
}

int MonthGridModel::tabHeight() const
{
    int height = 0;
    for (int row : m_rowHeights)
        height += row;
    return height;
}

Layout MonthGridModel::layout(double frameWidth) const
{
    const Settings& s = m_inputs.settings;
    return { m_inputs.screenWidth, m_inputs.screenHeight, frameWidth, s.layoutFlag, s.bigFont };
}

const CellDecision* MonthGridModel::cell(int day) const
{
    if (day < 1 || day > static_cast<int>(m_cells.size()))
        return nullptr;
    return &m_cells[std::size_t(day - 1)];
}

CellDecision MonthGridModel::decideCell(int day, const Layout& geometry) const
{
    const Inputs& in = m_inputs;
    const bool theme1 = in.settings.colorNum == 1;
    const bool monday = in.settings.mondayFirst;
    const int dayCount = dayCountOfMonth(in.year, in.month);
    const Color themeText = theme1 ? Color::white() : Color::black();
    const Color highlight = theme1 ? Color::yellow() : Color::red();
    const bool fills = geometry.usesCellFills();
    const double cw = geometry.columnWidth();
    const double lineTop = 33 + geometry.secondLineOffset() - geometry.compactLift();
    const double g = geometry.gridLineLift();
    const Font measureFont = Font::boldSystemFont(11);
    const int i = day - 1;

    CellDecision cell;
    cell.day = day;
    cell.position = positionOfDay(m_firstWeekday, day, monday);
    const int row = cell.position / 7, column = cell.position % 7;
    cell.rect = geometry.cellRect(row, column, m_rowHeights);
    cell.weekend = monday ? (column == 5 || column == 6) : (column == 0 || column == 6);
    const bool hasText = i < static_cast<int>(in.data.texts.size());
    if (hasText)
        cell.text = parseCellText(in.data.texts[std::size_t(i)], in.captions.markPrefix);
    cell.numberOrigin = geometry.dayNumberOrigin(cell.rect);
    cell.lineFontSize = geometry.secondLineFontSize();
    const bool dayOff = i < static_cast<int>(in.data.dayOff.size()) && in.data.dayOff[std::size_t(i)];
    const bool makeUp = i < static_cast<int>(in.data.makeUpDay.size()) && in.data.makeUpDay[std::size_t(i)];

    auto circle = [&](const Color& color) {
        auto c = geometry.circle(cell.rect);
        cell.background = CellBackground::Circle;
        cell.backgroundColor = color;
        cell.backgroundRect = { c.centre.x - c.radius, c.centre.y - c.radius, 2 * c.radius, 2 * c.radius };
    };
    auto fill = [&](const Color& color) {
        cell.background = CellBackground::Fill;
        cell.backgroundColor = color;
        cell.backgroundRect = { cell.rect.x() + 1, cell.rect.y() + 1 - g, cw - 2, cell.rect.height() - 2 };
    };
    auto badge = [&] {
        if (dayOff)
            cell.badge = Badge::DayOff;
        else if (makeUp)
            cell.badge = Badge::MakeUp;
        cell.badgeInView = cell.badge != Badge::None;
    };
    auto place = [&](const LinePlacement& placement) {
        if (!hasText)
            return;
        auto wrapped = wrapToColumn(cell.text.text, cw, geometry.secondLineFontSize(), placement.keepAll);
        cell.lines = wrapped.lines;
        cell.lineFontSize = wrapped.fontSize;
        const Font lineFont = Font::systemFont(cell.lineFontSize);
        double extra = placement.plusOne ? 1 : 0;
        auto estimateX
            = [&](const std::string& line) { return cell.rect.x() + (cw - 11.0 * qk::utf8::length(line)) / 2 + extra; };
        double upperX = placement.measureUpper
            ? cell.rect.x() + (cw - widthOf(cell.lines.upper, measureFont)) / 2 + extra
            : estimateX(cell.lines.upper);
        cell.upperOrigin
            = { keepInCell(cell.rect, upperX, cell.lines.upper, lineFont), cell.rect.y() + placement.upperY };
        cell.lowerOrigin = { keepInCell(cell.rect, estimateX(cell.lines.lower), cell.lines.lower, lineFont),
            cell.rect.y() + placement.lowerY };
        // On short rows a name's second line would reach the memo dot of the day below: the lines
        // rise a little, then draw closer and smaller, until they clear it.
        if (cell.lines.lower.empty())
            return;
        double clear = geometry.memoDotFrame(cell.position + 7).y() - 1;
        double over = cell.lowerOrigin.y + inkBottom(cell.lines.lower, cell.lineFontSize) - clear;
        if (over <= 0)
            return;
        double lift = std::min(over, kLongestLift);
        cell.upperOrigin.y -= lift;
        cell.lowerOrigin.y -= lift;
        while (cell.lineFontSize > kSmallestLineFont
            && cell.lowerOrigin.y + inkBottom(cell.lines.lower, cell.lineFontSize) > clear) {
            cell.lineFontSize -= 0.5;
            cell.lowerOrigin.y -= 0.5;
        }
    };
    const LinePlacement normal { lineTop, lineTop + 12, false, true, false };
    const LinePlacement measured { lineTop, lineTop + 12, true, true, false };

    const std::string key = dayKey(in.year, in.month, day);
    const bool searchHit = in.zrDates && std::find(in.zrDates->begin(), in.zrDates->end(), key) != in.zrDates->end();
    const int todayIndex = std::min<int>(in.today.day, dayCount) - 1;
    // The month of today in any year shows today's day: the year is not compared.
    const bool today = i == todayIndex && in.month == in.today.month;

    if (searchHit) {
        // No badge, no weekend colour and no memo dot.
        cell.kind = CellKind::SearchHit;
        cell.numberColor = Color::white();
        if (!fills) {
            circle(kSearchOrange);
            cell.textColor = theme1 ? Color::yellow() : kSearchOrange;
            place({ lineTop, lineTop + 12, false, false, true });
        } else {
            fill(Color::rgb255(255, 153, 0));
            cell.textColor = Color::white();
            place({ 27, 39, false, false, true });
        }
        return cell;
    }

    if (today) {
        cell.kind = CellKind::Today;
        if (!fills) {
            circle(theme1 ? Color::white().withAlpha(0.5) : Color::rgb255(252, 195, 195));
            cell.numberColor = cell.weekend ? highlight : themeText;
            cell.textColor = theme1 ? Color::yellow() : kPlainDark;
            place(measured);
            if (cell.text.marker == '8') {
                cell.dotView = DotView::Important;
                cell.textColor = highlight;
                place(normal);
            }
            badge();
        } else {
            fill(Color { 0.28, 0.31, 0.94, 1 });
            cell.numberColor = Color::white();
            cell.textColor = Color::white();
            place({ lineTop, lineTop + 12, true, false, false });
        }
    } else {
        cell.kind = CellKind::Day;
        badge();
        if (fills && cell.badge != Badge::None) {
            fill(cell.badge == Badge::DayOff ? Color::rgb255(251, 231, 231) : Color::rgb255(12, 122, 246, 0.2));
            cell.badgeInView = false;
        }
        cell.numberColor = cell.weekend ? (theme1 ? Color::yellow() : Color::rgb255(243, 6, 6)) : themeText;
        switch (cell.text.style) {
        case CellStyle::Term:
            cell.textColor = theme1 ? kTermLight : kTermDark;
            place(normal);
            break;
        case CellStyle::Highlighted:
            cell.textColor = highlight;
            place(normal);
            break;
        case CellStyle::Memo:
            cell.textColor = highlight;
            place(measured);
            break;
        case CellStyle::ImportantMemo:
            cell.textColor = highlight;
            place(measured);
            cell.dotView = DotView::Important;
            break;
        case CellStyle::Plain:
            cell.textColor = theme1 ? Color::white() : kPlainDark;
            place(normal);
            break;
        }
    }

    auto memo = in.data.memoDays.find(day);
    if (memo != in.data.memoDays.end()) {
        cell.dotView = DotView::Hidden;
        cell.memoDot = memo->second == 1 ? highlight : themeText;
    }
    return cell;
}

// The main screen's title plate ends this far right of the middle, its rounded end included,
// less a margin the triangle keeps from the rim.
constexpr double kTitlePlateRight = 76 - 5;

HeaderDecision MonthGridModel::header(double frameWidth) const
{
    const Inputs& in = m_inputs;
    const bool theme1 = in.settings.colorNum == 1;
    const double sw = in.screenWidth, sh = in.screenHeight;
    HeaderDecision header;

    header.title
        = std::to_string(in.year) + in.captions.yearSuffix + std::to_string(in.month) + in.captions.monthSuffix;
    header.titleOrigin = { frameWidth * 0.5 - 52.5, 21 };
    // The triangle stands at the middle height of the main screen's title plate on every screen
    // (higher up, the plate's rim runs through it).
    if (sw > 375)
        header.triangle = { Point { 266, 32 }, Point { 276, 32 }, Point { 271, 37 } };
    else if (sw > 320)
        header.triangle = { Point { 246, 32 }, Point { 256, 32 }, Point { 251, 37 } };
    else
        header.triangle = { Point { 221, 32 }, Point { 231, 32 }, Point { 226, 37 } };
    // A two-digit month makes the title wider than the triangle's place allows on a narrow
    // screen: the triangle keeps a little gap after the title instead of covering its last
    // character, and title and triangle move left as far as they would reach over the plate's
    // rounded end.
    double titleRight = header.titleOrigin.x + widthOf(header.title, Font::boldSystemFont(21));
    double shift = std::max(0.0, titleRight + 4 - header.triangle[0].x);
    double overPlate = std::max(0.0, header.triangle[1].x + shift - (frameWidth * 0.5 + kTitlePlateRight));
    header.titleOrigin.x -= overPlate;
    for (Point& p : header.triangle)
        p.x += shift - overPlate;

    const bool big = in.settings.bigFont;
    double estimate = sw == 320 ? (big ? 9 : 8) : sw == 375 ? (big ? 8 : 7) : sw == 414 ? (big ? 7 : 6) : 11;
    double y = (big ? 90 : 92) - (sh < 500 ? 5 : 0);
    // The names stand above the grid's top line, which the grid-lines setting draws.
    const double lineTop = kGridTop - layout(frameWidth).gridLineLift();
    const double nameHeight = qk::TextLayout::measure("日", Font::boldSystemFont(big ? 13 : 11)).height;
    y = std::min(y, lineTop - 1 - nameHeight);
    double cw = frameWidth / 7;
    for (int k = 0; k < 7; ++k) {
        int weekday = in.settings.mondayFirst ? (k + 1) % 7 : k;
        header.weekdays[std::size_t(k)] = in.captions.weekdays[std::size_t(weekday)];
        header.weekdayOrigins[std::size_t(k)] = { (cw - estimate) / 2 + cw * k, y };
    }
    header.weekdayColor = theme1 ? Color::white() : kPlainDark;

    header.yearLine = in.captions.yearLine;
    // The main screen's 宜忌/记事 control ends 122 points from the left; on a narrow screen the
    // centred line would touch it.
    constexpr double kClearOfHeaderControl = 130;
    header.yearLineOrigin
        = { std::max(static_cast<double>(static_cast<int>(frameWidth * 0.5 - 36)), kClearOfHeaderControl), 63 };
    header.yearLineColor = theme1 ? Color::white() : kTermDark;

    if (!in.captions.searchLabel.empty()) {
        double b = sh < 500 ? 15 : 0;
        header.searchLabel = in.captions.searchLabel;
        header.searchBadge = { sw - 120, sh - 114 + b, 115, 36 };
        header.searchBadgeColor = kSearchOrange;
        double x = sw - 120 + (qk::utf8::length(header.searchLabel) < 6 ? 18 : 8);
        // The CJK font's line is taller than the bar: a top at SH - 109 would put the glyphs'
        // lower part below the bar, where the grid's edge cuts them. Centred, they stay inside.
        double line = qk::TextLayout::measure(header.searchLabel, Font::boldSystemFont(22)).height;
        header.searchLabelOrigin = { x, std::min(sh - 109 + b, header.searchBadge.midY() - line / 2) };
    }
    return header;
}

} // namespace MonthGrid
