#include "notes/RecordCardViewController.h"
#include "notes/tests/RecordStage.h"
#include "pages/MemoEditorDone.h"
#include "platform/foundation/NotificationCenter.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "testing/FaultyDisk.h"
#include "userdata/WidgetHandOver.h"
#include "userdata/YearlyRecord.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace C = BmemoColumn;

QKGlobal::Rows records()
{
    return QKGlobal::SelectVireCalendarBySql("select * from bmemo where memo_type between 2 and 4", C::Count);
}

bool visible(const qk::View* view)
{
    for (; view; view = view->superview()) {
        if (view->isHidden())
            return false;
    }
    return true;
}

TEST(QKDiaryEditViewController, NewBirthdayEditedIntoAnOwnFestivalAndDeleted)
{
    RecordStage stage;
    auto editor = stage.open({ .shengri = 1 });
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nImportant(), MemoType::Birthday);
    EXPECT_TRUE(visible(editor->birthdayIconImageView.get()));
    EXPECT_EQ(editor->labeljinrutix->text(), "提前一天 " + QKGlobal::GetCaptionByKey("QKDIARY_PM") + "9:05");
    EXPECT_EQ(editor->labelGLDate->text(), "公历  2026年5月10日");
    stage.typeInto("textFieldTitle", "O'Neil");
    stage.typeInto("textFieldshouji", "13800000000");
    stage.harness->saveScreenshot("record-editor-new");
    ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
    stage.harness->advance(1);

    auto rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][C::title], "O'Neil");
    EXPECT_EQ(rows[0][C::memo_type], "2");
    EXPECT_EQ(rows[0][C::phone_num], "13800000000");
    EXPECT_EQ(stage.storeChanges.count(), 1);
    EXPECT_TRUE(std::filesystem::exists(WidgetHandOver::sharedDatabasePath()));
    EXPECT_FALSE(stage.shown());
    EXPECT_GE(stage.host->root->redraws, 1);

    // Card mode: the stored record with edit and delete.
    long key = long(std::stoll(rows[0][C::createtime]) / 1000);
    long time = long(std::stoll(rows[0][C::time]) / 1000);
    editor = stage.open({ .arrayDataKey = key, .lDisItemKey = time });
    ASSERT_TRUE(editor && editor->card());
    EXPECT_TRUE(visible(editor->bianJiButton.get()));
    EXPECT_TRUE(visible(editor->shanChuButton.get()));
    EXPECT_FALSE(visible(editor->saveDataButton.get()));
    EXPECT_EQ(editor->card()->titleLabel->text(), "O'Neil");
    stage.harness->saveScreenshot("record-editor-card");

    ASSERT_TRUE(stage.harness->tap("bianJiButtonPress"));
    stage.harness->advance(1);
    EXPECT_EQ(editor->shengRiJiNianRiFlag(), 1);
    EXPECT_EQ(editor->textFieldTitle->text(), "O'Neil");
    EXPECT_EQ(editor->labeljinrutix->text(), "提前一天 " + QKGlobal::GetCaptionByKey("QKDIARY_PM") + "9:05");
    stage.harness->saveScreenshot("record-editor-edit");
    ASSERT_TRUE(stage.harness->tap("changeClass.1003"));
    stage.harness->advance(0.5);
    EXPECT_FALSE(visible(editor->textFieldshouji.get()));
    EXPECT_FALSE(visible(editor->birthdayIconImageView.get()));
    ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
    stage.harness->advance(1);
    rows = records();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][C::memo_type], "4");
    EXPECT_EQ(rows[0][C::phone_num], "");
    EXPECT_EQ(long(std::stoll(rows[0][C::createtime]) / 1000), key);

    // Delete through the sheet.
    editor = stage.open({ .arrayDataKey = key, .lDisItemKey = time });
    ASSERT_TRUE(stage.harness->tap("deleteButtonPress"));
    stage.harness->advance(1);
    stage.storeChanges.reset();
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
    stage.harness->advance(1);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(stage.storeChanges.count(), 1);
    EXPECT_FALSE(stage.shown());
}

