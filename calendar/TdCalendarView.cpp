#include "calendar/TdCalendarView.h"
#include "calendar/AuspiciousDaySearch.h"

#include "calendar/YearLine.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/Sexagenary.h"
#include "pages/TdCalendarViewRoot.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalMemoQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using MonthGrid::CellStyle;
using qk::Color;
using qk::Font;
using qk::Point;
using qk::Rect;

namespace {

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
        auto view = ViewKit::picture(*this, frame, image);
        view->setHidden(true);
        return view;
    };
    for (int position = 0; position < 42; ++position)
        m_pointArray.push_back(makeBadge(geometry.memoDotFrame(position), m_pointPtImage));
    for (int position = 0; position < 42; ++position)
        m_pointArray1.push_back(makeBadge(geometry.badgeFrame(position), m_pointJqImage));
    for (int position = 0; position < 42; ++position)
        m_pointArray2.push_back(makeBadge(geometry.badgeFrame(position), m_pointTxImage));
    setBackgroundColor(Color::clear());
    // Decided at once, so that a tap finds its day before anything was ever drawn.
    reload();
}

void TdCalendarView::setCurrentMonthDate(const CFGregorianDate& date)
{
    m_currentMonthDate = date;
    reload();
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
    // Years turn at the spring-start term; 0 outside the lunar and solar-term tables.
    return Sexagenary::yearsWithinEra({ from.year, from.month, from.day }, { to.year, to.month, to.day }).value_or(0);
}

// Deciding.

void TdCalendarView::reload()
{
    qk::Plist color = setting("QKSettings_ZTColor");
    m_colorNum = color ? static_cast<int>(color.integer()) : 1;
    m_currentTime = qk::now().time_since_epoch().count();
    RefreshFirstDayWeekIndex();

    MonthGrid::MonthGridModel::Inputs inputs;
    inputs.year = m_currentMonthDate.year;
    inputs.month = m_currentMonthDate.month;
    inputs.today = civilToday(m_currentTime);
    inputs.settings = { m_colorNum, mondayFirst(), bigFont(), layoutFlag() };
    Rect screen = mainScreen();
    inputs.screenWidth = screen.width();
    inputs.screenHeight = screen.height();
    inputs.zrDates = m_zrDates;
    inputs.data = MonthGrid::buildMonthData(inputs.year, inputs.month, m_firstdayWeekIndex);
    auto& captions = inputs.captions;
    captions.markPrefix = QKGlobal::GetCaptionByKey("QKShowYJDlg_Y");
    captions.yearSuffix = QKGlobal::GetCaptionByKey("QKAPP_N");
    captions.monthSuffix = QKGlobal::GetCaptionByKey("QKAPP_Y");
    const char* weekdayKeys[] = { "QKAPP_R", "QKAPP_1", "QKAPP_2", "QKAPP_3", "QKAPP_4", "QKAPP_5", "QKAPP_6" };
    for (std::size_t k = 0; k < 7; ++k)
        captions.weekdays[k] = QKGlobal::GetCaptionByKey(weekdayKeys[k]);
    if (m_zrText && !m_zrText->empty())
        captions.searchLabel
            = QKGlobal::GetCaptionByKey("QKShowYJDlg_Y") + ": " + QKGlobal::GetCaptionByKey("YJX_" + *m_zrText);
    CFGregorianDate shown = GetFirstShowDate();
    captions.yearLine = MonthGrid::tableYearName(shown);
    if (captions.yearLine.empty())
        captions.yearLine = getTGDZYear();

    auto model = MonthGrid::MonthGridModel::decide(std::move(inputs));
    // A reload that changes nothing on the grid (a memo saved that it does not show, a page
    // closing over it) keeps its drawing: only a grid that changed is drawn again.
    double width = frame().width();
    bool sameDrawing = model == m_model && model.header(width) == m_model.header(width)
        && model.settings() == m_model.settings() && model.data() == m_model.data();
    m_model = std::move(model);
    showBadgeViews();
    if (auto root = m_rootController.lock())
        root->gridReloaded();
    if (!sameDrawing)
        setNeedsDisplay();
}

void TdCalendarView::showBadgeViews()
{
    for (int position = 0; position < 42; ++position) {
        m_pointArray[position]->setHidden(true);
        m_pointArray1[position]->setHidden(true);
        m_pointArray2[position]->setHidden(true);
    }
    if (m_viewImageView)
        m_viewImageView->setHidden(false);
    for (const MonthGrid::CellDecision& cell : m_model.cells()) {
        if (cell.badgeInView && cell.badge == MonthGrid::Badge::DayOff) {
            m_pointArray1[cell.position]->setImage(m_pointJqImage);
            m_pointArray1[cell.position]->setHidden(false);
        } else if (cell.badgeInView && cell.badge == MonthGrid::Badge::MakeUp) {
            m_pointArray2[cell.position]->setImage(m_pointTxImage);
            m_pointArray2[cell.position]->setHidden(false);
        }
        if (cell.dotView == MonthGrid::DotView::Important) {
            m_pointArray[cell.position]->setImage(m_pointZyImage);
            m_pointArray[cell.position]->setHidden(false);
        }
    }
}

