#pragma once

#include "platform/device/AddressBook.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class TextField;
class TextView;
} // namespace qk

// A page that picks one person from the address book and shows the person's names,
// organization, phone numbers and birthday. No screen of the program opens it.
class PickPersonViewController : public qk::ViewController, public qk::PeoplePickerDelegate {
public:
    // The people picker slides up over the page and hides again once a person is chosen.
    void selectFromAddressBook();
    // The English word of a phone label.
    static std::string nameForLabel(qk::PhoneLabel label);

    void peoplePickerDidSelectPerson(qk::PeoplePickerController& picker, const qk::Person& person) override;
    void peoplePickerDidCancel(qk::PeoplePickerController& picker) override;
    // The picker never goes on to a person's details.
    bool shouldContinueAfterSelectingPerson(qk::PeoplePickerController&, const qk::Person&) override { return false; }
    bool shouldContinueAfterSelectingProperty(
        qk::PeoplePickerController&, const qk::Person&, qk::PersonProperty, std::size_t) override
    {
        return false;
    }

    std::shared_ptr<qk::PeoplePickerController> peoplePicker;
    std::shared_ptr<qk::TextField> firstNameField;
    std::shared_ptr<qk::TextField> lastNameField;
    std::shared_ptr<qk::TextField> organizationField;
    std::shared_ptr<qk::TextField> birthdayField;
    std::shared_ptr<qk::TextView> phoneNumbersView;

    static constexpr double kSlideDuration = 0.5;

protected:
    void loadView() override;

private:
    void closePicker();
};