TEST(QKDiaryEditViewController, AStoredRecordSavedWithoutEditsKeepsItsColumns)
{
    // Leads that cross a month or a year end: read back from the wrong month, the distance
    // between start and reminder would change and the save would rewrite the lead.
    struct Case {
        MemoType kind;
        MemoCycle cycle;
        qk::Date start;
        const char* lead;
    };
    const Case cases[] = {
        { MemoType::Birthday, MemoCycle::Yearly, qk::dateFrom(1990, 3, 1, 8, 0), "提前一天" },
        { MemoType::Anniversary, MemoCycle::LunarYearly, qk::dateFrom(2020, 1, 2, 7, 30), "提前三天" },
        { MemoType::OwnFestival, MemoCycle::Yearly, qk::dateFrom(2024, 3, 1, 23, 59), "提前两天" },
        { MemoType::Birthday, MemoCycle::LunarYearly, qk::dateFrom(2001, 12, 31, 0, 0), "当天" },
    };
    RecordStage stage;
    std::int64_t key = 1700000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lead);
        YearlyRecord::Input input;
        input.createSecond = ++key;
        input.kind = c.kind;
        input.cycle = c.cycle;
        input.start = c.start;
        input.reminderText = c.lead;
        input.title = "O'Neil";
        input.content = "备注";
        input.phone = "13800000000";
        input.savedAt = c.start;
        ASSERT_TRUE(YearlyRecord::save(input, YearlyRecord::Save::New).saved());
        auto stored = BmemoStore::find(key);
        ASSERT_TRUE(stored);

        auto editor = stage.open({ .arrayDataKey = long(key), .lDisItemKey = long(stored->startSecond) });
        ASSERT_TRUE(editor && editor->card());
        ASSERT_TRUE(stage.harness->tap("bianJiButtonPress"));
        stage.harness->advance(1);
        ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
        stage.harness->advance(1);

        auto saved = BmemoStore::find(key);
        ASSERT_TRUE(saved);
        EXPECT_NE(saved->modifySecond, stored->modifySecond);
        saved->modifySecond = stored->modifySecond;
        EXPECT_EQ(*saved, *stored);
    }
    // The last save's notice fades out before the stage goes.
    stage.harness->advance(2);
}

TEST(QKDiaryEditViewController, ATapOutsideTheInputsPutsTheKeyboardAway)
{
    RecordStage stage;
    auto editor = stage.open({ .shengri = 1 });
    ASSERT_TRUE(editor);
    stage.typeInto("textFieldTitle", "张三");
    ASSERT_TRUE(editor->textFieldTitle->isFirstResponder());
    stage.harness->tap(editor->gNDateLabel->convertPointTo(editor->gNDateLabel->bounds().center(), nullptr));
    stage.harness->advance(1);
    EXPECT_FALSE(editor->textFieldTitle->isFirstResponder());
    EXPECT_FALSE(qk::Keyboard::shared().isVisible());
    EXPECT_TRUE(editor->hideKeyBoardButton->isHidden());
    EXPECT_EQ(editor->textFieldTitle->text(), "张三");
}

// 收起 in the header shows while the on-screen keyboard or a date picker is up, and only then:
// typed on a desktop's keyboard, a name field has no on-screen keyboard to put away.
TEST(QKDiaryEditViewController, HideKeyboardShowsOnlyWithTheKeyboardOrAPickerUp)
{
    RecordStage stage;
    auto editor = stage.open({ .shengri = 1 });
    ASSERT_TRUE(editor);
    auto shown = [&] { return !editor->hideKeyBoardButton->isHidden(); };
    EXPECT_FALSE(shown());
    stage.typeInto("textFieldTitle", "张三");
    EXPECT_TRUE(qk::Keyboard::shared().isVisible());
    EXPECT_TRUE(shown());
    // The solar picker while the keyboard goes away: 收起 stays for the picker.
    ASSERT_TRUE(stage.harness->tap("buttonPressedshengrigongli"));
    stage.harness->advance(1);
    EXPECT_FALSE(qk::Keyboard::shared().isVisible());
    EXPECT_TRUE(shown());
    ASSERT_TRUE(stage.harness->tap("hideKeyBoard"));
    stage.harness->advance(1);
    EXPECT_FALSE(shown());

    // A desktop's keyboard types: no on-screen keyboard, no 收起.
    qk::Keyboard::shared().physicalKeyboardTyped();
    for (const char* field : { "textFieldTitle", "textFieldshouji" }) {
        SCOPED_TRACE(field);
        stage.typeInto(field, "1");
        EXPECT_FALSE(qk::Keyboard::shared().isVisible());
        EXPECT_FALSE(shown());
    }
    ASSERT_TRUE(stage.harness->tap("Pressnongli"));
    stage.harness->advance(1);
    EXPECT_TRUE(shown()) << "the lunar wheels are up";
    ASSERT_TRUE(stage.harness->tap("hideKeyBoard"));
    stage.harness->advance(1);
    EXPECT_FALSE(shown());
    stage.harness->saveScreenshot("record-editor-desktop-keyboard");
    qk::Keyboard::shared().reset();
}

