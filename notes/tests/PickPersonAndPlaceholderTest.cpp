#include "notes/PickPersonViewController.h"
#include "notes/UIPlaceHolderTextView.h"
#include "notes/tests/RecordStage.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "testing/device/DeviceFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(PickPersonViewController, APersonFillsTheFieldsAndCancelChangesNothing)
{
    RecordStage stage;
    qk::fixtures::writeDeviceFile("Contacts/people.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:王;五;;;\r\nFN:王五\r\nORG:邮局\r\nBDAY:1980-02-03\r\n"
        "TEL;TYPE=CELL:13800000000\r\nTEL;TYPE=HOME:01012345678\r\nEND:VCARD\r\n");
    auto page = std::make_shared<PickPersonViewController>();
    stage.host->navigation->pushViewController(page, qk::Animated::No);
    stage.harness->advance(0.5);

    ASSERT_TRUE(stage.harness->tap("selectFromAddressBook"));
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->tap("peoplePicker.cancel"));
    stage.harness->advance(0.5);
    EXPECT_EQ(page->firstNameField->text(), "");
    EXPECT_TRUE(page->peoplePicker->view()->isHidden());

    ASSERT_TRUE(stage.harness->tap("selectFromAddressBook"));
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->tap("person:王五"));
    stage.harness->advance(0.5);
    EXPECT_EQ(page->firstNameField->text(), "五");
    EXPECT_EQ(page->lastNameField->text(), "王");
    EXPECT_EQ(page->organizationField->text(), "邮局");
    EXPECT_EQ(page->birthdayField->text(), "1980-02-03");
    EXPECT_EQ(page->phoneNumbersView->text(), "Mobile: 13800000000\nHome: 01012345678");
    EXPECT_TRUE(page->peoplePicker->view()->isHidden());
}

TEST(PickPersonViewController, PhoneLabelWords)
{
    struct Case {
        qk::PhoneLabel label;
        std::string page;
        std::string editor;
    } cases[] = {
        { qk::PhoneLabel::Mobile, "Mobile", "tel" },
        { qk::PhoneLabel::IPhone, "iPhone", "iPhone" },
        { qk::PhoneLabel::HomeFax, "Home Fax", "Home Fax" },
        { qk::PhoneLabel::Work, "Work", "Work" },
        { qk::PhoneLabel::Other, "Other", "Other" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickPersonViewController::nameForLabel(c.label), c.page);
        EXPECT_EQ(QKDiaryEditViewController::nameForLabel(c.label), c.editor);
    }
}

TEST(UIPlaceHolderTextView, ThePlaceholderShowsOnlyWhileEmpty)
{
    RecordStage stage;
    auto root = stage.host->root->view();
    auto plain = UIPlaceHolderTextView::initWithFrame({ 10, 100, 300, 80 });
    root->addSubview(plain);
    EXPECT_EQ(plain->viewWithTag(UIPlaceHolderTextView::kPlaceholderTag), nullptr);

    auto view = UIPlaceHolderTextView::initWithFrame({ 10, 200, 300, 80 });
    view->setName("placeholderView");
    root->addSubview(view);
    view->setPlaceholder("写点什么");
    auto* label = dynamic_cast<qk::Label*>(view->viewWithTag(UIPlaceHolderTextView::kPlaceholderTag));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "写点什么");
    EXPECT_EQ(label->alpha(), 1);

    ASSERT_TRUE(stage.harness->tap("placeholderView"));
    stage.harness->advance(0.5);
    stage.harness->type("字");
    EXPECT_EQ(label->alpha(), 0);
    view->setText("");
    EXPECT_EQ(label->alpha(), 1);
    view->setText("有字");
    EXPECT_EQ(label->alpha(), 0);
    // Another text view's change refreshes it by its own text.
    view->setText("");
    auto other = std::make_shared<qk::TextView>(qk::Rect { 10, 300, 300, 80 });
    other->setName("otherView");
    root->addSubview(other);
    ASSERT_TRUE(stage.harness->tap("otherView"));
    stage.harness->advance(0.5);
    stage.harness->type("x");
    EXPECT_EQ(label->alpha(), 1);
    EXPECT_EQ(plain->viewWithTag(UIPlaceHolderTextView::kPlaceholderTag), nullptr);
}

} // namespace
