/*
 * Drives the greeting pages on a simulated device: a test opens a page, taps by control name or
 * table row, lets time pass and checks what is shown or sent. A text tapped on the greeting page
 * goes either straight to the message composer or through the recipients page, and a sent message
 * is read back as a file from the outbox folder. The device's contacts, permissions and ability to
 * send are files too, and must be written before the page that reads them opens. The RecipientList
 * tests need no page: they sort names into lettered sections directly.
 */
#include "engine/QKGlobalCaptions.h"
#include "festivals/AddSMSViewController.h"
#include "festivals/AddressBookViewController.h"
#include "festivals/QKFestivalDescViewController.h"
#include "festivals/SMSBlessingStore.h"
#include "festivals/SMSBlessingViewController.h"
#include "festivals/SMSTableViewController.h"
#include "festivals/tests/FestivalPageStage.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/SMSBlessingViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/device/PeopleIndex.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "testing/FaultyDisk.h"
#include "testing/LocalContentServer.h"
#include "testing/device/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Builds one contact card. An empty phone leaves the whole TEL line out, which gives a person who
// can be listed and ticked but adds no recipient.
std::string vcard(const std::string& family, const std::string& given, const std::string& phone)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ";" + given + ";;;\r\n"
        + (phone.empty() ? "" : "TEL;TYPE=CELL:" + phone + "\r\n") + "END:VCARD\r\n";
}

// Six people: three share the surname 张, one has a Latin name and 张无号 has no number. The callers
// run this after building their stage and before opening the page that reads the contacts.
void writeContacts()
{
    qk::fixtures::writeDeviceFile("Contacts/people.vcf",
        vcard("张", "三", "13800000001") + vcard("李", "四", "13800000002") + vcard("张", "伟", "13800000003")
            + vcard("Smith", "Anna", "13800000004") + vcard("张", "无号", "") + vcard("王", "五", "13800000005"));
}

// The message the outbox holds, one line for the recipients and the body after a blank line.
std::string outboxMessage(int n)
{
    return qk::files::read(qk::files::join(qk::Outbox::folder(), "message-" + std::to_string(n) + ".txt"))
        .value_or("<none>");
}

class GreetingStage : public FestivalStage {
public:
    std::shared_ptr<SMSBlessingViewController> present(const SMSBlessingViewControllerArguments& arguments)
    {
        // The cast gives null if a page of another class is registered under this name, so the
        // tests check the result before they use it.
        shown = PageRegistry::make("SMSBlessingViewController", *host->opener, arguments);
        host->opener->presentViewController(shown, qk::Animated::No);
        harness->advance(1);
        return std::dynamic_pointer_cast<SMSBlessingViewController>(shown);
    }
    bool tapNamed(const std::string& name)
    {
        // The second that follows the tap lets pages and alerts finish opening or closing before
        // the test looks at them.
        bool tapped = harness->tap(name);
        harness->advance(1);
        return tapped;
    }
    // The text shown in row `row` of the greeting page's texts table.
    std::string textOfRow(SMSBlessingViewController& page, int row)
    {
        // Finds the label by view tag 1, so the page's cells must keep that tag on their text.
        auto* cell = page.rightTable->cellForRowAtIndexPath({ 0, row });
        auto* label = cell ? dynamic_cast<qk::Label*>(cell->contentView().viewWithTag(1)) : nullptr;
        return label ? label->text() : "<no row>";
    }
    template <typename Page> Page* presentedBy(qk::ViewController& page)
    {
        // Gives null when nothing is presented and also when the presented page is of another
        // class, so one assertion covers both. The pointer does not own the page; do not use it
        // once the page has closed.
        return dynamic_cast<Page*>(page.presentedViewController());
    }
};

// Turns a category name into the number the greeting page takes. One entry stands before the
// festivals, so the name at index 3 gives 2. A name that is not in the list gives one past the
// last festival.
unsigned festivalCategory(const std::string& name)
{
    auto names = SMSBlessingStore::categoryNames();
    return unsigned(std::find(names.begin(), names.end(), name) - names.begin() - 1);
}

