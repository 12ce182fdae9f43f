#include "platform/ui/PeoplePickerController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/SheetBar.h"

#include <algorithm>

namespace qk {

PeoplePickerController::PeoplePickerController()
    : m_book(AddressBook())
    , m_denied(AddressBook::authorizationStatus() != AuthorizationStatus::Authorized)
{
}

PeoplePickerController::PeoplePickerController(std::vector<Person> people)
    : m_given(std::move(people))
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
    auto bar = std::make_shared<SheetBar>(w, Owner(weak_from_this()));
    bar->setTitle("联系人");
    // A system sheet over the pages: Escape cancels it, as its 取消 does.
    PopUp::declare(*root, &bar->setRightButton("取消", "peoplePicker.cancel", [this] { cancel(); }), nullptr,
        FrontKind::SystemSheet);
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
    if (!m_denied)
        indexPeople();
}

void PeoplePickerController::indexPeople()
{
    // Transliterating a large address book's names takes longer than a frame: the index is made
    // on the worker pool, and the list shows its people once it is ready, narrowed by whatever
    // the search bar holds by then.
    dispatchGlobal(
        Owner(weak_from_this()),
        [book = m_book, people = std::move(m_given)]() mutable {
            return PeopleIndex(book ? book->people() : std::move(people));
        },
        [this](PeopleIndex index) {
            m_index = std::move(index);
            m_shown = m_index.matching(m_search->text());
            m_table->reloadData();
        });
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
    UsersText name = person.compositeName();
    if (name.empty() && !person.phoneNumbers.empty())
        name = person.phoneNumbers.front().number;
    cell->textLabel()->setText(name);
    cell->setName("person:" + name.str());
    return cell;
}

Text PeoplePickerController::titleForHeaderInSection(TableView&, int section)
{
    return section < int(m_shown.size()) ? m_shown[size_t(section)].title : std::string();
}

std::vector<Text> PeoplePickerController::sectionIndexTitlesForTableView(TableView&)
{
    std::vector<Text> titles;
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
    if (!m_delegate)
        return;
    m_delegate->peoplePickerDidSelectPerson(*this, person);
    if (m_delegate && m_delegate->shouldContinueAfterSelectingPerson(*this, person))
        showPerson(person);
}

void PeoplePickerController::showPerson(const Person& person)
{
    if (m_person)
        m_person->removeFromSuperview();
    auto& root = view();
    double w = root->bounds().width(), top = SheetBar::height;
    m_person = std::make_shared<View>(Rect { 0, top, w, root->bounds().height() - top });
    m_person->setName("peoplePicker.person");
    m_person->setBackgroundColor(Color::white());
    auto shows = [this](PersonProperty property) {
        return m_displayedProperties.empty()
            || std::find(m_displayedProperties.begin(), m_displayedProperties.end(), property)
            != m_displayedProperties.end();
    };
    struct Detail {
        PersonProperty property;
        std::size_t index;
        Text text;
    };
    std::vector<Detail> details;
    if (shows(PersonProperty::PhoneNumber)) {
        for (std::size_t i = 0; i < person.phoneNumbers.size(); ++i)
            details.push_back({ PersonProperty::PhoneNumber, i, userText(person.phoneNumbers[i].number) });
    }
    if (shows(PersonProperty::Birthday) && person.birthday) {
        const Birthday& day = *person.birthday;
        std::string text = (day.year ? std::to_string(*day.year) + "年" : std::string()) + std::to_string(day.month)
            + "月" + std::to_string(day.day) + "日";
        details.push_back({ PersonProperty::Birthday, 0, text });
    }
    auto name = std::make_shared<Label>(Rect { 15, 10, w - 30, 40 });
    name->setText(person.compositeName());
    m_person->addSubview(name);
    double y = 60;
    for (std::size_t n = 0; n < details.size(); ++n) {
        auto row = std::make_shared<Button>(Rect { 0, y, w, 44 });
        row->setName("property:" + std::to_string(n));
        row->setTitle(details[n].text);
        row->setTitleColor(Color::black());
        Detail detail = details[n];
        row->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()), [this, person, detail](Control&) {
            auto self = shared_from_this();
            if (m_delegate)
                m_delegate->shouldContinueAfterSelectingProperty(*this, person, detail.property, detail.index);
        });
        m_person->addSubview(row);
        y += 44;
    }
    root->addSubview(m_person);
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
