/*
 * Lists the names of one day, one section per name, and opens the description of the one tapped.
 * The section count, the cells and the tap handler each ask dayNames() again instead of sharing a
 * stored list, so each checks its index against the list it has just received. The date has to be
 * set before the view loads, because the title is written once in viewDidLoad. How the page was
 * shown, kept in m_fanhui, decides how PressBack closes it.
 */
#include "festivals/QKJieriGengduoViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDayFestivals.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kRow = "qksettingDentifier";
} // namespace

QKJieriGengduoViewController::~QKJieriGengduoViewController()
{
    // The table holds plain pointers to this controller and is itself shared, so it could outlive
    // the controller and call into freed memory. The test covers a controller whose view was never
    // loaded.
    if (tableview) {
        tableview->setDataSource(nullptr);
        tableview->setDelegate(nullptr);
    }
}

void QKJieriGengduoViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKJieriGengduoView" }, qk::Owner(weak_from_this()));
    m_frame.addBackBarButton("PressBack", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); });
    tableview = std::make_shared<qk::TableView>(m_frame.content());
    tableview->setName("tableview");
    tableview->setBackgroundColor(qk::Color::clear());
    tableview->setDataSource(this);
    tableview->setDelegate(this);
    m_frame.view->addSubview(tableview);
    setView(m_frame.view);
}

void QKJieriGengduoViewController::viewDidLoad()
{
    m_frame.titleLabel->setText(QKGlobal::FormatGLMonthDayTextEx(m_currentDate.month, m_currentDate.day));
}

std::vector<std::string> QKJieriGengduoViewController::dayNames() const
{
    return QKGlobal::GetJrRi(
        m_currentDate.year, m_currentDate.month, m_currentDate.day, QKGlobal::getMonthWeekday(m_currentDate));
}

// The list may have shrunk since the sections were counted: with two names left, section 2 gets an
// empty key instead of reading past the end. Text, alignment and name are set on each call because
// a reused cell still carries those of its former section.
std::shared_ptr<qk::TableViewCell> QKJieriGengduoViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kRow);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kRow);
    auto names = dayNames();
    std::string key = indexPath.section < int(names.size()) ? names[indexPath.section] : std::string();
    cell->setBackgroundColor(qk::Color::clear());
    cell->textLabel()->setText(QKGlobal::GetCaptionByKey(key));
    cell->textLabel()->setTextAlignment(qk::TextAlignment::Center);
    cell->textLabel()->setName("name." + std::to_string(indexPath.section));
    return cell;
}

void QKJieriGengduoViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    auto names = dayNames();
    if (indexPath.section >= int(names.size()))
        return;
    QKFestivalDescViewControllerArguments arguments;
    arguments.bISShowDarkInfo = true;
    // The key is stored first because the next line looks the description up by it.
    arguments.strKey = names[indexPath.section];
    arguments.dataAry = QKGlobal::GetJieRiDescaption().get(arguments.strKey);
    auto page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
    // Shown over the main screen, the page is not on the stack itself: the main screen's is used.
    if (auto* navigation = PageFrame::navigationOf(*this); page && navigation)
        navigation->pushViewController(page, qk::Animated::Yes);
}

void QKJieriGengduoViewController::PressBack()
{
    // A page shown over the main screen has no stack entry of its own to pop, so it is slid away
    // and the method ends there.
    if (m_fanhui == 2) {
        PageFrame::revealOut(*view(), {});
        return;
    }
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