// Drawing: paints the model, and changes nothing.

void TdCalendarView::drawRect(qk::GraphicsContext& context, const Rect&)
{
    const MonthGrid::HeaderDecision header = m_model.header(frame().width());
    drawTopGradientBar(context, header);
    drawYearAndMonth(context, header);
    drawWeeks(context, header);
    drawDateWords(context);
    drawTGDZ(context, header);
}

void TdCalendarView::drawTopGradientBar(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header)
{
    drawDropDownButton(context, header);
}

void TdCalendarView::drawDropDownButton(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header)
{
    context.setFillColor(Color::white());
    context.beginPath();
    context.addLines({ header.triangle.begin(), header.triangle.end() });
    context.closePath();
    context.fillPath();
}

void TdCalendarView::drawYearAndMonth(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header)
{
    context.setFillColor(Color::white());
    context.drawText(header.title, header.titleOrigin, Font::boldSystemFont(21));
}

void TdCalendarView::drawWeeks(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header)
{
    Font font = Font::boldSystemFont(m_model.settings().bigFont ? 13 : 11);
    context.setFillColor(header.weekdayColor);
    for (std::size_t i = 0; i < 7; ++i)
        context.drawText(header.weekdays[i], header.weekdayOrigins[i], font);
}

void TdCalendarView::drawGridLines(qk::GraphicsContext& context, const MonthGrid::Layout& geometry)
{
    const std::vector<int>& rowHeights = m_model.rowHeights();
    double w = geometry.screenWidth(), g = geometry.gridLineLift(), t = m_model.tabHeight();
    int rows = static_cast<int>(rowHeights.size());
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
        y += rowHeights[j];
        context.strokeLine({ 0, y - g }, { w, y - g });
    }
    double bottom = 105 + t - (rows == 6 ? 3 : 0);
    context.strokeLine({ 0, bottom }, { w, bottom });
}

void TdCalendarView::drawDateWords(qk::GraphicsContext& context)
{
    const MonthGrid::Layout geometry = m_model.layout(frame().width());
    drawGridLines(context, geometry);
    const Font numberFont = Font::systemFont(geometry.dayNumberFontSize());
    for (const MonthGrid::CellDecision& cell : m_model.cells()) {
        if (cell.background == MonthGrid::CellBackground::Circle) {
            context.setFillColor(cell.backgroundColor);
            context.fillEllipseInRect(cell.backgroundRect);
        } else if (cell.background == MonthGrid::CellBackground::Fill) {
            context.setFillColor(cell.backgroundColor);
            context.fillRect(cell.backgroundRect);
        }
        char number[16];
        std::snprintf(number, sizeof number, "%2d", cell.day);
        context.setFillColor(cell.numberColor);
        context.drawText(number, cell.numberOrigin, numberFont);
        context.setFillColor(cell.textColor);
        const Font lineFont = Font::systemFont(cell.lineFontSize);
        // A memo's title is drawn as its user wrote it: the lines come converted where they are
        // the program's.
        if (!cell.lines.upper.empty())
            context.drawText(
                qk::shownAsIs(MonthGrid::shownLine(cell.text, cell.lines.upper, 0)), cell.upperOrigin, lineFont);
        if (!cell.lines.lower.empty())
            context.drawText(
                qk::shownAsIs(MonthGrid::shownLine(cell.text, cell.lines.lower, qk::utf8::length(cell.lines.upper))),
                cell.lowerOrigin, lineFont);
        if (cell.memoDot) {
            context.setFillColor(*cell.memoDot);
            context.fillEllipseInRect(m_pointArray[cell.position]->frame());
        }
    }
}

void TdCalendarView::drawTGDZ(qk::GraphicsContext& context, const MonthGrid::HeaderDecision& header)
{
    if (!header.searchLabel.empty()) {
        context.setFillColor(header.searchBadgeColor);
        context.beginPath();
        context.addRoundedRect(header.searchBadge, 18);
        context.fillPath();
        context.setFillColor(Color::white());
        context.drawText(header.searchLabel, header.searchLabelOrigin, Font::boldSystemFont(22));
    }
    context.setFillColor(header.yearLineColor);
    context.drawText(header.yearLine, header.yearLineOrigin, Font::boldSystemFont(12));
}

