#pragma once

#include "festivals/SMSBlessingStore.h"
#include "pages/PageFrame.h"
#include "platform/ui/MessageComposeController.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class Label;
} // namespace qk

// The greeting texts of one category in three tabs (recommended, own, favourites). The user marks
// favourites, deletes and writes own greetings, and sends a greeting: a birthday greeting for a
// known recipient straight to the message composer, any other through the recipients page.
class SMSBlessingViewController : public qk::ViewController,
                                  private qk::TableViewDataSource,
                                  private qk::TableViewDelegate,
                                  private qk::MessageComposeDelegate,
                                  private qk::PeoplePickerDelegate {
public:
    ~SMSBlessingViewController() override;

    unsigned smsCategory() const { return m_smsCategory; }
    void setSmsCategory(unsigned category) { m_smsCategory = category; }
    unsigned fesCategory() const { return m_fesCategory; }
    void setFesCategory(unsigned category) { m_fesCategory = category; }
    bool birthdayYN() const { return m_birthdayYN; }
    void setBirthdayYN(bool yes) { m_birthdayYN = yes; }
    const std::vector<std::string>& recipientPeople() const { return m_recipientPeople; }
    void setRecipientPeople(std::vector<std::string> numbers) { m_recipientPeople = std::move(numbers); }
    const std::string& titleString() const { return m_titleString; }
    void setTitleString(std::string title) { m_titleString = std::move(title); }

    unsigned smsMode() const { return m_smsMode; }
    const SMSBlessingStore::Lists& dic() const { return m_dic; }
    const std::vector<std::string>& rightArray() const { return m_rightArray; }

    // Actions.
    void backEditView();
    void NextAddSMSView();
    void contactsView();
    void addressBookView();
    // The buttons inside the text rows; `row` is the button's tag.
    void FavoriteSMS(int row);
    void CancleFavorite(int row);
    void DeteleSelfDesignSMS(int row);
    // A tap on a text row.
    void sendText(int row);

    // The height of a text row: the text's height at the label's width + 31.
    static double rowHeightForText(const std::string& text, double screenWidth);

    std::shared_ptr<qk::TableView> leftTable;
    std::shared_ptr<qk::TableView> rightTable;
    std::shared_ptr<qk::Label> nameLabel;
    std::shared_ptr<qk::MessageComposeController> mfpicker;
    std::shared_ptr<qk::PeoplePickerController> picker;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(qk::Animated animated) override;

private:
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didFinishWithResult(qk::MessageComposeController&, qk::MessageComposeResult result) override;
    void peoplePickerDidSelectPerson(qk::PeoplePickerController&, const qk::Person&) override { }
    void peoplePickerDidCancel(qk::PeoplePickerController&) override;

    std::shared_ptr<qk::TableViewCell> tabCell(qk::TableView& table, int row);
    std::shared_ptr<qk::TableViewCell> textCell(qk::TableView& table, int row);
    // Reads the lists again and shows the current tab.
    void reloadLists();
    void showMode(unsigned mode);
    std::string textAt(int row) const;
    qk::Text greetingAt(int row) const;

    PageFrame m_frame;
    unsigned m_smsCategory = 0;
    unsigned m_fesCategory = 0;
    bool m_birthdayYN = false;
    std::vector<std::string> m_recipientPeople;
    std::string m_titleString;
    unsigned m_smsMode = 0;
    SMSBlessingStore::Lists m_dic;
    std::vector<std::string> m_leftArray;
    std::vector<std::string> m_rightArray;
    std::shared_ptr<qk::Button> m_addressBookButton;
};
