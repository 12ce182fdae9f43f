#include "calendar/TdCalendarView.h"

#include "calendar/TdCalendarViewRoot.h"
#include "calendar/YearLine.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDatabase.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cstdio>

using MonthGrid::CellStyle;
using qk::Color;
using qk::Font;
using qk::Point;
using qk::Rect;

namespace {

// The main screen's controls that the picker covers and the month turn hides meanwhile.
const std::vector<const char*> kPickerCoveredControls { "imageshezhi", "nativeView", "imagehuangli", "imageruredur",
    "btnshezhi", "btnhuangli", "btnruredur", "imagetianqi", "btntianqi", "labruredur", "labhuangli", "labtianqi",
    "labshezhi" };
const std::vector<const char*> kHeaderAndBarControls { "btnToday", "btnTaiTou1", "btnTaiTou2", "imageRurEdur",
    "imageTaiTou", "imageruredur", "labruredur", "btnruredur", "imagehuangli", "labhuangli", "btnhuangli",
    "imagetianqi", "labtianqi", "btntianqi", "imageshezhi", "labshezhi", "btnshezhi" };

Rect mainScreen()
{
    return qk::Screen::main().bounds();
}

qk::Image bundleImage(const std::string& name)
{
    return qk::Image::named(name + ".png");
}

qk::Plist setting(const char* key)
{
    qk::Plist settings = QKGlobal::GetGlobalDictQKSettings();
    return settings ? settings.get(key) : qk::Plist {};
}

CFGregorianDate civilToday(double seconds)
{
    qk::DateComponents now = qk::components(qk::Date(seconds));
    return { now.year, static_cast<std::int8_t>(now.month), static_cast<std::int8_t>(now.day),
        static_cast<std::int8_t>(now.hour), static_cast<std::int8_t>(now.minute), now.second };
}

std::string dayKey(int year, int month, int day)
{
    char key[16];
    std::snprintf(key, sizeof key, "%d%02d%02d", year, month, day);
    return key;
}

// SQLite's own quoting for a text put between apostrophes.
std::string quoted(const std::string& text)
{
    return qk::replaceAll(text, "'", "''");
}

const Color kPlainDark = Color::rgb255(116, 120, 123);
const Color kSearchOrange = Color::rgb255(244, 140, 70);

} // namespace

std::shared_ptr<TdCalendarView> TdCalendarView::initWithFrame(const Rect& frame)
{
    return std::make_shared<TdCalendarView>(frame);
}

TdCalendarView::TdCalendarView(const Rect& frame)
    : View(frame)
{
    setName("TdCalendarView");
    initCalView();
}

TdCalendarView::~TdCalendarView()
{
    // Someone may still hold the picker; it must not call back into a grid that is gone.
    if (m_selectdatePickerview) {
        m_selectdatePickerview->setDataSource(nullptr);
        m_selectdatePickerview->setDelegate(nullptr);
    }
}

void TdCalendarView::initCalView()
{
    qk::Plist color = setting("QKSettings_ZTColor");
    m_colorNum = color ? static_cast<int>(color.integer()) : 1;
    m_currentTime = qk::now().time_since_epoch().count();
    CFGregorianDate today = civilToday(m_currentTime);
    m_currentMonthDate = today;
    m_currentMonthDate.day = 1;
    m_currentSelectDate = { today.year, today.month, 1, 0, 0, 1.0 };

    m_pointPtImage = bundleImage("ptimpx");
    m_pointZyImage = bundleImage("zyimpx");
    bool narrow = mainScreen().width() == 320;
    m_pointJqImage = bundleImage(narrow ? "假1" : "假");
    m_pointTxImage = bundleImage(narrow ? "班1" : "班");

    MonthGrid::Layout geometry = layout();
    auto makeBadge = [this](const Rect& frame, const qk::Image& image) {
        auto view = std::make_shared<qk::ImageView>(frame);
        view->setImage(image);
        view->setContentMode(qk::ContentMode::ScaleToFill);
        view->setHidden(true);
        view->setUserInteractionEnabled(false);
        addSubview(view);
        return view;
    };
    for (int position = 0; position < 42; ++position)
        m_pointArray.push_back(makeBadge(geometry.memoDotFrame(position), m_pointPtImage));
    for (int position = 0; position < 42; ++position)
        m_pointArray1.push_back(makeBadge(geometry.badgeFrame(position), m_pointJqImage));
    for (int position = 0; position < 42; ++position)
        m_pointArray2.push_back(makeBadge(geometry.badgeFrame(position), m_pointTxImage));
    setBackgroundColor(Color::clear());
}

