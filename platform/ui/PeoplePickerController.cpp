#include "platform/ui/PeoplePickerController.h"

#include "platform/ui/Label.h"
#include "platform/ui/SheetBar.h"

namespace qk {

namespace {

std::vector<Person> addressBookPeople(bool& denied)
{
    denied = AddressBook::authorizationStatus() != AuthorizationStatus::Authorized;
    return denied ? std::vector<Person> {} : AddressBook().people();
}

} // namespace

PeoplePickerController::PeoplePickerController()
    : m_index({})
{
    m_index = PeopleIndex(addressBookPeople(m_denied));
}

PeoplePickerController::PeoplePickerController(std::vector<Person> people)
    : m_index(std::move(people))
{
}

PeoplePickerController::~PeoplePickerController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
    if (m_search)
        m_search->setDelegate(nullptr);
}

void PeoplePickerController::viewDidLoad()
{
    auto& root = view();
    double w = root->bounds().width(), h = root->bounds().height();
    root->setBackgroundColor(Color::white());
    auto bar = std::make_shared<SheetBar>(w);
    bar->setTitle("联系人");
    bar->setRightButton("取消", "peoplePicker.cancel", [this] { cancel(); });
    root->addSubview(bar);

    m_search = std::make_shared<SearchBar>(Rect { 0, SheetBar::height, w, SearchBar::height });
    m_search->setName("peoplePicker.search");
    m_search->setPlaceholder("搜索");
    m_search->setDelegate(this);
    root->addSubview(m_search);

    double top = SheetBar::height + SearchBar::height;
    m_table = std::make_shared<TableView>(Rect { 0, top, w, h - top });
    m_table->setName("peoplePicker.table");
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    root->addSubview(m_table);

    if (m_denied) {
        auto denied = std::make_shared<Label>(Rect { 20, top + 40, w - 40, 60 });
        denied->setName("peoplePicker.denied");
        denied->setNumberOfLines(0);
        denied->setTextAlignment(TextAlignment::Center);
        denied->setTextColor(Color::gray());
        denied->setText("此应用程序没有权限访问您的通讯录。\n您可以在“设置”中更改。");
        root->addSubview(denied);
    }
    m_shown = m_index.sections();
    m_table->reloadData();
}

int PeoplePickerController::numberOfRowsInSection(TableView&, int section)
{
    return section < int(m_shown.size()) ? int(m_shown[size_t(section)].people.size()) : 0;
}

std::shared_ptr<TableViewCell> PeoplePickerController::cellForRowAtIndexPath(TableView& table, IndexPath path)
{
    auto cell = table.dequeueReusableCellWithIdentifier("person");
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "person");
    const Person& person = m_shown[size_t(path.section)].people[size_t(path.row)];
    std::string name = person.compositeName();
    if (name.empty() && !person.phoneNumbers.empty())
        name = person.phoneNumbers.front().number;
    cell->textLabel()->setText(name);
    cell->setName("person:" + name);
    return cell;
}

std::string PeoplePickerController::titleForHeaderInSection(TableView&, int section)
{
    return section < int(m_shown.size()) ? m_shown[size_t(section)].title : std::string();
}

std::vector<std::string> PeoplePickerController::sectionIndexTitlesForTableView(TableView&)
{
    std::vector<std::string> titles;
    for (const auto& s : m_shown)
        titles.push_back(s.title);
    return titles;
}

void PeoplePickerController::didSelectRowAtIndexPath(TableView& table, IndexPath path)
{
    table.deselectRowAtIndexPath(path, Animated::No);
    // The delegate may dismiss and release this picker: keep the person and the picker alive.
    auto self = shared_from_this();
    Person person = m_shown[size_t(path.section)].people[size_t(path.row)];
    if (m_delegate)
        m_delegate->peoplePickerDidSelectPerson(*this, person);
}

void PeoplePickerController::textDidChange(SearchBar&, const std::string& text)
{
    m_shown = m_index.matching(text);
    m_table->reloadData();
}

void PeoplePickerController::searchBarTextDidBeginEditing(SearchBar& bar)
{
    bar.setShowsCancelButton(true);
}

void PeoplePickerController::searchBarCancelButtonClicked(SearchBar& bar)
{
    bar.setText({});
    bar.setShowsCancelButton(false);
    bar.field().resignFirstResponder();
    m_shown = m_index.sections();
    m_table->reloadData();
}

void PeoplePickerController::cancel()
{
    auto self = shared_from_this();
    if (m_delegate)
        m_delegate->peoplePickerDidCancel(*this);
}

} // namespace qk
