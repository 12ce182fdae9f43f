#pragma once

#include "festivals/RecipientList.h"
#include "pages/PageFrame.h"
#include "platform/ui/MessageComposeController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Label;
}

// The recipients page: the contacts in sections "#" and "A" to "Z", searched by name and ticked
// one by one; one text message with the greeting goes to the first phone number of every
// ticked contact.
class AddressBookViewController : public qk::ViewController,
                                  private qk::TableViewDataSource,
                                  private qk::TableViewDelegate,
                                  private qk::SearchBarDelegate,
                                  private qk::MessageComposeDelegate {
public:
    ~AddressBookViewController() override;

    // The greeting to send; one the user wrote is his.
    const qk::Text& smsBodyString() const { return m_smsBodyString; }
    void setSmsBodyString(qk::DeclaredText text) { m_smsBodyString = std::move(text); }

    const RecipientList& recipientList() const { return m_list; }
    const std::vector<std::string>& selectedPersons() const { return m_selectedPersons; }

    // Actions.
    void finishedSelectingPerson();
    void backSMSBlessingView();

    void resetSearch();
    void handleSearchForTerm(const std::string& term);

    std::shared_ptr<qk::TableView> table;
    std::shared_ptr<qk::SearchBar> search;
    std::shared_ptr<qk::Label> lianxirenLabel;
    std::shared_ptr<qk::MessageComposeController> composer;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int numberOfSectionsInTableView(qk::TableView&) override;
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    qk::Text titleForHeaderInSection(qk::TableView&, int section) override;
    std::vector<qk::Text> sectionIndexTitlesForTableView(qk::TableView&) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    void textDidChange(qk::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(qk::SearchBar&) override;
    void searchBarCancelButtonClicked(qk::SearchBar&) override;
    void searchBarTextDidBeginEditing(qk::SearchBar&) override;

    void didFinishWithResult(qk::MessageComposeController&, qk::MessageComposeResult result) override;

    // The people of the address book, after asking for access, listed a moment later; none when it
    // stays closed.
    bool readPeople();

    PageFrame m_frame;
    qk::Text m_smsBodyString;
    RecipientList m_list;
    std::vector<std::string> m_selectedPersons;
};