void TdCalendarView::setCurrentMonthDate(const CFGregorianDate& date)
{
    m_currentMonthDate = date;
    setNeedsDisplay();
}

MonthGrid::Layout TdCalendarView::layout() const
{
    Rect screen = mainScreen();
    return { screen.width(), screen.height(), frame().width(), layoutFlag(), bigFont() };
}

bool TdCalendarView::mondayFirst() const
{
    return QKGlobal::GetZSRType() != 0;
}

bool TdCalendarView::bigFont() const
{
    return setting("QKSETTINGS_ZTSIZE").integer() == 1;
}

int TdCalendarView::layoutFlag() const
{
    return static_cast<int>(setting("QKSettings_JMFG").at(0).integer());
}

int TdCalendarView::getMonthWeekday(const CFGregorianDate& date) const
{
    int sundayFirst = MonthGrid::firstWeekdayIndex(date.year, date.month);
    return sundayFirst == 0 ? 7 : sundayFirst;
}

int TdCalendarView::getDayCountOfaMonth(const CFGregorianDate& date) const
{
    return MonthGrid::dayCountOfMonth(date.year, date.month);
}

void TdCalendarView::RefreshFirstDayWeekIndex()
{
    int weekday = getMonthWeekday(m_currentMonthDate);
    m_firstdayWeekIndex = weekday == 7 ? 0 : weekday;
}

CFGregorianDate TdCalendarView::GetFirstShowDate() const
{
    CFGregorianDate date = civilToday(m_currentTime);
    date.year = m_currentMonthDate.year;
    date.month = m_currentMonthDate.month;
    date.day = static_cast<std::int8_t>(std::min<int>(date.day, getDayCountOfaMonth(m_currentMonthDate)));
    return date;
}

std::string TdCalendarView::GetCurMonth() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%d%02d", m_currentMonthDate.year, m_currentMonthDate.month);
    return text;
}

std::string TdCalendarView::getTGDZYear() const
{
    return MonthGrid::computedYearName(GetFirstShowDate(), QKGlobal::GetJTType() != 0);
}

int TdCalendarView::yearsWithinEraFromDate(const CFGregorianDate& from, const CFGregorianDate& to) const
{
    return MonthGrid::yearsWithinEra(from, to);
}

// Drawing.

void TdCalendarView::drawRect(qk::GraphicsContext& context, const Rect&)
{
    qk::Plist color = setting("QKSettings_ZTColor");
    m_colorNum = color ? static_cast<int>(color.integer()) : 1;
    m_currentTime = qk::now().time_since_epoch().count();
    RefreshFirstDayWeekIndex();
    drawTopGradientBar(context);
    drawYearAndMonth(context);
    drawWeeks(context);
    drawDateWords(context);
    drawTGDZ(context);
}

void TdCalendarView::drawTopGradientBar(qk::GraphicsContext& context)
{
    drawDropDownButton(context);
}

void TdCalendarView::drawDropDownButton(qk::GraphicsContext& context)
{
    double sw = mainScreen().width();
    std::vector<Point> points;
    if (sw > 375)
        points = { { 266, 27 }, { 276, 27 }, { 271, 32 } };
    else if (sw > 320)
        points = { { 246, 27 }, { 256, 27 }, { 251, 32 } };
    else
        points = { { 221, 32 }, { 231, 32 }, { 226, 37 } };
    context.setFillColor(Color::white());
    context.beginPath();
    context.addLines(points);
    context.closePath();
    context.fillPath();
}

