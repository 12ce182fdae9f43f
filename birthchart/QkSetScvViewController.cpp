#include "birthchart/QkSetScvViewController.h"

#include "birthchart/LunarPick.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/QkSetSCBZvViewControllerArguments.h"
#include "pages/arguments/ShengChenTableViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cstdio>

namespace {

constexpr double kBarHeight = 64;
constexpr double kWheelHeight = 216;
const qk::Color kBlue { 0.16, 0.45, 0.75, 1 };
const qk::Color kDark { 0.2, 0.2, 0.2, 1 };

// The lunar date text of a solar date; "" outside the lunar table.
std::string lunarTextOf(int year, int month, int day)
{
    auto lunar = QKGlobal::GetNLDate(year, month, day);
    return lunar ? QKGlobal::FormatNLDateTextt(lunar->year, lunar->month, lunar->day) : std::string();
}

double hairline()
{
    return QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5;
}

} // namespace

QkSetScvViewController::~QkSetScvViewController() = default;

std::shared_ptr<qk::Button> QkSetScvViewController::makeRow(
    const std::string& name, double y, void (QkSetScvViewController::*action)())
{
    double width = m_frame.view->bounds().width();
    double rowHeight = m_frame.view->bounds().height() > 480 ? 44 : 38;
    auto button = std::make_shared<qk::Button>(qk::Rect { (width - 320) / 2 + 20, y, 250, rowHeight });
    button->setName(name);
    button->setTitleColor(kDark);
    button->setTitleFont(qk::Font::systemFont(17));
    button->addTarget(
        qk::ControlEvent::TouchUpInside, m_frame.owner, [this, action](qk::Control&) { (this->*action)(); });
    m_frame.view->addSubview(button);

    auto divider = std::make_shared<qk::View>(qk::Rect { (width - 320) / 2 + 20, y + rowHeight, 280, hairline() });
    divider->setName(name + "Line");
    divider->setBackgroundColor(qk::Color { 0.75, 0.75, 0.75, 1 });
    m_frame.view->addSubview(divider);
    return button;
}

void QkSetScvViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QkSetScvView" }, qk::Owner(weak_from_this()));
    qk::Rect bounds = m_frame.view->bounds();
    double width = bounds.width();
    double height = bounds.height();
    // The top bar spans the screen, 64 points high.
    m_frame.imagesxTop->setFrame({ 0, 0, width, kBarHeight });
    m_frame.imagesxMiddle->setFrame({ 0, kBarHeight, width, height - kBarHeight - PageFrame::kBottomMargin });
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("QKDIARY_SCBZ"));
    m_frame.addBackBarButton("back", "返回", { 5, 24, 50, 30 }, [this] { back(); });
    m_frame.addBarButton("pressShengChenMan", "生辰管理", { width - 85, 24, 80, 30 }, [this] { pressShengChenMan(); });

    bool tall = height > 480;
    double step = tall ? 50 : 40;
    double top = kBarHeight + (tall ? 14 : 6);
    gongliDateShowButton = makeRow("gongliDateShowButton", top, &QkSetScvViewController::dateSelected);
    nongliButton = makeRow("nongliButton", top + step, &QkSetScvViewController::nongliSelected);
    nongliDateShowButton = makeRow("nongliDateShowButton", top + 2 * step, &QkSetScvViewController::timeSelected);

    gouImageView = std::make_shared<qk::ImageView>(qk::Image::named("duihao.png"));
    gouImageView->setName("gouImageView");
    gouImageView->setFrame({ (width - 320) / 2 + 274, 0, 22, 22 });
    m_frame.view->addSubview(gouImageView);

    double nextY = nongliDateShowButton->frame().maxY() + (tall ? 24 : 10);
    auto next = std::make_shared<qk::Button>(qk::Rect { width / 2 - 80, nextY, 160, tall ? 40.0 : 36.0 });
    next->setName("nextSCBZv");
    next->setTitle("下一步");
    next->setTitleColor(qk::Color::white());
    next->setTitleFont(qk::Font::boldSystemFont(17));
    next->setBackgroundColor(kBlue);
    next->setCornerRadius(5);
    next->addTarget(qk::ControlEvent::TouchUpInside, m_frame.owner, [this](qk::Control&) { nextSCBZv(); });
    m_frame.view->addSubview(next);

    datePicker = std::make_shared<qk::DatePicker>(qk::Rect { 0, height - kWheelHeight, width, kWheelHeight });
    datePicker->setName("datePicker");
    datePicker->setBackgroundColor(qk::Color::white());
    datePicker->setDatePickerMode(qk::DatePickerMode::Date);
    datePicker->setDate(qk::Date(qk::now()));
    datePicker->addTarget(qk::ControlEvent::ValueChanged, m_frame.owner, [this](qk::Control&) { gongliDateChange(); });
    m_frame.view->addSubview(datePicker);
    setView(m_frame.view);
}

