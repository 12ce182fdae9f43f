#include "festivals/AddressBookViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "pages/MessageSending.h"
#include "platform/device/AddressBook.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

AddressBookViewController::~AddressBookViewController()
{
    if (table) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (search)
        search->setDelegate(nullptr);
    if (composer)
        composer->setDelegate(nullptr);
}

void AddressBookViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "AddressBookView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    double height = root.bounds().height();
    lianxirenLabel = m_frame.titleLabel;
    lianxirenLabel->setName("lianxirenLabel");
    m_frame.addBackBarButton("backSMSBlessingView", "返回", { 5, 22, 50, 30 }, [this] { backSMSBlessingView(); });
    m_frame.addBarButton(
        "finishedSelectingPerson", "发送", { width - 55, 22, 50, 30 }, [this] { finishedSelectingPerson(); });
    double top = m_frame.content().y();
    search = std::make_shared<qk::SearchBar>(qk::Rect { 0, top, width, qk::SearchBar::height });
    search->setName("search");
    search->setPlaceholder("搜索");
    root.addSubview(search);
    top += qk::SearchBar::height;
    table = std::make_shared<qk::TableView>(qk::Rect { 0, top, width, height - top });
    table->setName("table");
    root.addSubview(table);
    setView(m_frame.view);
}

void AddressBookViewController::viewDidLoad()
{
    lianxirenLabel->setText(QKGlobal::GetCaptionByKey("QKlianxiren"));
    search->setDelegate(this);
    table->setDataSource(this);
    table->setDelegate(this);
    if (!readPeople()) {
        std::make_shared<qk::AlertView>("温馨提醒", "请打开设置 -> 隐私 -> 通讯录 —> 岫云历书", nullptr, "知道了")
            ->show();
    }
    resetSearch();
    table->reloadData();
}

bool AddressBookViewController::readPeople()
{
    bool granted = qk::AddressBook::authorizationStatus() == qk::AuthorizationStatus::Authorized;
    if (!granted)
        qk::AddressBook().requestAccess([&granted](bool answer) { granted = answer; });
    if (!granted)
        return false;
    // Ordering and filing a large address book's names takes longer than a frame: the list is made
    // on the worker pool and shown once it is ready, narrowed by whatever the search bar holds by
    // then. Nobody can be ticked before it comes.
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()),
        [book = qk::AddressBook()] { return RecipientList(book.peopleSortedByLastName()); },
        [this](RecipientList list) {
            m_list = std::move(list);
            if (!search->text().empty())
                m_list.handleSearchForTerm(search->text());
            table->reloadData();
        });
    return true;
}

void AddressBookViewController::resetSearch()
{
    m_list.resetSearch();
}

void AddressBookViewController::handleSearchForTerm(const std::string& term)
{
    m_list.handleSearchForTerm(term);
    table->reloadData();
}

int AddressBookViewController::numberOfSectionsInTableView(qk::TableView&)
{
    return std::max(1, int(m_list.keys().size()));
}

int AddressBookViewController::numberOfRowsInSection(qk::TableView&, int section)
{
    const auto& keys = m_list.keys();
    if (std::size_t(section) >= keys.size())
        return 0;
    return int(m_list.names().at(keys[std::size_t(section)]).size());
}

std::shared_ptr<qk::TableViewCell> AddressBookViewController::cellForRowAtIndexPath(
    qk::TableView& tableView, qk::IndexPath path)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("SectionsTableIdentifier");
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, "SectionsTableIdentifier");
    const qk::Person* person = m_list.personAt(std::size_t(path.section), std::size_t(path.row));
    qk::UsersText name = person ? person->compositeName() : qk::UsersText();
    cell->textLabel()->setText(name);
    cell->setName("recipient:" + name.str());
    cell->setAccessoryType(m_list.isTicked(std::size_t(path.section), std::size_t(path.row))
            ? qk::TableViewCellAccessory::Checkmark
            : qk::TableViewCellAccessory::None);
    return cell;
}

qk::Text AddressBookViewController::titleForHeaderInSection(qk::TableView&, int section)
{
    const auto& keys = m_list.keys();
    return std::size_t(section) < keys.size() ? keys[std::size_t(section)] : std::string();
}

std::vector<qk::Text> AddressBookViewController::sectionIndexTitlesForTableView(qk::TableView&)
{
    const auto& keys = m_list.keys();
    return { keys.begin(), keys.end() };
}

void AddressBookViewController::didSelectRowAtIndexPath(qk::TableView& tableView, qk::IndexPath path)
{
    tableView.deselectRowAtIndexPath(path, qk::Animated::No);
    if (m_list.toggleTick(std::size_t(path.section), std::size_t(path.row)))
        tableView.reloadRowsAtIndexPaths({ path }, qk::TableViewRowAnimation::None);
}

void AddressBookViewController::textDidChange(qk::SearchBar&, const std::string& text)
{
    if (text.empty()) {
        resetSearch();
        table->reloadData();
        return;
    }
    handleSearchForTerm(text);
}

void AddressBookViewController::searchBarSearchButtonClicked(qk::SearchBar& bar)
{
    handleSearchForTerm(bar.text());
}

void AddressBookViewController::searchBarCancelButtonClicked(qk::SearchBar& bar)
{
    bar.setText({});
    resetSearch();
    table->reloadData();
    bar.field().resignFirstResponder();
}

void AddressBookViewController::searchBarTextDidBeginEditing(qk::SearchBar&)
{
    table->reloadData();
}

void AddressBookViewController::finishedSelectingPerson()
{
    if (!m_list.hasTicks())
        return;
    m_selectedPersons = m_list.recipients();
    if (!qk::MessageComposeController::canSendText()) {
        MessageSending::showNoMessagesAlert();
        return;
    }
    composer = std::make_shared<qk::MessageComposeController>();
    composer->setDelegate(this);
    composer->setBody(m_smsBodyString);
    composer->setRecipients(m_selectedPersons);
    presentViewController(composer, qk::Animated::Yes);
}

void AddressBookViewController::didFinishWithResult(qk::MessageComposeController&, qk::MessageComposeResult result)
{
    MessageSending::logComposeResult(result);
    dismissViewController(qk::Animated::Yes);
}

void AddressBookViewController::backSMSBlessingView()
{
    // Opened from the greeting page's own navigation, the page is pushed rather than presented.
    if (!presentingViewController() && navigationController()) {
        navigationController()->popViewController(qk::Animated::Yes);
        return;
    }
    dismissViewController(qk::Animated::Yes);
}
