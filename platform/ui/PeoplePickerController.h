#pragma once

#include "platform/device/PeopleIndex.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace qk {

class Label;
class PeoplePickerController;

// The details of a person the picker can show once a person is chosen.
enum class PersonProperty { PhoneNumber, EmailAddress, Birthday };

class PeoplePickerDelegate {
public:
    virtual ~PeoplePickerDelegate() = default;
    virtual void peoplePickerDidSelectPerson(PeoplePickerController&, const Person&) = 0;
    virtual void peoplePickerDidCancel(PeoplePickerController&) = 0;
    // Asked after a person was chosen: true goes on to the person's details.
    virtual bool shouldContinueAfterSelectingPerson(PeoplePickerController&, const Person&) { return false; }
    // Asked when one of the details is chosen: its kind and its position among the details of
    // that kind. The answer is not acted on: the stand-in dials and mails nothing.
    virtual bool shouldContinueAfterSelectingProperty(
        PeoplePickerController&, const Person&, PersonProperty, std::size_t)
    {
        return false;
    }
};

// The system's sheet for picking one person from the address book: the people in sections by
// last name with an index strip, a search bar that narrows them, and a cancel button. It does
// not dismiss itself; its delegate does. Its people are listed a moment after its view loads (see
// indexPeople()). Views: "peoplePicker.cancel", "peoplePicker.search",
// "peoplePicker.table", a cell "person:<name as listed>" per person, and "peoplePicker.denied"
// when the user keeps the address book closed.
class PeoplePickerController : public ViewController,
                               private TableViewDataSource,
                               private TableViewDelegate,
                               private SearchBarDelegate {
public:
    // Everyone in the device's address book.
    PeoplePickerController();
    explicit PeoplePickerController(std::vector<Person> people);
    ~PeoplePickerController() override;

    PeoplePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PeoplePickerDelegate* delegate) { m_delegate = delegate; }

    // What the list shows now: every section, or those the search keeps.
    const std::vector<PeopleSection>& shownSections() const { return m_shown; }
    // The details a chosen person shows, in this order; empty: every kind. The stand-in's cards
    // keep no e-mail addresses, so none are ever listed.
    const std::vector<PersonProperty>& displayedProperties() const { return m_displayedProperties; }
    void setDisplayedProperties(std::vector<PersonProperty> properties)
    {
        m_displayedProperties = std::move(properties);
    }

protected:
    void viewDidLoad() override;

private:
    int numberOfSectionsInTableView(TableView&) override { return int(m_shown.size()); }
    int numberOfRowsInSection(TableView&, int section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    Text titleForHeaderInSection(TableView&, int section) override;
    std::vector<Text> sectionIndexTitlesForTableView(TableView&) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override;
    void textDidChange(SearchBar&, const std::string& text) override;
    void searchBarCancelButtonClicked(SearchBar&) override;
    void searchBarTextDidBeginEditing(SearchBar&) override;

    void indexPeople();
    void cancel();
    // The chosen person's details over the list: "peoplePicker.person" with a button
    // "property:<n>" per detail.
    void showPerson(const Person& person);

    PeoplePickerDelegate* m_delegate = nullptr;
    std::optional<AddressBook> m_book; // the book to list, else the people given
    std::vector<Person> m_given; // until indexed
    std::vector<PersonProperty> m_displayedProperties;
    std::shared_ptr<View> m_person;
    bool m_denied = false;
    PeopleIndex m_index; // empty until made
    std::vector<PeopleSection> m_shown;
    std::shared_ptr<SearchBar> m_search;
    std::shared_ptr<TableView> m_table;
};

} // namespace qk