// With smsCategory 0 and a number in the arguments the recipients page is skipped: the tapped text
// and the number go straight into the composer.
TEST(SMSBlessingViewController, BirthdayWithANumberGoesStraightToThatNumber)
{
    GreetingStage stage;
    auto page = stage.present({ 0, 0, false, { "13912345678" }, "生日" });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nameLabel->text(), "生日");
    std::string text = stage.textOfRow(*page, 0);
    EXPECT_EQ(text, page->rightArray().front());
    stage.harness->saveScreenshot("greetings-birthday");

    stage.harness->tapRow(*page->rightTable, { 0, 0 });
    auto* composer = stage.presentedBy<qk::MessageComposeController>(*page);
    ASSERT_TRUE(composer);
    EXPECT_THAT(composer->recipients(), ElementsAre("13912345678"));
    EXPECT_TRUE(stage.tapNamed("messageComposer.send"));
    EXPECT_EQ(outboxMessage(1), "To: 13912345678\n\n" + text);
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "message-2.txt")));
}

TEST(SMSBlessingViewController, NoMessagesOnTheDeviceShowsTheAlert)
{
    GreetingStage stage;
    // An empty file by this name makes the device one that cannot send messages, and the tap on
    // the row then raises the alert instead of the composer.
    qk::fixtures::writeDeviceFile("no-messages", "");
    auto page = stage.present({ 0, 0, false, { "13912345678" }, "生日" });
    ASSERT_TRUE(page);
    stage.harness->tapRow(*page->rightTable, { 0, 0 });
    EXPECT_FALSE(page->presentedViewController());
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "系统提示");
    EXPECT_EQ(alerts[0]->message(), "机器不支持短信发送");
}

TEST(SMSBlessingViewController, BirthdayWithoutANumberAndFestivalsGoThroughRecipients)
{
    // Two ways into the recipients page: a birthday with no number, and a festival that does have
    // one, which must not be used as a shortcut. A new stage for each round leaves nothing
    // presented from the first.
    for (auto arguments : { SMSBlessingViewControllerArguments { 0, 0, true, {}, "生日" },
             SMSBlessingViewControllerArguments { 1, 2, false, { "13912345678" }, "" } }) {
        GreetingStage stage;
        auto page = stage.present(arguments);
        ASSERT_TRUE(page);
        std::string text = page->rightArray().at(1);
        stage.harness->tapRow(*page->rightTable, { 0, 1 });
        auto* recipients = stage.presentedBy<AddressBookViewController>(*page);
        ASSERT_TRUE(recipients) << arguments.smsCategory;
        EXPECT_EQ(recipients->smsBodyString().string(), text);
    }
}

// The left table picks the tab: row 1 is the own greetings, row 2 the favourites. The same number
// is smsMode and, as a string, the key in dic().
TEST(SMSBlessingViewController, TabsFavouritesAndOwnGreetings)
{
    GreetingStage stage;
    auto page = stage.present({ 1, festivalCategory("中秋节"), false, {}, "中秋节" });
    ASSERT_TRUE(page);
    ASSERT_EQ(page->rightArray().size(), 3u);
    std::string second = page->rightArray()[1];

    // Marking a favourite turns its button into the one that takes the mark off.
    EXPECT_TRUE(stage.tapNamed("FavoriteSMS:1"));
    EXPECT_THAT(page->dic().at("2"), ElementsAre(second));
    EXPECT_TRUE(stage.harness->find("CancleFavorite:1"));
    stage.harness->tapRow(*page->leftTable, { 0, 2 });
    EXPECT_EQ(page->smsMode(), 2u);
    EXPECT_THAT(page->rightArray(), ElementsAre(second));
    stage.harness->saveScreenshot("greetings-favourites");

    // An own greeting, written on its own page, shows in the own tab when that page closes.
    stage.harness->tapRow(*page->leftTable, { 0, 1 });
    EXPECT_THAT(page->rightArray(), IsEmpty());
    EXPECT_TRUE(stage.tapNamed("NextAddSMSView"));
    auto* writer = stage.presentedBy<AddSMSViewController>(*page);
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->smsTextView->isFirstResponder());
    stage.harness->type("中秋快乐，记得回家吃饭");
    EXPECT_TRUE(stage.tapNamed("DoneSave"));
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_EQ(page->smsMode(), 1u);
    EXPECT_THAT(page->rightArray(), ElementsAre("中秋快乐，记得回家吃饭"));
    EXPECT_FALSE(stage.harness->find("FavoriteSMS:0"));
    stage.harness->saveScreenshot("greetings-own");

    EXPECT_TRUE(stage.tapNamed("DeteleSelfDesignSMS:0"));
    EXPECT_THAT(page->rightArray(), IsEmpty());

    // An empty own greeting is not stored.
    EXPECT_TRUE(stage.tapNamed("NextAddSMSView"));
    EXPECT_TRUE(stage.tapNamed("DoneSave"));
    EXPECT_THAT(page->rightArray(), IsEmpty());
}