void TdCalendarView::drawYearAndMonth(qk::GraphicsContext& context)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_currentMonthDate.year);
    std::string title = number + QKGlobal::GetCaptionByKey("QKAPP_N");
    std::snprintf(number, sizeof number, "%d", m_currentMonthDate.month);
    title += number + QKGlobal::GetCaptionByKey("QKAPP_Y");
    context.setFillColor(Color::white());
    context.drawText(title, Point { frame().width() * 0.5 - 52.5, 21 }, Font::boldSystemFont(21));
    context.setFillColor(m_colorNum == 1 ? Color::white() : Color::black());
}

void TdCalendarView::drawWeeks(qk::GraphicsContext& context)
{
    bool big = bigFont();
    double sw = mainScreen().width();
    double estimate = sw == 320 ? (big ? 9 : 8) : sw == 375 ? (big ? 8 : 7) : sw == 414 ? (big ? 7 : 6) : 11;
    double y = (big ? 90 : 92) - (mainScreen().height() < 500 ? 5 : 0);
    Font font = Font::boldSystemFont(big ? 13 : 11);
    std::vector<std::string> keys { "QKAPP_R", "QKAPP_1", "QKAPP_2", "QKAPP_3", "QKAPP_4", "QKAPP_5", "QKAPP_6" };
    if (mondayFirst())
        std::rotate(keys.begin(), keys.begin() + 1, keys.end());
    double cw = frame().width() / 7;
    context.setFillColor(m_colorNum == 1 ? Color::white() : kPlainDark);
    for (int i = 0; i < 7; ++i)
        context.drawText(QKGlobal::GetCaptionByKey(keys[i]), Point { (cw - estimate) / 2 + cw * i, y }, font);
    context.setFillColor(m_colorNum == 1 ? Color::white() : Color::black());
}

void TdCalendarView::drawGridLines(qk::GraphicsContext& context, const MonthGrid::Layout& geometry)
{
    double w = geometry.screenWidth(), g = geometry.gridLineLift(), t = m_tabHeight;
    int rows = static_cast<int>(m_rowHeights.size());
    context.setStrokeColor(geometry.showsGridLines() ? Color::rgb255(180, 176, 176) : Color::white().withAlpha(0));
    context.setLineWidth(1);
    context.strokeLine({ 0, 105 - g }, { w, 105 - g });
    context.strokeLine({ 1, 105 }, { 1, 105 + t });
    context.strokeLine({ w - 1, 105 }, { w - 1, 105 + t });
    for (int k = 1; k <= 6; ++k) {
        double bottom = 105 + t;
        if (rows == 6 && k == 6)
            bottom -= geometry.device() == MonthGrid::Device::Phone4 ? 66 : 54;
        context.strokeLine({ k * w / 7, 105 - g }, { k * w / 7, bottom });
    }
    double y = 105;
    for (int j = 0; j + 1 < rows; ++j) {
        y += m_rowHeights[j];
        context.strokeLine({ 0, y - g }, { w, y - g });
    }
    double bottom = 105 + t - (rows == 6 ? 3 : 0);
    context.strokeLine({ 0, bottom }, { w, bottom });
}

