#include "calendar/ExNongLiViewController.h"

#include "calendar/LunarWheelTitles.h"
#include "engine/IDJChineseCalendar.h"
#include "pages/IDNLDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2049;

// The number N of a month key "a-N" or "b-N"; 0 when the key is malformed.
int monthNumber(const std::string& key)
{
    if (key.size() < 3 || key[1] != '-')
        return 0;
    return std::atoi(key.c_str() + 2);
}

} // namespace

std::shared_ptr<ExNongLiViewController> ExNongLiViewController::initWithFlag(int flag)
{
    auto controller = std::make_shared<ExNongLiViewController>();
    controller->m_yearFlag = flag;
    return controller;
}

ExNongLiViewController::~ExNongLiViewController()
{
    if (m_chineseDatePicker) {
        m_chineseDatePicker->setDataSource(nullptr);
        m_chineseDatePicker->setDelegate(nullptr);
    }
}

void ExNongLiViewController::loadView()
{
    double width = qk::Screen::main().bounds().width();
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, width, 216 });
    root->setName("ExNongLiView");
    m_chineseDatePicker = std::make_shared<qk::PickerView>(qk::Rect { 0, 0, width, 216 });
    m_chineseDatePicker->setName("chineseDatePicker");
    m_chineseDatePicker->setBackgroundColor(qk::Color::white());
    root->addSubview(m_chineseDatePicker);
    setView(root);
}

void ExNongLiViewController::viewDidLoad()
{
    m_nowYear = qk::components(qk::now()).year;
    int first = m_yearFlag == 1 ? m_nowYear - 44 : kFirstYear;
    int last = m_yearFlag == 1 ? m_nowYear - 17 : kLastYear;
    m_yearsMutArray.clear();
    for (int year = first; year <= last; ++year)
        m_yearsMutArray.push_back(std::to_string(year));
    auto openOn = m_openDate ? m_openDate->timePoint() : qk::Date(qk::now()).timePoint();
    m_chineseCalender = IDJChineseCalendar::initWithYearStart(
        unsigned(first), unsigned(last), std::chrono::time_point_cast<std::chrono::system_clock::duration>(openOn));

    unsigned year = unsigned(std::stoul(m_chineseCalender->year()));
    m_monthsMutArray = m_chineseCalender->monthsInYear(year);
    m_daysMutArray = m_chineseCalender->daysInMonth(m_chineseCalender->month(), year);

    m_chineseDatePicker->setDataSource(this);
    m_chineseDatePicker->setDelegate(this);
    m_chineseDatePicker->reloadAllComponents();
    // A mother's birth year starts in the middle of its range, and the model with it, so that a turn
    // of the month or day wheel alone reports the year the wheel shows; today's month and day stay
    // where that year has them.
    if (m_yearFlag == 1) {
        std::size_t middle = m_yearsMutArray.size() / 2;
        m_chineseDatePicker->selectRow(int(middle), Year, qk::Animated::Yes);
        m_chineseCalender->setYear(m_yearsMutArray[middle]);
        reloadMonths();
    } else {
        selectRowOf(m_yearsMutArray, m_chineseCalender->year(), Year);
    }
    selectRowOf(m_monthsMutArray, m_chineseCalender->month(), Month);
    selectRowOf(m_daysMutArray, m_chineseCalender->day(), Day);
    notify();
}

void ExNongLiViewController::didReceiveMemoryWarning()
{
    if (m_chineseDatePicker) {
        m_chineseDatePicker->setDataSource(nullptr);
        m_chineseDatePicker->setDelegate(nullptr);
    }
    m_chineseDatePicker.reset();
    m_chineseCalender.reset();
    m_yearsMutArray.clear();
    m_monthsMutArray.clear();
    m_daysMutArray.clear();
}

int ExNongLiViewController::numberOfRowsInComponent(qk::PickerView&, int component)
{
    switch (component) {
    case Year:
        return int(m_yearsMutArray.size());
    case Month:
        return int(m_monthsMutArray.size());
    case Day:
        return int(m_daysMutArray.size());
    }
    return 0;
}

qk::Text ExNongLiViewController::titleForRow(qk::PickerView&, int row, int component)
{
    if (!m_chineseCalender || row < 0)
        return {};
    if (component == Year && row < int(m_yearsMutArray.size()))
        return m_yearsMutArray[row] + "年";
    if (component == Month && row < int(m_monthsMutArray.size()))
        return LunarWheelTitles::month(*m_chineseCalender, m_monthsMutArray[row]);
    if (component == Day && row < int(m_daysMutArray.size()))
        return LunarWheelTitles::day(*m_chineseCalender, m_daysMutArray[row]);
    return {};
}

void ExNongLiViewController::didSelectRow(qk::PickerView&, int row, int component)
{
    if (!m_chineseCalender || row < 0)
        return;
    switch (component) {
    case Year:
        if (row >= int(m_yearsMutArray.size()))
            return;
        m_chineseCalender->setYear(m_yearsMutArray[row]);
        reloadMonths();
        break;
    case Month:
        if (row >= int(m_monthsMutArray.size()))
            return;
        m_chineseCalender->setMonth(m_monthsMutArray[row]);
        reloadDays();
        break;
    case Day:
        if (row >= int(m_daysMutArray.size()))
            return;
        m_chineseCalender->setDay(m_daysMutArray[row]);
        break;
    default:
        return;
    }
    notify();
}

void ExNongLiViewController::reloadMonths()
{
    unsigned year = unsigned(std::stoul(m_chineseCalender->year()));
    m_monthsMutArray = m_chineseCalender->monthsInYear(year);
    m_chineseDatePicker->reloadComponent(Month);
    // A leap month the new year lacks becomes the ordinary month of the same name.
    if (LunarWheelTitles::indexOf(m_monthsMutArray, m_chineseCalender->month()) < 0) {
        std::string ordinary = "a-" + std::to_string(std::max(1, monthNumber(m_chineseCalender->month())));
        m_chineseCalender->setMonth(
            LunarWheelTitles::indexOf(m_monthsMutArray, ordinary) >= 0 ? ordinary : m_monthsMutArray.front());
    }
    selectRowOf(m_monthsMutArray, m_chineseCalender->month(), Month);
    reloadDays();
}

void ExNongLiViewController::reloadDays()
{
    unsigned year = unsigned(std::stoul(m_chineseCalender->year()));
    m_daysMutArray = m_chineseCalender->daysInMonth(m_chineseCalender->month(), year);
    m_chineseDatePicker->reloadComponent(Day);
    // Day 30 of a 29-day month is the month's last day.
    if (LunarWheelTitles::indexOf(m_daysMutArray, m_chineseCalender->day()) < 0)
        m_chineseCalender->setDay(m_daysMutArray.back());
    selectRowOf(m_daysMutArray, m_chineseCalender->day(), Day);
}

void ExNongLiViewController::selectRowOf(
    const std::vector<std::string>& list, const std::string& value, Component component)
{
    int row = LunarWheelTitles::indexOf(list, value);
    if (row >= 0)
        m_chineseDatePicker->selectRow(row, component, qk::Animated::Yes);
}

void ExNongLiViewController::notify()
{
    if (m_delegate && m_chineseCalender)
        m_delegate->notifyNewCalendar(*m_chineseCalender);
}