TEST(AddSMSViewController, AGreetingThatCannotBeStoredStaysOnThePage)
{
    GreetingStage stage;
    auto page = stage.present({ 0, 0, true, {}, "生日" });
    ASSERT_TRUE(page);
    EXPECT_TRUE(stage.tapNamed("NextAddSMSView"));
    auto* writer = stage.presentedBy<AddSMSViewController>(*page);
    ASSERT_TRUE(writer);
    stage.harness->type("写不进去的祝福");
    // The fault is armed just around the tap that saves. Opening the page and typing come before
    // it, and disarming comes before the second try, which must succeed.
    qk::testing::FaultyDisk disk;
    disk.arm(1);
    EXPECT_TRUE(stage.tapNamed("DoneSave"));
    disk.disarm();
    EXPECT_EQ(stage.presentedBy<AddSMSViewController>(*page), writer);
    EXPECT_EQ(writer->smsTextView->text(), "写不进去的祝福");
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "保存失败");
    alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);

    // Stored on the second try.
    EXPECT_TRUE(stage.tapNamed("DoneSave"));
    EXPECT_FALSE(page->presentedViewController());
    // One element, not two: the failed try left no entry behind.
    EXPECT_THAT(page->dic().at("1"), ElementsAre("写不进去的祝福"));
}

TEST(SMSBlessingViewController, PeoplePickerSlidesUpAndCancelHidesIt)
{
    GreetingStage stage;
    writeContacts();
    auto page = stage.present({ 1, 0, false, {}, "" });
    ASSERT_TRUE(page);
    EXPECT_TRUE(stage.tapNamed("contactsView"));
    // The picker exists once its button has been tapped. Cancel hides its view but keeps the
    // object, which is still asked for its view afterwards.
    ASSERT_TRUE(page->picker);
    EXPECT_TRUE(stage.harness->find("person:张三"));
    // Choosing a person leaves the picker where it is.
    EXPECT_TRUE(stage.tapNamed("person:张三"));
    EXPECT_FALSE(page->picker->view()->isHidden());
    EXPECT_TRUE(stage.tapNamed("peoplePicker.cancel"));
    EXPECT_TRUE(page->picker->view()->isHidden());
    // Presented, not pushed: the address book button would have no navigation to push on, so it
    // is not shown; the people picker's button reads as a button, not as a loose word.
    EXPECT_FALSE(stage.harness->find("addressBookView"));
    auto* contacts = stage.harness->find("contactsView");
    ASSERT_TRUE(contacts);
    EXPECT_GT(contacts->backgroundColor().a, 0);
}

// An empty text gives 31, and a single character must already add to that.
TEST(SMSBlessingViewController, RowHeightFollowsTheText)
{
    GreetingStage stage;
    double one = SMSBlessingViewController::rowHeightForText("短", 320);
    // The comparison between the two widths needs a text this long: 120 letters take fewer lines
    // at 414 than at 320, where a single character would give equal heights.
    double many = SMSBlessingViewController::rowHeightForText(
        std::string(40 * 3, 'x') + "很长很长很长很长很长很长很长很长很长很长很长很长", 320);
    EXPECT_EQ(SMSBlessingViewController::rowHeightForText("", 320), 31);
    EXPECT_GT(one, 31);
    EXPECT_GT(many, one);
    // A wider screen gives the text more room.
    EXPECT_LT(SMSBlessingViewController::rowHeightForText(std::string(40 * 3, 'x'), 414),
        SMSBlessingViewController::rowHeightForText(std::string(40 * 3, 'x'), 320));
}

