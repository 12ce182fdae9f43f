// From a birthday card to a sent greeting, across the notes and festival pages.
#include "festivals/SMSBlessingViewController.h"
#include "notes/RecordCardViewController.h"
#include "notes/tests/RecordStage.h"
#include "pages/Subsystems.h"
#include "platform/device/Outbox.h"
#include "platform/ui/MessageComposeController.h"
#include "userdata/YearlyRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

} // namespace
