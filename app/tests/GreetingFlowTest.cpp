// From a birthday card to a sent greeting, across the notes and festival pages; from the main
// screen's tools to the greetings' recipients.
#include "MainScreenStage.h"
#include "festivals/AddressBookViewController.h"
#include "festivals/SMSBlessingViewController.h"
#include "festivals/SMSTableViewController.h"
#include "notes/RecordCardViewController.h"
#include "notes/tests/RecordStage.h"
#include "pages/Subsystems.h"
#include "platform/device/Outbox.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/MessageComposeController.h"
#include "platform/ui/TableView.h"
#include "testing/device/DeviceFixtures.h"
#include "userdata/YearlyRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

long storeBirthday(const std::string& phone)
{
    YearlyRecord::Input input;
    input.createSecond = 1700000000;
    input.kind = MemoType::Birthday;
    input.cycle = MemoCycle::Yearly;
    input.start = qk::dateFrom(1990, 5, 10, 9, 0);
    input.reminderText = "提前一天";
    input.title = "李四";
    input.phone = phone;
    input.savedAt = input.start;
    auto result = YearlyRecord::save(input, YearlyRecord::Save::New);
    EXPECT_TRUE(result.saved());
    return long(result.createSecond);
}

SMSBlessingViewController* openGreetingsFromTheCard(RecordStage& stage, const std::string& phone)
{
    registerFestivalPages();
    long key = storeBirthday(phone);
    auto row = YearlyRecord::find(key);
    EXPECT_TRUE(row);
    if (!row)
        return nullptr;
    auto editor
        = stage.open({ .arrayDataKey = key, .lDisItemKey = long(std::stoll((*row)[BmemoColumn::time]) / 1000) });
    EXPECT_TRUE(editor && editor->card());
    EXPECT_TRUE(stage.harness->tap("zhufuduanxin"));
    stage.harness->advance(1);
    return editor ? dynamic_cast<SMSBlessingViewController*>(editor->presentedViewController()) : nullptr;
}

TEST(GreetingFlow, BirthdayCardWithANumberSendsTheChosenTextToThatNumber)
{
    RecordStage stage;
    auto* page = openGreetingsFromTheCard(stage, "13812345678");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleString(), "生日");
    EXPECT_FALSE(page->birthdayYN());
    stage.harness->saveScreenshot("greeting-flow-birthday-texts");

    std::string text = page->rightArray().at(1);
    auto rect = page->rightTable->rectForRowAtIndexPath({ 0, 1 });
    stage.harness->tap(page->rightTable->convertPointTo({ rect.midX(), rect.midY() }, nullptr));
    stage.harness->advance(1);
    auto* composer = dynamic_cast<qk::MessageComposeController*>(page->presentedViewController());
    ASSERT_TRUE(composer);
    stage.harness->saveScreenshot("greeting-flow-birthday-composer");
    ASSERT_TRUE(stage.harness->tap("messageComposer.send"));
    stage.harness->advance(1);

    auto messages = qk::files::list(qk::Outbox::folder());
    EXPECT_THAT(messages, ::testing::ElementsAre("message-1.txt"));
    EXPECT_EQ(qk::files::read(qk::files::join(qk::Outbox::folder(), "message-1.txt")), "To: 13812345678\n\n" + text);
}

TEST(GreetingFlow, BirthdayCardWithoutANumberGoesThroughTheRecipients)
{
    RecordStage stage;
    auto* page = openGreetingsFromTheCard(stage, "");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->birthdayYN());
    auto rect = page->rightTable->rectForRowAtIndexPath({ 0, 0 });
    stage.harness->tap(page->rightTable->convertPointTo({ rect.midX(), rect.midY() }, nullptr));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->find("AddressBookView"));
}

// The address book of a user who keeps Han names, a Latin one and a number.
void writeNamesOfEveryKind()
{
    qk::fixtures::writeDeviceFile("Contacts/people.vcf",
        qk::fixtures::contactCards(
            { { "阿", "强" }, { "张", "伟" }, { "邹", "忌" }, { "方", "芳" }, { "金", "星" }, { "孙", "悟" },
                { "王", "五" }, { "李", "四" }, { "Smith", "Anna" }, { "", "110" } },
            "13800000000"));
}