// The whole way from a festival to a sent message: description page, greeting page, recipients,
// composer. The six contacts fall under four letters, 李 under L, Smith under S, 王 under W and the
// three 张 under Z, and a letter with nobody gets no section.
TEST(AddressBookViewController, FromTheFestivalPageSearchTickClearTickAndSendToExactlyThoseThree)
{
    qk::testing::LocalContentServer server;
    server.useAsContentServer();
    GreetingStage stage;
    // The real description page, not the stage's stand-in.
    PageRegistry::forgetAll();
    registerFestivalPages();
    writeContacts();

    QKFestivalDescViewControllerArguments arguments;
    arguments.strKey = "CJLunarNewYearsDay";
    arguments.dataAry = QKGlobal::GetJieRiDescaption().get(arguments.strKey);
    // The greeting button looks for the festival's name before a bracketed second name.
    arguments.dataAry.replaceAt(0, qk::Plist("春节(Spring Festival)"));
    arguments.fanhui = 2;
    auto festival = stage.open<QKFestivalDescViewController>("QKFestivalDescViewController", arguments);
    ASSERT_TRUE(festival);
    ASSERT_FALSE(festival->smsButton->isHidden());
    EXPECT_TRUE(stage.tapNamed("SmsBlessingV"));
    auto* page = stage.presentedBy<SMSBlessingViewController>(*festival);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->smsCategory(), 1u);
    EXPECT_EQ(page->fesCategory(), festivalCategory("春节"));
    stage.harness->saveScreenshot("greetings-spring-festival");

    std::string text = page->rightArray().at(0);
    stage.harness->tapRow(*page->rightTable, { 0, 0 });
    auto* recipients = stage.presentedBy<AddressBookViewController>(*page);
    ASSERT_TRUE(recipients);
    EXPECT_EQ(recipients->lianxirenLabel->text(), "联系人");
    // Anna Smith under S, as the people picker files her.
    EXPECT_THAT(recipients->recipientList().keys(), ElementsAre("L", "S", "W", "Z"));

    ASSERT_TRUE(stage.tapNamed("search.field"));
    stage.harness->type("张");
    stage.harness->advance(0.5);
    // Walks the list section by section. names() holds indexes into people(), so the names are
    // looked up there.
    std::vector<std::string> shown;
    for (const auto& key : recipients->recipientList().keys())
        for (auto i : recipients->recipientList().names().at(key))
            shown.push_back(recipients->recipientList().people()[i].compositeName().str());
    EXPECT_THAT(shown, ElementsAre("张三", "张伟", "张无号"));
    EXPECT_TRUE(stage.tapNamed("recipient:张伟"));
    EXPECT_TRUE(stage.tapNamed("recipient:张三"));
    stage.harness->saveScreenshot("recipients-search");

    // Deletes the one character typed, which empties the search and brings the other sections
    // back.
    qk::Application::shared().deleteBackward();
    stage.harness->advance(0.5);
    EXPECT_GT(recipients->table->numberOfSections(), 1);
    // The ticks stayed with the people, wherever the rows went.
    auto* ticked = dynamic_cast<qk::TableViewCell*>(stage.harness->find("recipient:张伟"));
    ASSERT_TRUE(ticked);
    EXPECT_EQ(ticked->accessoryType(), qk::TableViewCellAccessory::Checkmark);
    EXPECT_TRUE(stage.tapNamed("recipient:Anna Smith"));
    stage.harness->saveScreenshot("recipients-ticked");

    EXPECT_TRUE(stage.tapNamed("finishedSelectingPerson"));
    auto* composer = stage.presentedBy<qk::MessageComposeController>(*recipients);
    ASSERT_TRUE(composer);
    EXPECT_TRUE(stage.tapNamed("messageComposer.send"));
    // The numbers follow the order of ticking: 张伟, 张三, then Anna Smith. In the list itself Smith
    // stands before both, under S.
    EXPECT_EQ(outboxMessage(1), "To: 13800000003, 13800000001, 13800000004\n\n" + text);
}