std::string TdCalendarView::dumpDetails() const
{
    std::string details = "month=" + std::to_string(m_currentMonthDate.year) + "-"
        + QKGlobal::FormatMonthOrDay(m_currentMonthDate.month);
    const std::string& label = m_model.header(frame().width()).searchLabel;
    if (label.empty())
        return details;
    details += " search=" + quoted(qk::shownText(label)) + " marked=";
    std::string days;
    for (const auto& cell : m_model.cells())
        if (cell.kind == MonthGrid::CellKind::SearchHit)
            days += (days.empty() ? "" : ",") + std::to_string(cell.day);
    return details + days;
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
        if (auto root = m_rootController.lock())
            root->dismissSwipeHint();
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
        if (auto root = m_rootController.lock())
            root->hideChromeForPicker();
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
    auto day = MonthGrid::dayAtPoint(
        point, frame().width(), m_model.rowHeights(), m_model.firstWeekday(), dayCount, m_model.settings().mondayFirst);
    if (!day)
        return;
    m_currentSelectDate
        = { m_currentMonthDate.year, m_currentMonthDate.month, static_cast<std::int8_t>(*day), 0, 0, 1.0 };
    if (!m_zrText)
        m_zrText = std::string();
    std::string mark = QKGlobal::GetYJBSYear(m_currentMonthDate.year, m_currentMonthDate.month, *day);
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

bool TdCalendarView::scrollWheel(qk::Point delta)
{
    // One step of a mouse wheel turns one month; a touchpad's small steps add up to one.
    constexpr double step = qk::wheelStep;
    m_wheelTravel += std::fabs(delta.y) >= std::fabs(delta.x) ? delta.y : delta.x;
    while (m_wheelTravel >= step - 1e-6) {
        m_wheelTravel -= step;
        moveNextMonth();
    }
    while (m_wheelTravel <= -step + 1e-6) {
        m_wheelTravel += step;
        movePrevMonth();
    }
    return true;
}

bool TdCalendarView::keyDown(qk::Key key)
{
    if (key == qk::Key::PageUp)
        movePrevMonth();
    else if (key == qk::Key::PageDown)
        moveNextMonth();
    else
        return false;
    return true;
}

void TdCalendarView::requerySearch(int year, int month)
{
    if (!m_zrText || m_zrText->empty())
        return;
    m_zrDates = AuspiciousDaySearch::daysOfMonth(AuspiciousDaySearch::monthKey(year, month), *m_zrText);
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
    reload();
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

void TdCalendarView::viewHiddenNO()
{
    if (auto root = m_rootController.lock())
        root->showHeaderAndBar();
}

void TdCalendarView::MoveToToday()
{
    qk::AnimationOptions options;
    options.duration = 0.5;
    options.curve = qk::AnimationCurve::EaseInOut;
    options.transition = qk::TransitionType::FlipFromRight;
    options.transitionView = this;
    qk::animate(options, [this] { reload(); });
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
    reload();
}

void TdCalendarView::DayChanged()
{
    CFGregorianDate before = civilToday(m_currentTime);
    CFGregorianDate today = civilToday(qk::now().time_since_epoch().count());
    bool showedToday = m_currentMonthDate.year == before.year && m_currentMonthDate.month == before.month;
    if (showedToday && (today.year != before.year || today.month != before.month)) {
        m_currentMonthDate = today;
        m_currentMonthDate.day = 1;
    }
    reload();
}

void TdCalendarView::SetZrResult(std::vector<std::string> dates, std::string item)
{
    m_zrDates = std::move(dates);
    m_zrText = std::move(item);
    reload();
}

// The year/month picker.

qk::Text TdCalendarView::titleForRow(qk::PickerView&, int row, int component)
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
    auto frames = MonthGrid::pickerFrames(screen.width(), screen.height(), frame());
    Rect toolbarFrame = frames.toolbar;
    Rect pickerFrame = frames.picker;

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
    if (auto root = m_rootController.lock())
        root->showChromeAfterPicker();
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

// Actions a layout may bind.

void TdCalendarView::buttonPressedYJ()
{
    if (m_viewImageView)
        m_viewImageView->setHidden(true);
    if (auto root = m_rootController.lock())
        root->slideInDayPage(GetFirstShowDate());
}

void TdCalendarView::buttonPressedBW()
{
    if (m_viewImageView)
        m_viewImageView->setHidden(true);
    if (auto root = m_rootController.lock())
        root->openDiaryList();
}

void TdCalendarView::handleSwipeFrom(qk::GestureRecognizer& recognizer)
{
    auto root = m_rootController.lock();
    if (root)
        root->OpenSheZhi();
    // Once is enough: the recogniser leaves the view it watched (the main screen's).
    if (qk::View* watched = recognizer.view())
        watched->removeGestureRecognizer(&recognizer);
}
