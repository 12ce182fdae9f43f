#include "festivals/SMSTableViewController.h"

#include "festivals/SMSBlessingStore.h"
#include "festivals/SMSBlessingViewController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

SMSTableViewController::~SMSTableViewController()
{
    if (smsTable) {
        smsTable->setDataSource(nullptr);
        smsTable->setDelegate(nullptr);
    }
}

void SMSTableViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "SMSTableView" }, qk::Owner(weak_from_this()));
    m_frame.addBackBarButton("backSettingsView", "返回", { 5, 22, 50, 30 }, [this] { backSettingsView(); });
    smsTable = std::make_shared<qk::TableView>(m_frame.content());
    smsTable->setName("smsTable");
    smsTable->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(smsTable);
    auto swipe = std::make_shared<qk::SwipeGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer& gesture) {
            if (gesture.state() == qk::GestureRecognizer::State::Ended)
                backSettingsView();
        });
    swipe->setDirection(qk::SwipeGestureRecognizer::Right);
    m_frame.view->addGestureRecognizer(swipe);
    setView(m_frame.view);
}

void SMSTableViewController::viewDidLoad()
{
    m_frame.titleLabel->setText("短信祝福");
    m_smsArray = SMSBlessingStore::categoryNames();
    smsTable->setDataSource(this);
    smsTable->setDelegate(this);
    smsTable->reloadData();
}

std::shared_ptr<qk::TableViewCell> SMSTableViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath path)
{
    auto cell = table.dequeueReusableCellWithIdentifier("SimpleTableIdentifier");
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, "SimpleTableIdentifier");
    const std::string& name = m_smsArray[std::size_t(path.row)];
    cell->textLabel()->setText(name);
    cell->textLabel()->setTextAlignment(qk::TextAlignment::Center);
    cell->setBackgroundColor(qk::Color::clear());
    cell->setName("category:" + name);
    return cell;
}

void SMSTableViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath path)
{
    table.deselectRowAtIndexPath(path, qk::Animated::Yes);
    auto page = std::make_shared<SMSBlessingViewController>();
    if (path.row == 0) {
        page->setSmsCategory(0);
        page->setBirthdayYN(true);
    } else {
        page->setSmsCategory(1);
        page->setFesCategory(unsigned(path.row - 1));
    }
    page->setTitleString(m_smsArray[std::size_t(path.row)]);
    presentViewController(page, qk::Animated::Yes);
}

void SMSTableViewController::backSettingsView()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