TEST(AddressBookViewController, TickingAgainUnticksAndPeopleWithoutANumberAddNothing)
{
    GreetingStage stage;
    writeContacts();
    auto page = stage.present({ 0, 0, true, {}, "生日" });
    stage.harness->tapRow(*page->rightTable, { 0, 0 });
    auto* recipients = stage.presentedBy<AddressBookViewController>(*page);
    ASSERT_TRUE(recipients);
    // Nothing ticked: nothing happens.
    EXPECT_TRUE(stage.tapNamed("finishedSelectingPerson"));
    EXPECT_FALSE(recipients->presentedViewController());

    // 李四 is ticked and unticked, so the one person left ticked has no number. That still counts as
    // a selection: the composer opens, unlike above where nobody was ticked, but with no
    // recipients.
    EXPECT_TRUE(stage.tapNamed("recipient:李四"));
    EXPECT_TRUE(stage.tapNamed("recipient:张无号"));
    EXPECT_TRUE(stage.tapNamed("recipient:李四"));
    EXPECT_TRUE(stage.tapNamed("finishedSelectingPerson"));
    auto* composer = stage.presentedBy<qk::MessageComposeController>(*recipients);
    ASSERT_TRUE(composer);
    EXPECT_THAT(composer->recipients(), IsEmpty());
}

TEST(AddressBookViewController, ClosedAddressBookShowsTheReminderAndAnEmptyTable)
{
    GreetingStage stage;
    writeContacts();
    // The contacts are on the device all the same, so the empty table comes from the refused
    // permission and not from a lack of people.
    qk::fixtures::writeDeviceFile("permissions", "contacts denied\n");
    auto page = stage.present({ 1, 0, false, {}, "" });
    stage.harness->tapRow(*page->rightTable, { 0, 0 });
    auto* recipients = stage.presentedBy<AddressBookViewController>(*page);
    ASSERT_TRUE(recipients);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "温馨提醒");
    EXPECT_EQ(alerts[0]->message(), "请打开设置 -> 隐私 -> 通讯录 —> 岫云历书");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "知道了");
    EXPECT_EQ(recipients->table->numberOfSections(), 1);
    EXPECT_EQ(recipients->table->numberOfRowsInSection(0), 0);
    stage.harness->saveScreenshot("recipients-closed");
}

namespace {

// A card with these names.
qk::Person person(std::string family, std::string given, std::string formatted = {})
{
    qk::Person p;
    p.lastName = std::move(family);
    p.firstName = std::move(given);
    p.formattedName = std::move(formatted);
    return p;
}

} // namespace

TEST(RecipientList, EachNameFilesUnderTheInitialItIsShownWith)
{
    // Lower case files as upper case does (adams under A), an accent is dropped (Émile under E),
    // and a card with no name at all goes under "#" with those that start with a digit or a sign.
    struct Case {
        qk::Person person;
        std::string key;
    };
    // Han names by the pinyin of their first character, at either end of the alphabet and on
    // the letters a probe of the system's name order skipped; Latin names by their last name, as
    // the people picker files them; anything else under "#". They used to file one letter late
    // (阿强 under B, 张伟 under #).
    for (const auto& c :
        std::vector<Case> { { person("阿", "强"), "A" }, { person("安", "宁"), "A" }, { person("方", "芳"), "F" },
            { person("金", "星"), "J" }, { person("李", "四"), "L" }, { person("孙", "悟"), "S" },
            { person("王", "五"), "W" }, { person("张", "伟"), "Z" }, { person("邹", "忌"), "Z" },
            { person("Smith", ""), "S" }, { person("Smith", "Anna"), "S" }, { person("adams", "Bo"), "A" },
            { person("adams", ""), "A" }, { person("Zed", ""), "Z" }, { person("", "", "Émile Zola"), "E" },
            { person("", "123"), "#" }, { person("", "@home"), "#" }, { person("", ""), "#" } })
        EXPECT_EQ(RecipientList::sectionKeyFor(c.person), c.key) << c.person.compositeName().str();
}