void QkSetScvViewController::viewDidLoad()
{
    gnFlag = 0;
    auto today = qk::components(qk::Date(qk::now()));
    yearSelected = unsigned(today.year);
    monthSelected = unsigned(today.month);
    daySelected = unsigned(today.day);
    glString = solarText(today.year, today.month, today.day);
    gongliDateShowButton->setTitle(glString);

    nlString = QKGlobal::GetCaptionByKey("QKAPP_NL") + " " + lunarTextOf(today.year, today.month, today.day);
    nongliButton->setTitle(nlString);

    readTime();
    moveTick(*gongliDateShowButton);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

std::string QkSetScvViewController::solarText(int year, int month, int day) const
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d年%02d月%02d日", year, month, day);
    return QKGlobal::GetCaptionByKey("QKAPP_GL") + " " + date;
}

void QkSetScvViewController::readTime()
{
    auto parts = qk::components(datePicker->date());
    hourSelected = unsigned(parts.hour);
    xiaoshi = unsigned(parts.hour);
    fenzhong = unsigned(parts.minute);
    shichen = QKGlobal::FormatChineseTimeText(int(xiaoshi), int(fenzhong));
    nongliDateShowButton->setTitle(shichen);
}

void QkSetScvViewController::moveTick(const qk::Button& row)
{
    gouImageView->setCenter({ gouImageView->center().x, row.frame().midY() });
}

void QkSetScvViewController::dateSelected()
{
    moveTick(*gongliDateShowButton);
    datePicker->setDatePickerMode(qk::DatePickerMode::Date);
    gongliSelected();
}

void QkSetScvViewController::gongliSelected()
{
    gnFlag = 0;
    datePicker->setHidden(false);
    datePicker->setDatePickerMode(qk::DatePickerMode::Date);
    if (nongliPicker)
        nongliPicker->setHidden(true);
    gongliDateShowButton->setTitle(glString);
}

void QkSetScvViewController::timeSelected()
{
    moveTick(*nongliDateShowButton);
    datePicker->setHidden(false);
    datePicker->setDatePickerMode(qk::DatePickerMode::TimeOfDay);
    if (nongliPicker)
        nongliPicker->setHidden(true);
}

void QkSetScvViewController::nongliSelected()
{
    gnFlag = 1;
    if (!nongliViewController) {
        qk::Rect screen = qk::Screen::main().bounds();
        nongliViewController = embedLunarPicker(
            *this, *this, 0, { 0, screen.height() - kWheelHeight - 20, screen.width(), kWheelHeight }, "nongliPicker");
        if (!nongliViewController)
            return;
        nongliPicker = nongliViewController->view();
    }
    nongliPicker->setHidden(false);
    datePicker->setHidden(true);
    moveTick(*nongliButton);
    nongliButton->setTitle(nlString);
}

void QkSetScvViewController::gongliDateChange()
{
    if (datePicker->datePickerMode() == qk::DatePickerMode::Date) {
        auto parts = qk::components(datePicker->date());
        glString = solarText(parts.year, parts.month, parts.day);
        gongliDateShowButton->setTitle(glString);
        yearSelected = unsigned(parts.year);
        monthSelected = unsigned(parts.month);
        daySelected = unsigned(parts.day);
        // The lunar row follows the wheel, without the blank; nlString stays the last lunar pick.
        nongliButton->setTitle(QKGlobal::GetCaptionByKey("QKAPP_NL") + lunarTextOf(parts.year, parts.month, parts.day));
    } else {
        readTime();
    }
}

void QkSetScvViewController::notifyNewCalendar(IDJCalendar& calendar)
{
    auto pick = LunarPick::read(calendar);
    if (!pick)
        return;
    nlString = QKGlobal::GetCaptionByKey("QKAPP_NL") + " "
        + (pick->leap ? QKGlobal::FormatNLDateTexttt(pick->year, pick->month, pick->day)
                      : QKGlobal::FormatNLDateTextt(pick->year, pick->month, pick->day));
    nongliButton->setTitle(nlString);
    yearSelected = unsigned(pick->solar.year);
    monthSelected = unsigned(pick->solar.month);
    daySelected = unsigned(pick->solar.day);
    glString = QKGlobal::GetCaptionByKey("QKAPP_GL") + " " + std::to_string(pick->solar.year) + "年"
        + std::to_string(pick->solar.month) + "月" + std::to_string(pick->solar.day) + "日";
    gongliDateShowButton->setTitle(glString);
}

void QkSetScvViewController::nextSCBZv()
{
    QkSetSCBZvViewControllerArguments arguments;
    arguments.duihao = gnFlag;
    arguments.yearSelected = yearSelected;
    arguments.monthSelected = monthSelected;
    arguments.daySelected = daySelected;
    arguments.selectDay = daySelected;
    arguments.selectMonth = monthSelected;
    arguments.shichenString = shichen;
    arguments.hourSelected = hourSelected;
    auto page = PageRegistry::make("QkSetSCBZvViewController", *this, arguments);
    if (page && navigationController())
        navigationController()->pushViewController(page, qk::Animated::Yes);
}

void QkSetScvViewController::pressShengChenMan()
{
    ShengChenTableViewControllerArguments arguments;
    arguments.shengChenFlag = 1;
    auto page = PageRegistry::make("ShengChenTableViewController", *this, arguments);
    if (page && navigationController())
        navigationController()->pushViewController(page, qk::Animated::Yes);
}

void QkSetScvViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
