#include "notes/PickPersonViewController.h"

#include "engine/QKGlobalLunar.h"
#include "pages/PageFrame.h"
#include "pages/ViewKit.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

void PickPersonViewController::loadView()
{
    auto root = std::make_shared<qk::View>(qk::Screen::main().bounds());
    root->setName("PickPersonView");
    root->setBackgroundColor(qk::Color::white());
    double width = root->bounds().width() - 40;
    auto field = [&](const std::string& name, double y) {
        auto input = std::make_shared<qk::TextField>(qk::Rect { 20, y, width, 31 });
        input->setName(name);
        input->setBorderStyle(qk::TextBorderStyle::RoundedRect);
        root->addSubview(input);
        return input;
    };
    firstNameField = field("firstNameField", 70);
    lastNameField = field("lastNameField", 110);
    organizationField = field("organizationField", 150);
    birthdayField = field("birthdayField", 190);
    phoneNumbersView = std::make_shared<qk::TextView>(qk::Rect { 20, 230, width, 120 });
    phoneNumbersView->setName("phoneNumbersView");
    root->addSubview(phoneNumbersView);
    auto choose = std::make_shared<qk::Button>(qk::Rect { 20, 24, width, 36 });
    choose->setName("selectFromAddressBook");
    choose->setTitle("从通讯录选择");
    choose->setTitleColor(qk::Color::rgb255(0, 122, 255));
    ViewKit::onTap(*choose, qk::Owner(weak_from_this()), [this] { selectFromAddressBook(); });
    root->addSubview(choose);
    setView(root);
}

void PickPersonViewController::selectFromAddressBook()
{
    // A new picker each time; the last one's view goes.
    if (peoplePicker && peoplePicker->isViewLoaded())
        peoplePicker->view()->removeFromSuperview();
    peoplePicker = std::make_shared<qk::PeoplePickerController>();
    peoplePicker->setDelegate(this);
    auto& page = view();
    auto& shown = peoplePicker->view();
    page->insertSubview(shown, 0);
    page->bringSubviewToFront(shown.get());
    qk::Rect bounds = page->bounds();
    shown->setFrame({ 0, bounds.height(), bounds.width(), bounds.height() });
    qk::animate(kSlideDuration, [shown, bounds] { shown->setFrame(bounds); });
}

std::string PickPersonViewController::nameForLabel(qk::PhoneLabel label)
{
    switch (label) {
    case qk::PhoneLabel::Mobile:
        return "Mobile";
    case qk::PhoneLabel::IPhone:
        return "iPhone";
    case qk::PhoneLabel::Main:
        return "Main";
    case qk::PhoneLabel::HomeFax:
        return "Home Fax";
    case qk::PhoneLabel::WorkFax:
        return "Work Fax";
    case qk::PhoneLabel::Pager:
        return "Pager";
    case qk::PhoneLabel::Home:
        return "Home";
    case qk::PhoneLabel::Work:
        return "Work";
    case qk::PhoneLabel::Other:
        return "Other";
    }
    return "Unknown";
}

void PickPersonViewController::peoplePickerDidSelectPerson(qk::PeoplePickerController&, const qk::Person& person)
{
    std::string lines;
    for (const auto& phone : person.phoneNumbers) {
        if (!lines.empty())
            lines += "\n";
        lines += nameForLabel(phone.label) + ": " + phone.number;
    }
    firstNameField->setText(person.firstName.str());
    lastNameField->setText(person.lastName.str());
    organizationField->setText(person.organization.str());
    phoneNumbersView->setText(lines);
    std::string birthday;
    if (person.birthday) {
        birthday = (person.birthday->year ? std::to_string(*person.birthday->year) + "-" : std::string("--"))
            + QKGlobal::FormatMonthOrDay(person.birthday->month) + "-"
            + QKGlobal::FormatMonthOrDay(person.birthday->day);
    }
    birthdayField->setText(birthday);
    closePicker();
}

void PickPersonViewController::peoplePickerDidCancel(qk::PeoplePickerController&)
{
    closePicker();
}

void PickPersonViewController::closePicker()
{
    if (peoplePicker && peoplePicker->isViewLoaded())
        peoplePicker->view()->setHidden(true);
}