// The recipients and the people picker file everyone under the same letter: the one his last name
// gives when the card has one, which says where the surname ends (单;于飞 is 单 shàn, not the double
// surname 单于 chányú), else the one his name as shown gives.
TEST(RecipientList, FilesEveryoneWhereThePeoplePickerDoes)
{
    std::vector<qk::Person> people { person("单", "于飞"), person("", "", "单于飞"), person("单于", "飞"),
        person("重", "耳"), person("曾", "巩"), person("Smith", "Anna"), person("", "阿强"),
        person("", "", "Émile Zola"), person("王", "五", "老王"), person("", "123") };
    RecipientList list(people);
    qk::PeopleIndex index(people);
    // Identifies a person by all three name fields with separators, since the joined name alone
    // would merge 单;于飞 with 单于;飞. The keys of the ten people must differ, or one map entry would
    // overwrite another.
    auto card
        = [](const qk::Person& p) { return p.lastName.str() + ";" + p.firstName.str() + ";" + p.formattedName.str(); };
    // The index hands out people grouped in sections and the list hands out indexes, so both are
    // turned into the same shape, card to letter, before they are compared.
    std::map<std::string, std::string> picker; // card → its section
    for (const auto& section : index.sections())
        for (const auto& p : section.people)
            picker[card(p)] = section.title;
    std::map<std::string, std::string> recipients;
    for (const auto& [key, members] : list.allNames())
        for (std::size_t i : members)
            recipients[card(list.people()[i])] = key;
    // Comparing whole maps also catches a person one side has left out. The lookups must come
    // after it, because operator[] would add an empty entry for a missing card.
    EXPECT_EQ(recipients, picker);
    EXPECT_EQ(recipients[";;单于飞"], "C"); // a card without a last name, by its name as shown
    EXPECT_EQ(recipients["王;五;老王"], "W");
    // The last name decides: 单 on its own gives S, while the same characters as one shown name
    // gave C. 重 has the readings zhòng and chóng, and has to file under C here.
    EXPECT_EQ(RecipientList::sectionKeyFor(person("单", "于飞")), "S");
    EXPECT_EQ(RecipientList::sectionKeyFor(person("重", "耳")), "C");
}

TEST(SMSTableViewController, CategoriesOpenTheirTexts)
{
    GreetingStage stage;
    auto list = stage.push<SMSTableViewController>("SMSTableViewController", PageRegistry::NoArguments {});
    ASSERT_TRUE(list);
    ASSERT_GT(list->smsArray().size(), 2u);
    EXPECT_EQ(list->smsArray()[0], "生日");
    stage.harness->saveScreenshot("greeting-categories");

    // Row 0 is the birthday, so row 2 is the second festival and fesCategory is 2 - 1 = 1.
    stage.harness->tapRow(*list->smsTable, { 0, 2 });
    auto* festival = stage.presentedBy<SMSBlessingViewController>(*stage.host->navigation);
    ASSERT_TRUE(festival);
    EXPECT_EQ(festival->smsCategory(), 1u);
    EXPECT_EQ(festival->fesCategory(), 1u);
    EXPECT_EQ(festival->titleString(), list->smsArray()[2]);
    // The page has to close before the next row is tapped, or the second lookup could find this
    // one still presented.
    EXPECT_TRUE(stage.tapNamed("backEditView"));

    stage.harness->tapRow(*list->smsTable, { 0, 0 });
    auto* birthday = stage.presentedBy<SMSBlessingViewController>(*stage.host->navigation);
    ASSERT_TRUE(birthday);
    EXPECT_EQ(birthday->smsCategory(), 0u);
    EXPECT_TRUE(birthday->birthdayYN());
}

} // namespace