TEST(QKDiaryEditViewController, KindsShowTheirRowsAndMarkers)
{
    RecordStage stage;
    auto editor = stage.open({ .shengri = 11 });
    ASSERT_TRUE(editor);
    struct Case {
        std::string tab;
        MemoType kind;
        bool photo;
        bool phone;
        double marker;
    } cases[] = {
        { "changeClass.1003", MemoType::OwnFestival, false, false, 95 },
        { "changeClass.1001", MemoType::Birthday, true, true, 224 },
        { "changeClass.1002", MemoType::Anniversary, false, true, 140 },
        { "changeClass.1001", MemoType::Birthday, true, true, 224 },
    };
    // Opened with 11, the own-festival tab is already chosen.
    EXPECT_EQ(editor->nImportant(), MemoType::OwnFestival);
    for (const auto& c : cases) {
        ASSERT_TRUE(stage.harness->tap(c.tab));
        stage.harness->advance(0.3);
        EXPECT_EQ(editor->nImportant(), c.kind) << c.tab;
        EXPECT_EQ(visible(editor->iconLabel.get()), c.photo) << c.tab;
        EXPECT_EQ(visible(editor->textFieldshouji.get()), c.phone) << c.tab;
        EXPECT_EQ(editor->selectPoint->frame().y(), c.marker) << c.tab;
    }

    // An empty name, or one nobody can see, is refused with a notice; the editor stays.
    for (const char* name : { "", "   ", "\u3000", "\u200b", "\u200b \u200d\ufeff" }) {
        SCOPED_TRACE(name);
        editor->textFieldTitle->setText(name);
        ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
        stage.harness->advance(0.2);
        auto* notice = stage.harness->find<MyAlertView>("notice");
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->messageLabel()->text(), "称呼为空请输入");
        EXPECT_TRUE(records().empty());
        EXPECT_TRUE(stage.shown());
        stage.harness->advance(2); // the notice fades away
    }
}

TEST(QKDiaryEditViewController, AFailedSaveKeepsTheEditorAndTheTable)
{
    qk::testing::FaultyDisk disk;
    RecordStage stage;
    auto editor = stage.open({ .shengri = 1 });
    ASSERT_TRUE(editor);
    stage.typeInto("textFieldTitle", "张三");
    auto before = QKGlobal::SelectVireCalendarBySql("select count(*) from bmemo", 1);
    disk.arm(1);
    ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
    stage.harness->advance(0.2);
    EXPECT_TRUE(disk.failed());
    disk.disarm();
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select count(*) from bmemo", 1), before);
    EXPECT_TRUE(stage.shown());
    EXPECT_EQ(editor->textFieldTitle->text(), "张三");
    auto* notice = stage.harness->find<MyAlertView>("notice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->messageLabel()->text(), "保存失败");
    EXPECT_EQ(stage.storeChanges.count(), 0);
    // The log says why, in SQLite's words.
    auto log = stage.m_sandbox.logLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
        [](const std::string& line) { return line.find("插入数据失败: disk I/O error") != std::string::npos; }));

    // The same press lands once the disk writes again.
    stage.harness->advance(2);
    ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
    stage.harness->advance(1);
    EXPECT_EQ(records().size(), 1u);
    EXPECT_FALSE(stage.shown());
    // The notice goes away by itself.
    stage.harness->advance(2);
}

// A birthday of 周九 (2000-03-15 07:45, reminded on the day) saved under the key 1700000000.
YearlyRecord::Input savedBirthdayOfZhouJiu()
{
    YearlyRecord::Input input;
    input.createSecond = 1700000000;
    input.start = qk::dateFrom(2000, 3, 15, 7, 45);
    input.reminderText = "当天";
    input.title = "周九";
    input.savedAt = input.start;
    YearlyRecord::save(input, YearlyRecord::Save::New);
    return input;
}