void TdCalendarView::drawDateWords(qk::GraphicsContext& context)
{
    const MonthGrid::Layout geometry = layout();
    const bool theme1 = m_colorNum == 1;
    const bool monday = mondayFirst();
    const int year = m_currentMonthDate.year, month = m_currentMonthDate.month;
    const int dayCount = getDayCountOfaMonth(m_currentMonthDate);
    const int rows = MonthGrid::rowCount(m_firstdayWeekIndex, dayCount, monday);

    m_monthData = MonthGrid::buildMonthData(year, month, m_firstdayWeekIndex);
    if (static_cast<int>(m_rowHeights.size()) != rows)
        m_rowHeights.assign(rows, geometry.rowHeight());
    m_tabHeight = 0;
    for (int height : m_rowHeights)
        m_tabHeight += height;

    drawGridLines(context, geometry);

    for (int position = 0; position < 42; ++position) {
        m_pointArray[position]->setHidden(true);
        m_pointArray1[position]->setHidden(true);
        m_pointArray2[position]->setHidden(true);
    }
    if (m_viewImageView)
        m_viewImageView->setHidden(false);

    const CFGregorianDate today = civilToday(m_currentTime);
    const int todayIndex = std::min<int>(today.day, dayCount) - 1;
    const double cw = geometry.columnWidth();
    const Font numberFont = Font::systemFont(geometry.dayNumberFontSize());
    const Font lineFont = Font::systemFont(geometry.secondLineFontSize());
    const Font widthTestFont = Font::boldSystemFont(geometry.widthTestFontSize());
    const Font measureFont = Font::boldSystemFont(11);
    const std::string markPrefix = QKGlobal::GetCaptionByKey("QKShowYJDlg_Y");
    const Color themeText = theme1 ? Color::white() : Color::black();
    const Color highlight = theme1 ? Color::yellow() : Color::red();
    const bool fills = geometry.usesCellFills();
    const double lineTop = 33 + geometry.secondLineOffset() - geometry.compactLift();
    const double g = geometry.gridLineLift();

    struct LinePlacement {
        double upperY, lowerY;
        bool measureUpper;
        bool plusOne;
        bool keepAll;
        const Font* testFont;
    };
    auto drawSecondLine = [&](const std::string& text, const Rect& cell, const LinePlacement& place) {
        double width = qk::TextLayout::measure(text, *place.testFont).width;
        auto lines = MonthGrid::splitSecondLine(text, width > cw, place.keepAll);
        double extra = place.plusOne ? 1 : 0;
        auto estimateX
            = [&](const std::string& line) { return cell.x() + (cw - 11.0 * qk::utf8::length(line)) / 2 + extra; };
        double upperX = place.measureUpper
            ? cell.x() + (cw - qk::TextLayout::measure(lines.upper, measureFont).width) / 2 + extra
            : estimateX(lines.upper);
        context.drawText(lines.upper, Point { upperX, cell.y() + place.upperY }, lineFont);
        if (!lines.lower.empty())
            context.drawText(lines.lower, Point { estimateX(lines.lower), cell.y() + place.lowerY }, lineFont);
    };
    auto drawNumber = [&](int day, const Rect& cell) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d", day);
        context.drawText(number, geometry.dayNumberOrigin(cell), numberFont);
    };
    auto fillCell = [&](const Rect& cell, const Color& color) {
        context.setFillColor(color);
        context.fillRect(Rect { cell.x() + 1, cell.y() + 1 - g, cw - 2, cell.height() - 2 });
    };
    auto fillCircle = [&](const Rect& cell, const Color& color) {
        auto circle = geometry.circle(cell);
        context.setFillColor(color);
        context.fillEllipseInRect(Rect {
            circle.centre.x - circle.radius, circle.centre.y - circle.radius, 2 * circle.radius, 2 * circle.radius });
    };
    auto showBadgeViews = [&](int day, int position) {
        if (m_monthData.dayOff[day - 1])
            m_pointArray1[position]->setHidden(false);
        else if (m_monthData.makeUpDay[day - 1])
            m_pointArray2[position]->setHidden(false);
    };

    const LinePlacement normal { lineTop, lineTop + 12, false, true, false, &widthTestFont };
    for (int day = 1; day <= dayCount; ++day) {
        const int i = day - 1;
        const int position = MonthGrid::positionOfDay(m_firstdayWeekIndex, day, monday);
        const int row = position / 7, column = position % 7;
        const Rect cell = geometry.cellRect(row, column, m_rowHeights);
        const bool weekend = monday ? (column == 5 || column == 6) : (column == 0 || column == 6);
        const bool hasText = i < static_cast<int>(m_monthData.texts.size());
        const MonthGrid::CellText text
            = hasText ? MonthGrid::parseCellText(m_monthData.texts[i], markPrefix) : MonthGrid::CellText {};
        auto secondLine = [&](const LinePlacement& place) {
            if (hasText)
                drawSecondLine(text.text, cell, place);
        };

        if (m_zrDates
            && std::find(m_zrDates->begin(), m_zrDates->end(), dayKey(year, month, day)) != m_zrDates->end()) {
            // A search hit: no badge, no weekend colour, no memo dot.
            if (!fills) {
                fillCircle(cell, kSearchOrange);
                context.setFillColor(Color::white());
                drawNumber(day, cell);
                context.setFillColor(theme1 ? Color::yellow() : kSearchOrange);
                secondLine({ lineTop, lineTop + 12, false, false, true, &widthTestFont });
            } else {
                fillCell(cell, Color::rgb255(255, 153, 0));
                context.setFillColor(Color::white());
                drawNumber(day, cell);
                secondLine({ 27, 39, false, false, true, &measureFont });
            }
            context.setFillColor(themeText);
            continue;
        }

        if (i == todayIndex && month == today.month) {
            if (!fills) {
                fillCircle(cell, theme1 ? Color::white().withAlpha(0.5) : Color::rgb255(252, 195, 195));
                context.setFillColor(weekend ? highlight : themeText);
                drawNumber(day, cell);
                context.setFillColor(theme1 ? Color::yellow() : kPlainDark);
                secondLine({ lineTop, lineTop + 12, true, true, false, &widthTestFont });
                if (text.marker == '8') {
                    m_pointArray[position]->setImage(m_pointZyImage);
                    m_pointArray[position]->setHidden(false);
                    drawNumber(day, cell);
                    context.setFillColor(highlight);
                    secondLine(normal);
                }
                showBadgeViews(day, position);
            } else {
                fillCell(cell, Color { 0.28, 0.31, 0.94, 1 });
                context.setFillColor(Color::white());
                drawNumber(day, cell);
                secondLine({ lineTop, lineTop + 12, true, false, false, &widthTestFont });
            }
        } else {
            if (m_monthData.dayOff[i]) {
                if (!fills) {
                    m_pointArray1[position]->setImage(m_pointJqImage);
                    m_pointArray1[position]->setHidden(false);
                } else {
                    fillCell(cell, Color::rgb255(251, 231, 231));
                }
            } else if (m_monthData.makeUpDay[i]) {
                if (!fills) {
                    m_pointArray2[position]->setImage(m_pointTxImage);
                    m_pointArray2[position]->setHidden(false);
                } else {
                    fillCell(cell, Color::rgb255(12, 122, 246, 0.2));
                }
            }
            context.setFillColor(themeText);
            drawNumber(day, cell);
            switch (text.style) {
            case CellStyle::Term:
                context.setFillColor(theme1 ? Color::rgb255(63, 254, 32) : Color { 0, 0.46, 0.055, 1 });
                secondLine(normal);
                break;
            case CellStyle::Highlighted:
                context.setFillColor(highlight);
                secondLine(normal);
                break;
            case CellStyle::Memo:
                context.setFillColor(highlight);
                secondLine({ lineTop, lineTop + 12, true, true, false, &widthTestFont });
                break;
            case CellStyle::ImportantMemo:
                context.setFillColor(highlight);
                secondLine({ lineTop, lineTop + 12, true, true, false, &widthTestFont });
                m_pointArray[position]->setImage(m_pointZyImage);
                m_pointArray[position]->setHidden(false);
                break;
            case CellStyle::Plain:
                context.setFillColor(theme1 ? Color::white() : kPlainDark);
                secondLine(normal);
                break;
            }
            context.setFillColor(themeText);
            if (weekend) {
                context.setFillColor(Color::white());
                drawNumber(day, cell);
                context.setFillColor(theme1 ? Color::yellow() : Color::rgb255(243, 6, 6));
                drawNumber(day, cell);
            }
        }

        auto memo = m_monthData.memoDays.find(day);
        if (memo != m_monthData.memoDays.end()) {
            m_pointArray[position]->setHidden(true);
            context.setFillColor(memo->second == 1 ? highlight : themeText);
            context.fillEllipseInRect(m_pointArray[position]->frame());
        }
    }
    context.setFillColor(themeText);
}

