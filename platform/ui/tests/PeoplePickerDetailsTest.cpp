/*
 * Launches an app whose root is a people picker over one stored contact, and checks which detail
 * rows a set of displayed properties gives and what the delegate hears on a tap. The fixture
 * writes the contact, then launches; the launch builds the delegate, which puts up the picker.
 * Callbacks append to the delegate's `chosen`, which the test clears and compares each round.
 */
#include "platform/ui/Application.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/SandboxTest.h"
#include "testing/device/DeviceFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qk;

// Goes on to a chosen person's details and notes which detail was chosen.
class DetailsDelegate : public ApplicationDelegate, public PeoplePickerDelegate {
public:
    bool didFinishLaunching(Application&) override
    {
        window = std::make_shared<Window>(Screen::main().bounds());
        picker = std::make_shared<PeoplePickerController>();
        picker->setDelegate(this);
        window->setRootViewController(picker);
        window->makeKeyAndVisible();
        return true;
    }
    void peoplePickerDidSelectPerson(PeoplePickerController&, const Person& person) override
    {
        chosen.push_back("person " + person.compositeName().str());
    }
    void peoplePickerDidCancel(PeoplePickerController&) override { chosen.push_back("cancel"); }
    bool shouldContinueAfterSelectingPerson(PeoplePickerController&, const Person&) override { return goOn; }
    bool shouldContinueAfterSelectingProperty(
        PeoplePickerController&, const Person&, PersonProperty property, std::size_t index) override
    {
        // The index counts within one property, not down the rows: the birthday is the third row
        // yet gives "birthday 0", while the second number gives "phone 1".
        chosen.push_back((property == PersonProperty::Birthday ? "birthday " : "phone ") + std::to_string(index));
        return false;
    }

    std::shared_ptr<PeoplePickerController> picker;
    std::vector<std::string> chosen;
    bool goOn = true;
};

class PeoplePickerDetails : public SandboxTest {
protected:
    void SetUp() override
    {
        // Two numbers, a birthday and no e-mail address: the unfiltered case therefore expects
        // three rows, and birthday with e-mail only one.
        fixtures::writeDeviceFile("Contacts/people.vcf",
            "BEGIN:VCARD\nVERSION:3.0\nN:张;三;;;\nTEL;TYPE=CELL:13800138000\nTEL;TYPE=HOME:010-1234\n"
            "BDAY:1985-07-09\nEND:VCARD\n");
        // The assignment both keeps the delegate for the test and hands it to the harness, so
        // `delegate` stays null until this factory runs.
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return delegate = std::make_shared<DetailsDelegate>(); });
        ASSERT_TRUE(harness->launch());
    }

    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<DetailsDelegate> delegate;
};

TEST_F(PeoplePickerDetails, DisplayedPropertiesAndTheirCallback)
{
    struct Case {
        std::vector<PersonProperty> shown;
        int details;
        std::string last;
    } cases[] = {
        { {}, 3, "birthday 0" },
        { { PersonProperty::PhoneNumber }, 2, "phone 1" },
        { { PersonProperty::Birthday, PersonProperty::EmailAddress }, 1, "birthday 0" },
    };
    for (const auto& c : cases) {
        delegate->chosen.clear();
        delegate->picker->setDisplayedProperties(c.shown);
        ASSERT_TRUE(harness->tap("person:张三"));
        harness->advance(0.5);
        ASSERT_TRUE(harness->find("peoplePicker.person"));
        // Rows count from 0, so finding row n - 1 but not row n pins the count at n.
        EXPECT_TRUE(harness->find("property:" + std::to_string(c.details - 1)));
        EXPECT_FALSE(harness->find("property:" + std::to_string(c.details)));
        ASSERT_TRUE(harness->tap("property:" + std::to_string(c.details - 1)));
        EXPECT_EQ(delegate->chosen, (std::vector<std::string> { "person 张三", c.last }));
        // Left in place, this view would still be found by the last check, which expects none.
        harness->find("peoplePicker.person")->removeFromSuperview();
    }

    // A delegate that answers no stays on the list.
    delegate->goOn = false;
    ASSERT_TRUE(harness->tap("person:张三"));
    harness->advance(0.5);
    EXPECT_FALSE(harness->find("peoplePicker.person"));
}

} // namespace