TEST(QKDiaryEditViewController, AFailedDeleteKeepsTheCardAndTheRecord)
{
    // Before the stage, so every connection the gateway opens goes through it.
    qk::testing::FaultyDisk disk;
    RecordStage stage;
    YearlyRecord::Input input = savedBirthdayOfZhouJiu();
    ASSERT_TRUE(YearlyRecord::find(input.createSecond));
    auto editor = stage.open({ .arrayDataKey = 1700000000, .lDisItemKey = 1700000000 });
    ASSERT_TRUE(editor);
    stage.storeChanges.reset();

    ASSERT_TRUE(stage.harness->tap("deleteButtonPress"));
    stage.harness->advance(1);
    disk.arm(1);
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
    stage.harness->advance(0.2);
    EXPECT_TRUE(disk.failed());
    disk.disarm();
    EXPECT_TRUE(YearlyRecord::find(1700000000));
    EXPECT_TRUE(stage.shown());
    auto* notice = stage.harness->find<MyAlertView>("notice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->messageLabel()->text(), "删除失败");
    EXPECT_EQ(stage.storeChanges.count(), 0);
    auto log = stage.m_sandbox.logLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
        [](const std::string& line) { return line.find("删除数据失败: disk I/O error") != std::string::npos; }));
    stage.harness->advance(2);
}

TEST(QKDiaryEditViewController, TraditionalCaptions)
{
    RecordStage stage({ .script = 1 });
    auto editor = stage.open({ .shengri = 1 });
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleLabel->text(), "稱呼");
    EXPECT_EQ(editor->phoneLable->text(), "電話");
    EXPECT_EQ(editor->gNDateLabel->text(), "出生日期");
    EXPECT_EQ(editor->remarkLabel->text(), "備註");
    // Every fixed text of the form speaks the same script, the date lines included.
    EXPECT_EQ(stage.harness->find<qk::Button>("changeClass.1002")->title(), "紀念日");
    EXPECT_EQ(stage.harness->find<qk::Button>("changeClass.1003")->title(), "節日");
    EXPECT_EQ(editor->chooseIconButton->title(), "選擇照片");
    EXPECT_EQ(stage.harness->find<qk::Button>("selectFromAddressBook")->title(), "通訊錄");
    EXPECT_EQ(editor->labelGLDate->text().substr(0, std::string("公曆").size()), "公曆");
}

} // namespace

namespace {

TEST(QKDiaryEditViewController, DoneAnnouncesTheSavedInstantAndCallsNoOpener)
{
    RecordStage stage;
    YearlyRecord::Input input = savedBirthdayOfZhouJiu();
    ASSERT_TRUE(YearlyRecord::find(input.createSecond));
    long start = long(input.start.timeIntervalSince1970());

    auto list = std::make_shared<qk::ViewController>();
    stage.host->root->view()->addSubview(list->view());
    std::vector<std::string> heard;
    auto token = std::make_shared<int>();
    auto& center = qk::NotificationCenter::defaultCenter();
    center.addObserver(
        token, BmemoStore::kDidChangeNotification, [&](const qk::Notification&) { heard.push_back("changed"); });
    auto openFromList = [&] {
        auto page = std::dynamic_pointer_cast<QKDiaryEditViewController>(PageRegistry::make("QKDiaryEditViewController",
            *list, QKDiaryEditViewControllerArguments { .arrayDataKey = 1700000000, .lDisItemKey = start }));
        EXPECT_TRUE(page);
        list->view()->addSubview(page->view());
        stage.harness->advance(1);
        center.removeObserver(token, MemoEditorDone::kRecordSaved);
        center.addObserver(
            token, MemoEditorDone::kRecordSaved,
            [&](const qk::Notification& saved) {
                heard.push_back("saved " + std::to_string(saved.userInfo.get(MemoEditorDone::kTime).integer()));
            },
            static_cast<qk::ViewController*>(page.get()));
        return page;
    };

    auto editor = openFromList();
    ASSERT_TRUE(stage.harness->tap("bianJiButtonPress"));
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->tap("pressButtonDone"));
    stage.harness->advance(2);
    EXPECT_EQ(heard, (std::vector<std::string> { "changed", "saved " + std::to_string(start) }));

    heard.clear();
    editor = openFromList();
    ASSERT_TRUE(stage.harness->tap("deleteButtonPress"));
    stage.harness->advance(1);
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
    stage.harness->advance(1);
    EXPECT_EQ(heard, (std::vector<std::string> { "changed" }));
    EXPECT_FALSE(YearlyRecord::find(1700000000));
}

} // namespace