void TdCalendarView::drawTGDZ(qk::GraphicsContext& context)
{
    Rect screen = mainScreen();
    double sw = screen.width(), sh = screen.height();
    double b = sh < 500 ? 15 : 0;
    if (m_zrText && !m_zrText->empty()) {
        context.setFillColor(kSearchOrange);
        context.beginPath();
        context.addRoundedRect(Rect { sw - 120, sh - 114 + b, 115, 36 }, 18);
        context.fillPath();
        std::string label
            = QKGlobal::GetCaptionByKey("QKShowYJDlg_Y") + ": " + QKGlobal::GetCaptionByKey("YJX_" + *m_zrText);
        double x = sw - 120 + (qk::utf8::length(label) < 6 ? 18 : 8);
        context.setFillColor(Color::white());
        context.drawText(label, Point { x, sh - 109 + b }, Font::boldSystemFont(22));
    }
    CFGregorianDate date = GetFirstShowDate();
    std::string name = MonthGrid::tableYearName(date);
    if (name.empty())
        name = getTGDZYear();
    context.setFillColor(m_colorNum == 1 ? Color::white() : Color { 0, 0.46, 0.055, 1 });
    context.drawText(name, Point { static_cast<double>(static_cast<int>(frame().width() * 0.5 - 36)), 63 },
        Font::boldSystemFont(12));
}

