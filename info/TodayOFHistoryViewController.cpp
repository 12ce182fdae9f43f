#include "info/TodayOFHistoryViewController.h"

#include "info/DayListCells.h"
#include "info/WebHistoryViewController.h"
#include "info/WebImageLoading.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/foundation/Log.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

#include <charconv>

void TodayOFHistoryViewController::addBarButtons(PaneFrame& frame)
{
    frame.addBarButton(
        "refrshToday", "今天", { frame.view->frame().width() - 55, 22, 50, 30 }, [this] { refrshToday(); });
}

void TodayOFHistoryViewController::viewDidLoad()
{
    DayListPager::viewDidLoad();
    qk::CivilDate now = today();
    initWeekView(now);
    setTitleLabel();
    tableViewScrollIndexPath(DayListWeeks::monthDayNumber(now));
    begainScrollFloat = historyTableView->contentOffset().y;
    touchAtDate = now;
    setCicleImageViewFrame(DayListWeeks::columnOf(now));
}

void TodayOFHistoryViewController::readList()
{
    // Re-read at every build of the strip; the list reloads only when the rows changed, which
    // also keeps a reload out of the table's own header calls while it lays itself out.
    auto rows = m_list.dataHistoryArray();
    m_list.load();
    if (rows != m_list.dataHistoryArray() || historyTableView->numberOfSections() != m_list.numberOfSections())
        reloadList();
}

std::optional<qk::CivilDate> TodayOFHistoryViewController::dateOfSection(int section) const
{
    return DayListWeeks::dateOfMonthDay(m_list.dayOfSection(section), today().year);
}

void TodayOFHistoryViewController::touchAtWeekView(qk::CivilDate date, int index)
{
    touchAtDate = date;
    showCircle(true);
    tableViewScrollIndexPath(DayListWeeks::monthDayNumber(date));
    setCicleImageViewFrame(index);
}

void TodayOFHistoryViewController::refrshToday()
{
    refrshToAnthoerDay(today());
}

void TodayOFHistoryViewController::headerCameIntoView(int section)
{
    nowDateSection = section;
    auto date = dateOfSection(section);
    if (!date)
        return;
    if (WeekScrollBool) {
        refrshToAnthoerDay(*date);
        setCicleImageViewFrame(columnOfSection(section));
        dateChangeCountFlag = 1;
        WeekScrollBool = false;
        return;
    }
    int day = DayListWeeks::monthDayNumber(*date);
    int sunday = DayListWeeks::monthDayNumber(weeksDateArray()[0]);
    // Right after a turn the flag holds the strip still, unless the day is not on it at all.
    if (DayListWeeks::beforeWeek(day, sunday) && (dateChangeCountFlag == 0 || !sectionInShownWeek(section))) {
        curPage = 0;
        setCycleFuction();
        dateChangeCountFlag = 1;
    } else {
        dateChangeCountFlag = 0;
    }
    keepOnStrip(section);
    setCicleImageViewFrame(columnOfSection(section));
}

void TodayOFHistoryViewController::headerLeft(int section)
{
    // The last day has no day after it to mark.
    if (section + 1 >= m_list.numberOfSections())
        return;
    nowDateSection = section;
    auto date = dateOfSection(section);
    if (!date)
        return;
    if (WeekScrollBool) {
        refrshToAnthoerDay(*date);
        setCicleImageViewFrame(columnOfSection(section + 1));
        WeekScrollBool = false;
        return;
    }
    int day = DayListWeeks::monthDayNumber(*date);
    int saturday = DayListWeeks::monthDayNumber(weeksDateArray()[6]);
    if (DayListWeeks::reachedWeekEnd(day, saturday) && (dateChangeCountFlag == 0 || !sectionInShownWeek(section + 1))) {
        curPage = 2;
        setCycleFuction();
        dateChangeCountFlag = 1;
    } else {
        dateChangeCountFlag = 0;
    }
    keepOnStrip(section + 1);
    setCicleImageViewFrame(columnOfSection(section + 1));
}

std::string TodayOFHistoryViewController::headerText(int section) const
{
    std::string day = m_list.dayOfSection(section);
    int month = 0, dayOfMonth = 0;
    if (day.size() >= 2) {
        std::from_chars(day.data(), day.data() + 2, month);
        std::from_chars(day.data() + 2, day.data() + day.size(), dayOfMonth);
    }
    return "  " + std::to_string(month) + "月" + std::to_string(dayOfMonth) + "日";
}

void TodayOFHistoryViewController::decorateHeader(qk::View& header, int section)
{
    double W = header.frame().width();
    auto icon = std::make_shared<qk::ImageView>(qk::Image::named("baiduHistory.png"));
    icon->setFrame({ W - 30, 7, 16, 16 });
    header.addSubview(icon);
    auto button = std::make_shared<qk::Button>(qk::Rect { W - 60, 0, 60, kHeaderHeight });
    button->setName("webViewHistoryToday");
    button->setTitle(m_list.dayOfSection(section));
    button->setTitleColor(qk::Color::clear());
    button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [this](qk::Control& sender) { webViewHistoryToday(static_cast<qk::Button&>(sender).title()); });
    header.addSubview(button);
}

double TodayOFHistoryViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return ShowHistoryListTableViewCell::kHeight;
}

std::shared_ptr<qk::TableViewCell> TodayOFHistoryViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<ShowHistoryListTableViewCell>(
        table.dequeueReusableCellWithIdentifier("ShowHistoryListTableViewCell"));
    if (!cell) {
        cell = ShowHistoryListTableViewCell::make(table.frame().width());
        cell->touchHistoryBtn->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this](qk::Control& sender) { touchOpenHistory(static_cast<qk::Button&>(sender)); });
    }
    const QKGlobal::Row* row = m_list.entry(indexPath.section, indexPath.row);
    if (!row)
        return cell;
    const QKGlobal::Row& entry = *row;
    cell->titleLabel->setText(entry[2]);
    cell->contentLabel->setText(entry[3]);
    std::string picture = entry[5].empty()
        ? std::string()
        : qk::ServiceURLs::url(qk::Service::Content, "historys/" + entry[1] + "/" + entry[5]);
    sd_setImageWithURLFromFrame(*cell->HistoryImageView, picture, qk::Image(), { 350, 262 });
    cell->touchHistoryBtn->setTitle(
        std::to_string(m_list.returnDataIndexqueryGroupArray(indexPath.section) + indexPath.row));
    return cell;
}

void TodayOFHistoryViewController::open(const std::shared_ptr<qk::ViewController>& page)
{
    if (auto* navigation = navigationController(); navigation && page)
        navigation->pushViewController(page, qk::Animated::Yes);
}

void TodayOFHistoryViewController::touchOpenHistory(qk::Button& sender)
{
    std::size_t index = 0;
    const std::string& title = sender.title();
    auto [end, error] = std::from_chars(title.data(), title.data() + title.size(), index);
    if (error != std::errc() || index >= m_list.dataHistoryArray().size())
        return;
    const QKGlobal::Row& entry = m_list.dataHistoryArray()[index];
    QKNewsFromHtmlViewControllerArguments arguments;
    arguments.pageName = entry[4];
    arguments.dateString = entry[1];
    arguments.classFlag = 1;
    open(PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments));
}

void TodayOFHistoryViewController::webViewHistoryToday(const std::string& dayText)
{
    open(WebHistoryViewController::initWithString(dayText));
}