// 设置, 祝福短信, a festival's greetings, then a greeting: the recipients page, in front.
AddressBookViewController* openRecipientsFromTheTools(mainscreen::MainScreenStage& stage)
{
    auto& navigation = *stage.app->navigation;
    if (!dynamic_cast<SMSTableViewController*>(navigation.topViewController())) {
        EXPECT_TRUE(stage.harness->tap("btnshezhi"));
        stage.harness->advance(1);
        EXPECT_TRUE(stage.harness->tap("entry107"));
        stage.harness->advance(1);
    }
    auto* list = dynamic_cast<SMSTableViewController*>(navigation.topViewController());
    if (!list)
        return nullptr;
    stage.harness->tapRow(*list->smsTable, { 0, 2 });
    auto* greetings = dynamic_cast<SMSBlessingViewController*>(navigation.presentedViewController());
    if (!greetings)
        return nullptr;
    stage.harness->tapRow(*greetings->rightTable, { 0, 0 });
    return dynamic_cast<AddressBookViewController*>(greetings->presentedViewController());
}

// The names each section shows, in its order.
std::map<std::string, std::vector<std::string>> shownNames(const RecipientList& list)
{
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& key : list.keys())
        for (auto i : list.names().at(key))
            shown[key].push_back(list.people()[i].compositeName().str());
    return shown;
}

// Leaves the recipients and the greetings the way a user does.
void closeRecipients(mainscreen::MainScreenStage& stage)
{
    EXPECT_TRUE(stage.harness->tap("backSMSBlessingView"));
    stage.harness->advance(1);
    EXPECT_TRUE(stage.harness->tap("backEditView"));
    stage.harness->advance(1);
}

// Each name under the letter its pinyin begins with, the index holding every such letter; on a
// second visit, and with the content server down. 阿强 used to be under B, 张伟 and 邹忌 under #,
// and the index had no F, J, S or W.
TEST(GreetingFlow, TheRecipientsFileEachNameUnderItsPinyinInitial)
{
    // In a section, as the address book orders them: by last name, which also files Anna Smith
    // under S, as the people picker does.
    const std::map<std::string, std::vector<std::string>> expected { { "#", { "110" } }, { "A", { "阿强" } },
        { "F", { "方芳" } }, { "J", { "金星" } }, { "L", { "李四" } }, { "S", { "Anna Smith", "孙悟" } },
        { "W", { "王五" } }, { "Z", { "张伟", "邹忌" } } };
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        for (int script : { 0, 1 }) {
            mainscreen::MainScreenStage stage({ .device = device, .dateTime = "2026-05-23 10:00:00" });
            registerToolsPages();
            registerFestivalPages();
            writeNamesOfEveryKind();
            QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
            ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
            ASSERT_TRUE(stage.launch());
            for (int visit = 0; visit < 2; ++visit) {
                SCOPED_TRACE(std::to_string(int(device)) + (script ? " traditional" : " simplified") + " visit "
                    + std::to_string(visit));
                if (visit == 1)
                    qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
                auto* recipients = openRecipientsFromTheTools(stage);
                ASSERT_TRUE(recipients);
                const auto& list = recipients->recipientList();
                EXPECT_EQ(shownNames(list), expected);
                EXPECT_EQ(list.keys(), (std::vector<std::string> { "#", "A", "F", "J", "L", "S", "W", "Z" }));
                EXPECT_EQ(recipients->table->numberOfSections(), 8);
                if (visit == 0) {
                    auto bounds = qk::Screen::main().bounds();
                    stage.harness->saveScreenshot("recipients-initials-" + std::to_string(int(bounds.width())) + "x"
                        + std::to_string(int(bounds.height())) + (script ? "-ft" : ""));
                }
                closeRecipients(stage);
            }
            qk::ServiceURLs::reset();
        }
    }
}

// A name under its surname's reading where that is not its first character's (曾国藩 under Z,
// not C; 单于平 under C, not D), ordered by it within the letter.
TEST(GreetingFlow, TheRecipientsFileANameByItsSurnamesReading)
{
    mainscreen::MainScreenStage stage({ .dateTime = "2026-05-23 10:00:00" });
    registerToolsPages();
    registerFestivalPages();
    qk::fixtures::writeDeviceFile("Contacts/people.vcf",
        qk::fixtures::contactCards({ { "张", "三" }, { "曾", "国藩" }, { "单", "田芳" }, { "解", "缙" },
                                       { "区", "家麟" }, { "尉迟", "恭" }, { "单于", "平" }, { "曹", "操" } },
            "13800000000"));
    ASSERT_TRUE(stage.launch());
    auto* recipients = openRecipientsFromTheTools(stage);
    ASSERT_TRUE(recipients);
    const std::map<std::string, std::vector<std::string>> expected { { "C", { "曹操", "单于平" } },
        { "O", { "区家麟" } }, { "S", { "单田芳" } }, { "X", { "解缙" } }, { "Y", { "尉迟恭" } },
        { "Z", { "曾国藩", "张三" } } };
    EXPECT_EQ(shownNames(recipients->recipientList()), expected);
    closeRecipients(stage);
}

} // namespace