// Touches.

void TdCalendarView::touchesBegan(const qk::Touches& touches)
{
    m_gestureStartPoint = touches.front().locationInView(this);
    // What lands on the open picker or its bar between the wheels and buttons is theirs: it must
    // neither open a day underneath nor turn the month.
    m_bIsActioned = pickerCovers(m_gestureStartPoint);
}

void TdCalendarView::touchesMoved(const qk::Touches& touches)
{
    if (m_bIsActioned)
        return;
    auto result = MonthGrid::swipe(m_gestureStartPoint, touches.front().locationInView(this));
    if (result.monthStep > 0)
        moveNextMonth();
    else if (result.monthStep < 0)
        movePrevMonth();
    if (result.dismissHint) {
        if (auto root = m_rootController.lock(); root && root->rootView()) {
            if (qk::View* hint = root->rootView()->viewNamed("xiala"))
                hint->setHidden(true);
        }
        QKGlobal::SaveGlobalDictQKSettings();
    }
    m_bIsActioned = m_bIsActioned || result.consumed;
}

void TdCalendarView::touchesEnded(const qk::Touches& touches)
{
    if (m_bIsActioned)
        return;
    Point location = touches.front().locationInView(this);
    switch (MonthGrid::tapTarget(location, frame().width())) {
    case MonthGrid::TapTarget::PreviousMonth:
        movePrevMonth();
        break;
    case MonthGrid::TapTarget::NextMonth:
        moveNextMonth();
        break;
    case MonthGrid::TapTarget::Picker:
        ShowDatePickerView();
        setRootControlsHidden(kPickerCoveredControls, true);
        break;
    case MonthGrid::TapTarget::Day:
        touchAtDate(location);
        break;
    case MonthGrid::TapTarget::None:
        break;
    }
}

void TdCalendarView::touchAtDate(Point point)
{
    int dayCount = getDayCountOfaMonth(m_currentMonthDate);
    auto day
        = MonthGrid::dayAtPoint(point, frame().width(), m_rowHeights, m_firstdayWeekIndex, dayCount, mondayFirst());
    if (!day)
        return;
    m_currentSelectDate
        = { m_currentMonthDate.year, m_currentMonthDate.month, static_cast<std::int8_t>(*day), 0, 0, 1.0 };
    if (!m_zrText)
        m_zrText = std::string();
    // The user's own mark of the day belongs to the memo book; until it reads them, days have none.
    std::string mark;
    std::string key = MonthGrid::dayPageKey(*m_zrText, mark);
    if (auto root = m_rootController.lock())
        root->ShowYJView(key);
}

// Month steps.

void TdCalendarView::movePrevMonth()
{
    if (m_currentMonthDate.month == 1) {
        if (m_currentMonthDate.year <= kFirstYear)
            return;
        m_currentMonthDate.year -= 1;
        m_currentMonthDate.month = 12;
    } else {
        m_currentMonthDate.month -= 1;
    }
    movePrevNext(0);
}

void TdCalendarView::moveNextMonth()
{
    if (m_currentMonthDate.month == 12) {
        if (m_currentMonthDate.year >= kLastYear)
            return;
        m_currentMonthDate.year += 1;
        m_currentMonthDate.month = 1;
    } else {
        m_currentMonthDate.month += 1;
    }
    movePrevNext(1);
}

void TdCalendarView::requerySearch(int year, int month)
{
    if (!m_zrText || m_zrText->empty())
        return;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%d%02d", year, month);
    std::string sql = std::string("select JYDATE,YI  from JYDATA where JYDATE like '") + prefix + "%' and YI like '%"
        + quoted(*m_zrText) + "%'";
    std::vector<std::string> dates;
    for (const auto& row : QKGlobal::SelectZRDataBySql(sql, *m_zrText))
        dates.push_back(row.front());
    m_zrDates = std::move(dates);
}

void TdCalendarView::movePrevNext(int direction)
{
    requerySearch(m_currentMonthDate.year, m_currentMonthDate.month);
    m_currentSelectDate.year = 0;

    Rect home = frame();
    double fw = static_cast<int>(home.width());
    if (superview()) {
        qk::Image picture = snapshot();
        if (!m_viewImageView) {
            m_viewImageView = std::make_shared<qk::ImageView>(home);
            m_viewImageView->setName("viewImageView");
            m_viewImageView->setUserInteractionEnabled(false);
            superview()->addSubview(m_viewImageView);
        }
        m_viewImageView->setImage(picture);
        m_viewImageView->setTransform(qk::AffineTransform::identity());
        m_viewImageView->setFrame(home);
        m_viewImageView->setHidden(false);
    }

    setHidden(true);
    setNeedsDisplay();
    double shift = direction == 1 ? fw : -fw;
    qk::performWithoutAnimation([&] { setFrame(home.offsetBy(shift, 0)); });
    setHidden(false);
    auto snapshotView = m_viewImageView;
    qk::animate(0.5, [&] {
        setFrame(home);
        if (snapshotView)
            snapshotView->setFrame(home.offsetBy(-shift, 0));
    });
    std::weak_ptr<View> self = weak_from_this();
    qk::performAfterDelay(qk::Owner(self), qk::Seconds(0.9), [this] { viewHiddenNO(); });
}

void TdCalendarView::setRootControlsHidden(const std::vector<const char*>& names, bool hidden)
{
    auto root = m_rootController.lock();
    qk::View* rootView = root ? root->rootView() : nullptr;
    if (!rootView)
        return;
    for (const char* name : names) {
        if (qk::View* control = rootView->viewNamed(name))
            control->setHidden(hidden);
    }
}

void TdCalendarView::viewHiddenNO()
{
    setRootControlsHidden(kHeaderAndBarControls, false);
}

void TdCalendarView::MoveToToday()
{
    qk::AnimationOptions options;
    options.duration = 0.5;
    options.curve = qk::AnimationCurve::EaseInOut;
    options.transition = qk::TransitionType::FlipFromRight;
    options.transitionView = this;
    qk::animate(options, [this] { setNeedsDisplay(); });
}

void TdCalendarView::ReSetToday()
{
    ReSetToday1();
    MoveToToday();
}

void TdCalendarView::ReSetToday1()
{
    m_zrDates.reset();
    m_zrText.reset();
    CFGregorianDate today = civilToday(m_currentTime);
    m_currentMonthDate = today;
    m_currentMonthDate.day = 1;
    setNeedsDisplay();
}

void TdCalendarView::SetZrResult(std::vector<std::string> dates, std::string item)
{
    m_zrDates = std::move(dates);
    m_zrText = std::move(item);
    setNeedsDisplay();
}

// The year/month picker.

std::string TdCalendarView::titleForRow(qk::PickerView&, int row, int component)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", component == 0 ? row + kFirstYear : row + 1);
    return number + std::string(component == 0 ? "年" : "月");
}

void TdCalendarView::ShowDatePickerView()
{
    if (m_selectdateToolbar && !m_selectdateToolbar->isHidden())
        return;
    // The pair of an earlier opening has nothing left to show; piling up hidden wheels would only
    // cost memory on every opening.
    if (m_selectdateToolbar)
        m_selectdateToolbar->removeFromSuperview();
    if (m_selectdatePickerview) {
        m_selectdatePickerview->removeFromSuperview();
        m_selectdatePickerview->setDataSource(nullptr);
        m_selectdatePickerview->setDelegate(nullptr);
    }

    Rect screen = mainScreen();
    bool tall = MonthGrid::deviceFor(screen.width(), screen.height()) != MonthGrid::Device::Phone35;
    Rect toolbarFrame = tall ? Rect { 0, screen.height() - 256, screen.width(), 44 } : Rect { 0, 268, 320, 44 };
    Rect pickerFrame = tall ? Rect { 0, screen.height() - 216, screen.width(), 240 } : Rect { 0, 310, 320, 130 };

    m_selectdateToolbar = std::make_shared<qk::Toolbar>(toolbarFrame);
    m_selectdateToolbar->setName("selectdateToolbar");
    m_selectdateToolbar->setBarStyle(qk::BarStyle::Default);
    auto cancel = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"),
        qk::BarButtonItemStyle::Bordered, [this](qk::BarButtonItem&) { toolbarItemCancelPressed(); });
    auto done = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"), qk::BarButtonItemStyle::Done,
        [this](qk::BarButtonItem&) { toolbarItemDonePressed(); });
    m_selectdateToolbar->setItems(
        { cancel, std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace), done });
    cancel->button()->setName("selectdateCancel");
    done->button()->setName("selectdateDone");
    addSubview(m_selectdateToolbar);
    bringSubviewToFront(m_selectdateToolbar.get());

    m_selectdatePickerview = std::make_shared<qk::PickerView>(pickerFrame);
    m_selectdatePickerview->setName("selectdatePickerview");
    m_selectdatePickerview->setDataSource(this);
    m_selectdatePickerview->setDelegate(this);
    m_selectdatePickerview->setShowsSelectionIndicator(true);
    m_selectdatePickerview->setBackgroundColor(Color::white());
    addSubview(m_selectdatePickerview);
    // A month reached by stepping past the picker's last year shows that last year.
    int yearRow = std::clamp(m_currentMonthDate.year - kFirstYear, 0, kPickerYears - 1);
    m_selectdatePickerview->selectRow(yearRow, 0);
    m_selectdatePickerview->selectRow(m_currentMonthDate.month - 1, 1);
}

void TdCalendarView::hidePicker()
{
    if (m_selectdateToolbar)
        m_selectdateToolbar->setHidden(true);
    if (m_selectdatePickerview)
        m_selectdatePickerview->setHidden(true);
    setRootControlsHidden(kPickerCoveredControls, false);
}

bool TdCalendarView::pickerCovers(Point point) const
{
    auto covers = [&](const std::shared_ptr<qk::View>& view) {
        return view && !view->isHidden() && view->frame().contains(point);
    };
    return covers(m_selectdateToolbar) || covers(m_selectdatePickerview);
}

void TdCalendarView::toolbarItemDonePressed()
{
    if (!m_selectdatePickerview)
        return;
    int year = kFirstYear + m_selectdatePickerview->selectedRowInComponent(0);
    int month = m_selectdatePickerview->selectedRowInComponent(1) + 1;
    requerySearch(year, month);
    m_currentMonthDate.year = year;
    m_currentMonthDate.month = static_cast<std::int8_t>(month);
    MoveToToday();
    hidePicker();
}

void TdCalendarView::toolbarItemCancelPressed()
{
    hidePicker();
}
