#include "app/tests/MemoEditorStage.h"
#include "calendar/TdCalendarView.h"
#include "engine/PaneLevels.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "memo/PopupView.h"
#include "pages/MemoEditorDone.h"
#include "pages/PageRegistry.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ParagraphsLayout.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <set>

namespace {

using memotest::EditorStage;

std::int64_t seconds(qk::Date date)
{
    return static_cast<std::int64_t>(date.timeIntervalSince1970());
}

// A memo as the editor would have saved it.
std::int64_t storeMemo(const std::string& title, qk::Date start, MemoType type = MemoType::Memo,
    std::vector<std::string> pictures = {}, std::vector<std::string> records = {})
{
    MemoInput input;
    input.createSecond = seconds(start) - 3600;
    input.start = start;
    input.end = start;
    input.reminder = ReminderOffset::AtStart;
    input.memoType = type;
    input.title = title;
    input.content = "内容";
    input.file = "随记";
    input.pictures = std::move(pictures);
    input.records.assign(records.begin(), records.end());
    input.savedAt = start;
    auto result = BmemoStore::insert(BmemoRow::derive(input));
    EXPECT_TRUE(result.saved());
    return result.createSecond;
}

// Every change of bmemo is refused from now on, as by a database that cannot be written.
void refuseWrites()
{
    for (const char* change : { "INSERT", "UPDATE", "DELETE" }) {
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(std::string("CREATE TRIGGER refuse_") + change + " BEFORE "
            + change + " ON bmemo BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    }
}

qk::AlertView* topAlert()
{
    auto alerts = qk::AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

std::size_t memoCount()
{
    return QKGlobal::SelectVireCalendarBySql("select * from bmemo where memo_type<2", 37).size();
}

TEST(QKDiaryEditViewRurEdur, ANewMemoTypedAfterTheAddButtonIsSavedAndShownInTheGrid)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        EditorStage stage({ .device = device });
        std::remove(WidgetHandOver::sharedDatabasePath().c_str());
        auto editor = stage.addMemo();
        ASSERT_TRUE(editor);
        EXPECT_TRUE(stage.editorShown());
        EXPECT_EQ(editor->mode(), QKDiaryEditViewRurEdur::Mode::NewMemo);
        EXPECT_TRUE(editor->bRootOpen);
        EXPECT_EQ(editor->tiQianTiXingFlag, 1);
        // The content has the keyboard from the start.
        EXPECT_TRUE(editor->textViewContent->isFirstResponder());

        stage.typeInto("textFieldTitle", "it's");
        stage.typeInto("textViewContent", "买牛奶");
        EXPECT_TRUE(editor->LabelContent->isHidden());
        stage.harness().saveScreenshot(
            device == qk::DeviceClass::Phone4 ? "memo-editor-320x568" : "memo-editor-414x736");
        QKGlobal::setReminderBmemoArray();
        std::size_t due = QKGlobal::getReminderBmemoArray()->size();
        EXPECT_EQ(stage.stage.root().tdCalendarView->monthData().memoDays.count(20), 0u);
        stage.tap("btnDone");

        auto row = EditorStage::onlyRow("it's");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->content, "买牛奶");
        EXPECT_EQ(row->memoType, MemoType::Memo);
        EXPECT_EQ(row->start, (qk::CivilDate { 2026, 5, 20 }));
        EXPECT_EQ(row->hour, 10);
        EXPECT_EQ(row->remindType, 1);
        // Today's reminder lists were rebuilt with it, the widget has a fresh copy, and the
        // month grid marks its day.
        ASSERT_TRUE(QKGlobal::getReminderBmemoArray());
        EXPECT_EQ(QKGlobal::getReminderBmemoArray()->size(), due + 1);
        EXPECT_TRUE(qk::files::exists(WidgetHandOver::sharedDatabasePath()));
        EXPECT_FALSE(stage.editorShown());
        EXPECT_EQ(stage.stage.root().tdCalendarView->monthData().memoDays.count(20), 1u);
    }
}

TEST(QKDiaryEditViewRurEdur, ATapOutsideTheInputsPutsTheKeyboardAway)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    ASSERT_TRUE(editor);
    stage.typeInto("textViewContent", "买牛奶");
    ASSERT_TRUE(qk::Keyboard::shared().isVisible());
    // A tap on the content itself keeps it.
    stage.harness().tap(editor->textViewContent->convertPointTo({ 20, 10 }, nullptr));
    stage.harness().advance(1);
    EXPECT_TRUE(editor->textViewContent->isFirstResponder());
    // A tap on the empty area under the content ends the editing, as does one after the title.
    // (Under the empty content box, above the keyboard.)
    qk::Point blank { 160, 340 };
    stage.harness().tap(blank);
    stage.harness().advance(1);
    EXPECT_FALSE(editor->textViewContent->isFirstResponder());
    EXPECT_FALSE(qk::Keyboard::shared().isVisible());
    stage.typeInto("textFieldTitle", "标题");
    stage.harness().tap(blank);
    stage.harness().advance(1);
    EXPECT_FALSE(editor->textFieldTitle->isFirstResponder());
    EXPECT_EQ(editor->textViewContent->text(), "买牛奶");
}

TEST(QKDiaryEditViewRurEdur, AStoredMemoOpenedFromTheAlarmIsUpdatedInPlaceAndDeletedWithItsFiles)
{
    EditorStage stage;
    auto photo = qk::Image::render({ 640, 480 }, 1, [](qk::GraphicsContext&) {});
    ASSERT_TRUE(qk::files::write(QKGlobal::GetDemainDocFilePath("1779230000.jpg"), photo.encodeJPEG(0.5)));
    ASSERT_TRUE(qk::files::createDirectories(QKGlobal::GetDemainDocFilePath("RecordFiles")));
    ASSERT_TRUE(qk::files::write(QKGlobal::GetDemainDocFilePath("RecordFiles/r.caf"), "caf"));
    auto key
        = storeMemo("闹钟", QKGlobal::localDate(2026, 5, 20, 10, 0), MemoType::Memo, { "1779230000.jpg" }, { "r.caf" });
    QKGlobal::setReminderBmemoArray();
    QKGlobal::setReminderTiQianBmemoArray();

    // The alarm fires at 10:00:00-10:00:20; its detail button opens the memo.
    stage.harness().advance(25);
    ASSERT_NE(topAlert(), nullptr);
    ASSERT_TRUE(stage.harness().tap("查看详情"));
    stage.harness().advance(1);
    auto editor = stage.editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->mode(), QKDiaryEditViewRurEdur::Mode::StoredMemo);
    EXPECT_EQ(editor->lItemKey, key);
    EXPECT_EQ(editor->textFieldTitle->text(), "闹钟");
    EXPECT_EQ(editor->fenleiLabel->text(), "随记");
    EXPECT_EQ(editor->tempFilesArray, (std::vector<qk::UsersText> { "r.caf" }));
    // The picture shows in the strip, fitted to 300 points and centred.
    ASSERT_EQ(editor->imagesArray.size(), 1u);
    auto* shown = stage.harness().find("memoPicture");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame().size, (qk::Size { 300, 225 }));
    EXPECT_EQ(shown->frame().x(), 10);

    stage.typeInto("textFieldTitle", "改");
    stage.tap("btnDone");
    EXPECT_FALSE(EditorStage::onlyRow("闹钟"));
    auto row = EditorStage::onlyRow("闹钟改");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->createSecond, key);
    EXPECT_EQ(row->records, (std::vector<qk::UsersText> { "r.caf" }));
    EXPECT_EQ(row->pictures, (std::vector<std::string> { "1779230000.jpg" }));
    EXPECT_EQ(memoCount(), 1u);

    // Opened again and deleted through the sheet.
    QKDiaryEditViewRurEdurArguments arguments;
    arguments.arrayDataKey = key;
    stage.stage.root().view(); // the main screen stays the opener
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", stage.stage.root(), arguments);
    ASSERT_TRUE(page);
    stage.stage.rootView().addSubview(page->view());
    stage.harness().advance(1);
    editor = stage.editor();
    editor->ClickMoreButton();
    stage.tap("btnDelete");
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
    stage.harness().advance(1);
    EXPECT_EQ(memoCount(), 0u);
    EXPECT_FALSE(qk::files::exists(QKGlobal::GetDemainDocFilePath("1779230000.jpg")));
    EXPECT_FALSE(qk::files::exists(QKGlobal::GetDemainDocFilePath("RecordFiles/r.caf")));
    EXPECT_FALSE(stage.editorShown());

    // Tomorrow's tick at the same minute finds nothing to remind.
    for (auto* alert : qk::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
    stage.harness().advance(86400);
    EXPECT_EQ(topAlert(), nullptr);
}

TEST(QKDiaryEditViewRurEdur, AStoredMemoSavedWithoutEditsKeepsItsColumns)
{
    EditorStage stage;
    auto photo = qk::Image::render({ 64, 48 }, 1, [](qk::GraphicsContext&) {});
    ASSERT_TRUE(qk::files::write(QKGlobal::GetDemainDocFilePath("1779230000.jpg"), photo.encodeJPEG(0.5)));
    // Reminders over a month end and over midnight, a series end, every-N intervals, no reminder,
    // importance, a category, a picture and a recording: each is read back into the editor's
    // fields and written again from them.
    struct Case {
        const char* title;
        qk::Date start;
        qk::Date end;
        ReminderOffset reminder;
        MemoCycle cycle;
        int interval;
        MemoType type;
        std::vector<std::string> pictures;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        { "提前一天跨月", QKGlobal::localDate(2026, 3, 1, 9, 0), QKGlobal::localDate(2026, 3, 1, 9, 0),
            ReminderOffset::Day1, MemoCycle::Once, 0, MemoType::ImportantMemo, {}, {} },
        { "每三天到月底", QKGlobal::localDate(2026, 5, 21, 1, 0), QKGlobal::localDate(2026, 5, 31, 1, 0),
            ReminderOffset::Hours2, MemoCycle::EveryNDays, 3, MemoType::Memo, { "1779230000.jpg" }, { "r.caf" } },
        { "连续几天不提醒", QKGlobal::localDate(2026, 5, 22, 8, 0), QKGlobal::localDate(2026, 5, 25, 20, 0),
            ReminderOffset::None, MemoCycle::Daily, 0, MemoType::Memo, {}, {} },
        { "农历每年", QKGlobal::localDate(2026, 6, 1, 23, 59), QKGlobal::localDate(2026, 6, 1, 23, 59),
            ReminderOffset::Minutes30, MemoCycle::LunarYearly, 0, MemoType::ImportantMemo, {}, {} },
        { "每两周", QKGlobal::localDate(2026, 12, 31, 0, 5), QKGlobal::localDate(2027, 2, 1, 0, 5),
            ReminderOffset::Minutes10, MemoCycle::EveryNWeeks, 2, MemoType::Memo, {}, { "a.caf", "b.caf" } },
    };
    std::int64_t key = 1'779'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        MemoInput input;
        input.createSecond = key += 60;
        input.start = c.start;
        input.end = c.end;
        input.reminder = c.reminder;
        input.cycle = c.cycle;
        input.interval = c.interval;
        input.memoType = c.type;
        input.title = c.title;
        input.content = "内容";
        input.file = "工作";
        input.pictures = c.pictures;
        input.records.assign(c.records.begin(), c.records.end());
        input.savedAt = QKGlobal::localDate(2026, 1, 1);
        ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved());
        auto stored = EditorStage::onlyRow(c.title);
        ASSERT_TRUE(stored);

        auto editor = stage.openStored(*stored);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->mode(), QKDiaryEditViewRurEdur::Mode::StoredMemo);
        stage.tap("btnDone");
        EXPECT_FALSE(stage.editorShown());

        auto saved = EditorStage::onlyRow(c.title);
        ASSERT_TRUE(saved);
        EXPECT_NE(saved->modifySecond, stored->modifySecond);
        saved->modifySecond = stored->modifySecond;
        EXPECT_EQ(*saved, *stored);
    }
}

TEST(QKDiaryEditViewRurEdur, AnImportedEventIsReadOnly)
{
    EditorStage stage;
    auto row = QKGlobal::Row(37, "0");
    row[BmemoColumn::createtime] = "1779240000";
    row[BmemoColumn::time] = "1779240000";
    row[BmemoColumn::memo_type] = "6";
    row[BmemoColumn::title] = "O'Neil's party";
    row[BmemoColumn::content] = "(null)";
    row[BmemoColumn::syear] = "2026";
    row[BmemoColumn::smonth] = "5";
    row[BmemoColumn::sdate] = "21";
    row[BmemoColumn::hour] = "19";
    row[BmemoColumn::minute] = "30";
    QKGlobal::SqlParameters values(row.begin(), row.end());
    ASSERT_TRUE(
        QKGlobal::SaveTovazodezadDataBase("CREATE TABLE IF NOT EXISTS systemBmemo AS SELECT * FROM bmemo WHERE 0"));
    std::string marks;
    for (int i = 1; i <= 37; ++i)
        marks += (i > 1 ? ",?" : "?");
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase("INSERT INTO systemBmemo VALUES(" + marks + ")", values));

    QKDiaryEditViewRurEdurArguments arguments;
    arguments.arraySystemDataKey = 1779240;
    arguments.arraySystemDataTitle = "O'Neil's party";
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", stage.stage.root(), arguments);
    ASSERT_TRUE(page);
    stage.stage.rootView().addSubview(page->view());
    stage.harness().advance(1);
    auto editor = stage.editor();
    EXPECT_EQ(editor->mode(), QKDiaryEditViewRurEdur::Mode::ImportedEvent);
    EXPECT_EQ(editor->textFieldTitle->text(), "O'Neil's party");
    EXPECT_EQ(editor->textViewContent->text(), "");
    EXPECT_EQ(editor->labelTimeText->text().substr(editor->labelTimeText->text().size() - 4), "7:30");
    EXPECT_EQ(editor->labelGLDate->text(), "2026年5月21日");
    // No way to save, re-date, re-file or delete it, and its text does not change.
    for (const char* hidden : { "btnDone", "btnSelectDate", "buttomToolView", "btnFenlei" })
        EXPECT_FALSE(stage.harness().find(hidden)) << hidden;
    stage.harness().tap("textFieldTitle");
    stage.harness().type("x");
    stage.harness().tap("textViewContent");
    stage.harness().type("y");
    EXPECT_EQ(editor->textFieldTitle->text(), "O'Neil's party");
    EXPECT_EQ(editor->textViewContent->text(), "");
    editor->buttonPressedDone();
    EXPECT_EQ(memoCount(), 0u);
}

TEST(QKDiaryEditViewRurEdur, AMemoWithOnlyARecordingIsSavedAndAnEmptyOneIsDropped)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    qk::UserDefaults::standard().setObject("recordName", "20260520100000.caf");
    editor->viewWillAppear(qk::Animated::Yes);
    EXPECT_EQ(editor->tempFilesArray, (std::vector<qk::UsersText> { "20260520100000.caf" }));
    EXPECT_TRUE(qk::UserDefaults::standard().stringForKey("recordName").empty());
    stage.tap("btnDone");
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select * from bmemo where records=?1", 37, { QKGlobal::SqlValue(std::string("20260520100000.caf")) });
    EXPECT_EQ(rows.size(), 1u);

    std::size_t before = memoCount();
    stage.addMemo();
    stage.tap("btnDone");
    EXPECT_EQ(memoCount(), before);
    EXPECT_FALSE(stage.editorShown());
}

TEST(QKDiaryEditViewRurEdur, AHandedOverRecordingNameThatCouldBreakTheListIsRefused)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    for (const char* name : { "a;b.caf", "../x.caf", ".hidden.caf" }) {
        qk::UserDefaults::standard().setObject("recordName", name);
        editor->viewWillAppear(qk::Animated::Yes);
        EXPECT_TRUE(editor->tempFilesArray.empty()) << name;
    }
    EXPECT_EQ(editor->popView->text(), "录音文件名无效");
}

// Recording names come from the stored row: one that climbs out of the recordings' folder takes
// no file with it, neither the documents folder nor a file beside the home.
TEST(QKDiaryEditViewRurEdur, DeletingARecordingRowWithAnEscapingNameDeletesNothingOutside)
{
    EditorStage stage;
    std::string documents = qk::Sandbox::documents();
    std::string outside = qk::files::join(qk::Sandbox::home(), "x");
    ASSERT_TRUE(qk::files::write(outside, "keep"));
    qk::files::createDirectories(qk::files::join(documents, "RecordFiles"));
    ASSERT_TRUE(qk::files::write(qk::files::join(documents, "RecordFiles/ok.caf"), "sound"));
    auto key
        = storeMemo("录音", QKGlobal::localDate(2026, 5, 21, 9, 0), MemoType::Memo, {}, { "..", "../../x", "ok.caf" });

    QKDiaryEditViewRurEdurArguments arguments;
    arguments.arrayDataKey = key;
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", stage.stage.root(), arguments);
    stage.stage.rootView().addSubview(page->view());
    stage.harness().advance(1);
    auto editor = stage.editor();
    ASSERT_EQ(editor->tempFilesArray.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        for (auto* alert : qk::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
        editor->deletefile(0);
    }
    EXPECT_TRUE(editor->tempFilesArray.empty());
    EXPECT_TRUE(qk::files::exists(QKGlobal::UserDatabasePath()));
    EXPECT_EQ(qk::files::read(outside), "keep");
    EXPECT_FALSE(qk::files::exists(qk::files::join(documents, "RecordFiles/ok.caf")));
}

TEST(QKDiaryEditViewRurEdur, AFailedWriteKeepsTheEditorOpenWithTheText)
{
    EditorStage stage;
    auto key = storeMemo("旧", QKGlobal::localDate(2026, 5, 21, 9, 0));
    refuseWrites();

    auto editor = stage.addMemo();
    stage.typeInto("textFieldTitle", "it's");
    stage.tap("btnDone");
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->message(), "保存失败，请稍后再试");
    EXPECT_TRUE(stage.editorShown());
    EXPECT_EQ(editor->textFieldTitle->text(), "it's");
    EXPECT_EQ(memoCount(), 1u);
    // The notice stays short; the log says why SQLite refused.
    auto log = qk::files::read(qk::Sandbox::logFile());
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("插入数据失败: read-only"), std::string::npos) << *log;
    topAlert()->dismissWithClickedButtonIndex(0, qk::Animated::No);
    // Leaving without the save asks before the typed title goes.
    editor->buttonPressedBack(QKDiaryEditViewRurEdur::BackSender::BackControl);
    stage.harness().advance(1);
    EXPECT_TRUE(stage.editorShown());
    ASSERT_TRUE(stage.harness().tap("放弃"));
    stage.harness().advance(1);
    EXPECT_FALSE(stage.editorShown());

    QKDiaryEditViewRurEdurArguments arguments;
    arguments.arrayDataKey = key;
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", stage.stage.root(), arguments);
    stage.stage.rootView().addSubview(page->view());
    stage.harness().advance(1);
    editor = stage.editor();
    editor->buttonPressedTrash();
    stage.harness().advance(1);
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
    stage.harness().advance(1);
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->message(), "删除失败，请稍后再试");
    EXPECT_TRUE(stage.editorShown());
    EXPECT_EQ(memoCount(), 1u);
}

TEST(QKDiaryEditViewRurEdur, AMemoGoneBeforeItOpensClosesWithANotice)
{
    EditorStage stage;
    QKDiaryEditViewRurEdurArguments arguments;
    arguments.arrayDataKey = 1234567;
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", stage.stage.root(), arguments);
    ASSERT_TRUE(page);
    stage.stage.rootView().addSubview(page->view());
    stage.harness().advance(1);
    EXPECT_FALSE(stage.editorShown());
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->message(), "该备忘已不存在");
    EXPECT_EQ(memoCount(), 0u);
}

TEST(QKDiaryEditViewRurEdur, DeletingANewMemoOnlyExplains)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    editor->buttonPressedTrash();
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->message(), "您尚未创建备忘，请先创建备忘！");
    EXPECT_TRUE(stage.editorShown());
}

TEST(QKDiaryEditViewRurEdur, TheKeyboardMovesTheToolBarAndTheScrollAreaMakesRoom)
{
    struct Case {
        const char* version;
        double scrollWithKeyboard; // 216 points
        double scrollWithCandidates; // 252 points
        bool hideButton; // the keyboard button shows once the scroll area made room
    };
    // System 8.0 leaves the scroll area alone; 7.1 gives up the keyboard's height, then the
    // candidate bar's 36 points.
    const Case cases[] = { { "8.0", 470, 470, false }, { "7.1", 254, 218, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EditorStage stage({ .device = qk::DeviceClass::Phone4, .before = [version = c.version] {
                               auto info = qk::deviceInfo();
                               info.systemVersion = version;
                               qk::setDeviceInfo(info);
                           } });
        auto editor = stage.addMemo();
        ASSERT_TRUE(editor);
        stage.harness().advance(1);
        EXPECT_TRUE(qk::Keyboard::shared().isVisible());
        EXPECT_EQ(editor->buttomToolView->frame().y(), 568 - 40 - 216);
        EXPECT_EQ(editor->scrollImageView->frame().height(), c.scrollWithKeyboard);
        EXPECT_EQ(!editor->btnHideKeyBoard->isHidden(), c.hideButton);

        qk::Keyboard::shared().setShowsCandidateBar(true);
        stage.harness().advance(0.1);
        EXPECT_EQ(editor->buttomToolView->frame().y(), 568 - 40 - 252);
        EXPECT_EQ(editor->scrollImageView->frame().height(), c.scrollWithCandidates);

        editor->HideKeyBoard();
        stage.harness().advance(1);
        EXPECT_FALSE(qk::Keyboard::shared().isVisible());
        EXPECT_EQ(editor->buttomToolView->frame().y(), 568 - 40);
        EXPECT_EQ(editor->scrollImageView->frame().height(), 470);
        EXPECT_TRUE(editor->btnHideKeyBoard->isHidden());
        qk::Keyboard::shared().setShowsCandidateBar(false);
    }
}

// Typed on a desktop's keyboard there is no on-screen keyboard for 收起 to put away: the title
// and its return into the content show no 收起 over the tool bar.
TEST(QKDiaryEditViewRurEdur, HideKeyboardStaysAwayWithoutTheOnScreenKeyboard)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    ASSERT_TRUE(editor);
    stage.typeInto("textFieldTitle", "标题");
    EXPECT_TRUE(qk::Keyboard::shared().isVisible());
    EXPECT_FALSE(editor->btnHideKeyBoard->isHidden()) << "with the on-screen keyboard up";
    qk::Keyboard::shared().physicalKeyboardTyped();
    stage.harness().advance(1);
    EXPECT_FALSE(qk::Keyboard::shared().isVisible());
    EXPECT_TRUE(editor->btnHideKeyBoard->isHidden());
    stage.typeInto("textFieldTitle", "二");
    EXPECT_TRUE(editor->btnHideKeyBoard->isHidden());
    stage.harness().press(qk::Key::Return);
    stage.harness().advance(1);
    EXPECT_TRUE(editor->textViewContent->isFirstResponder());
    EXPECT_TRUE(editor->btnHideKeyBoard->isHidden());
    stage.harness().saveScreenshot("memo-editor-desktop-keyboard");
    qk::Keyboard::shared().reset();
}

// The pop-up panel stands over the tool bar. With the keyboard up on the 3.5-inch screen it
// stays under the top band, whose save button it would otherwise cover, its rows closing up.
TEST(QKDiaryEditViewRurEdur, ThePopUpPanelKeepsUnderTheTopBandWithTheKeyboardUp)
{
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(int(device));
        EditorStage stage({ .device = device });
        auto editor = stage.addMemo();
        ASSERT_TRUE(editor);
        stage.harness().advance(1);
        ASSERT_TRUE(qk::Keyboard::shared().isVisible());
        editor->ClickMoreButton();
        stage.harness().advance(0.5);
        const auto panel = editor->rightToolView->frame();
        EXPECT_GE(panel.y(), editor->imagesxTop->frame().maxY());
        EXPECT_LE(panel.maxY(), editor->buttomToolView->frame().y());
        for (const auto& row : editor->rightToolView->subviews()) {
            EXPECT_GE(row->frame().height(), 28);
            EXPECT_LE(row->frame().maxY(), panel.height());
        }
        if (device == qk::DeviceClass::Phone35)
            stage.harness().saveScreenshot("memo-editor-panel-320x480");
    }
}

TEST(QKDiaryEditViewRurEdur, TheContentBoxGrowsWithItsTextAndThePopUpPanelCloses)
{
    EditorStage stage({ .device = qk::DeviceClass::Phone47 });
    auto editor = stage.addMemo();
    // On wide phones the content box starts 40 points high.
    EXPECT_EQ(editor->textViewContent->frame().height(), 40);
    editor->ClickMoreButton();
    EXPECT_FALSE(editor->rightToolView->isHidden());
    EXPECT_EQ(editor->rightToolView->frame().x(), 375 - 100);
    // A tap beside the panel closes it and reaches nothing behind it: the text goes on at the caret.
    stage.harness().tap(editor->textViewContent->convertPointTo({ 20, 20 }, nullptr));
    EXPECT_TRUE(editor->rightToolView->isHidden());
    stage.harness().type("第一行\n第二行\n第三行\n第四行");
    double height = editor->textViewContent->frame().height();
    EXPECT_GE(height, editor->getTextViewContentSizeHeight(*editor->textViewContent));
    EXPECT_EQ(editor->scrollImageView->contentSize().height, editor->imageStartY + 50);

    // A tap on the title closes the panel too, and only that: the next tap starts the title.
    editor->ClickMoreButton();
    EXPECT_TRUE(stage.harness().tap("textFieldTitle"));
    EXPECT_TRUE(editor->rightToolView->isHidden());
    stage.typeInto("textFieldTitle", "t");
    EXPECT_EQ(editor->textFieldTitle->text(), "t");
}

// The memo's page is as tall as its text (the text's box between its height and 25 points more,
// never under the empty box) and shows the caret above the tool bar over the keyboard.
void expectFittedWithTheCaretInSight(QKDiaryEditViewRurEdur& editor, double emptyBox)
{
    auto& content = *editor.textViewContent;
    auto& page = *editor.scrollImageView;
    double needed = editor.getTextViewContentSizeHeight(content);
    EXPECT_LE(content.frame().height(), std::max(needed + 25, emptyBox));
    EXPECT_GE(content.frame().height(), needed);
    EXPECT_EQ(page.contentSize().height, editor.imageStartY + 50);
    EXPECT_LE(page.contentOffset().y, page.maximumContentOffset().y);
    qk::Rect caret = content.convertRectTo(content.caretRect(), &page);
    // What the tool bar over the keyboard covers is out of sight.
    ASSERT_TRUE(qk::Keyboard::shared().isVisible());
    auto& bar = *editor.buttomToolView;
    qk::Rect shown = page.bounds();
    shown.size.height = std::min(shown.height(), bar.convertRectTo(bar.bounds(), &page).minY() - shown.minY());
    EXPECT_GE(caret.minY(), shown.minY()) << "caret " << caret.minY() << " over " << shown.minY();
    EXPECT_LE(caret.maxY(), shown.maxY()) << "caret " << caret.maxY() << " under " << shown.maxY();
}

// The page follows its text both ways. After the memo got shorter than what the page had scrolled
// with (Ctrl+A and Backspace, a run of Backspace, the undo of a long paste), the page is as tall as
// its text and shows the caret, so the next key lands in sight; the caret keys bring the caret back
// to sight after the wheel took the page away from it.
TEST(QKDiaryEditViewRurEdur, ThePageFollowsItsTextBothWaysWithTheCaretInSight)
{
    using Harness = qk::testing::AppHarness;
    std::string rows;
    for (int i = 0; i < 40; ++i)
        rows += "row " + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        bool pasted; // the rows came in one paste, else typed a row and a return at a time
        std::function<void(Harness&)> change;
    } cases[] = {
        { "Ctrl+A, Backspace", false,
            [](Harness& harness) {
                qk::Application::shared().selectAll();
                harness.press(qk::Key::Backspace);
            } },
        { "a run of Backspace", false,
            [](Harness& harness) {
                for (int i = 0; i < 70; ++i)
                    harness.press(qk::Key::Backspace);
            } },
        { "Ctrl+Z of the paste", true,
            [](Harness& harness) {
                qk::Application::shared().undo();
                harness.advance(0.1);
            } },
        { "Up to the first row", false,
            [](Harness& harness) {
                for (int i = 0; i < 45; ++i)
                    harness.press(qk::Key::Up);
            } },
        { "the wheel away, then Left", false,
            [](Harness& harness) {
                harness.wheel({ 160, 200 }, -40);
                harness.press(qk::Key::Left);
            } },
        { "Ctrl+Home", false, [](Harness& harness) { harness.press(qk::Key::TextStart); } },
        { "Ctrl+Home, then Ctrl+End", false,
            [](Harness& harness) {
                harness.press(qk::Key::TextStart);
                harness.press(qk::Key::TextEnd);
            } },
    };
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone47 }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (device == qk::DeviceClass::Phone4 ? ", 320x568" : ", 375x667"));
            EditorStage stage({ .device = device });
            auto& harness = stage.harness();
            auto editor = stage.tapAddAndTheText();
            ASSERT_TRUE(editor);
            auto& page = *editor->scrollImageView;
            double emptyBox = editor->textViewContent->frame().height();
            if (c.pasted) {
                harness.type("明早");
                qk::Application::shared().paste(rows);
            } else {
                for (int i = 0; i < 40; ++i) {
                    harness.type("row " + std::to_string(i));
                    harness.press(qk::Key::Return);
                }
            }
            harness.advance(0.1);
            ASSERT_GT(page.contentOffset().y, 300) << "the page scrolled with the text";

            c.change(harness);
            expectFittedWithTheCaretInSight(*editor, emptyBox);
            if (device == qk::DeviceClass::Phone4 && &c == &cases[1])
                harness.saveScreenshot("memo-editor-after-backspaces-320x568");
        }
    }
}

// A long paste is laid out while the loop goes on: the page shows the memo as it was until the
// paste's layout lands, then grows around it with the caret at its end in sight. A key or an undo
// that comes before it lands finds the paste laid out, or taken back, as it would after.
TEST(QKDiaryEditViewRurEdur, ALongPasteLandsOnThePageAfterTheLoopWentOn)
{
    std::string rows;
    for (int i = 0; rows.size() < 200 * 1024; ++i)
        rows += "第" + std::to_string(i) + "行：周三下午 3 点开会\n";
    enum class Then { Waits, Types, Undoes };
    for (Then then : { Then::Waits, Then::Types, Then::Undoes }) {
        SCOPED_TRACE(int(then));
        EditorStage stage;
        auto& harness = stage.harness();
        auto editor = stage.tapAddAndTheText();
        ASSERT_TRUE(editor);
        auto& content = *editor->textViewContent;
        double emptyBox = content.frame().height();
        harness.type("明早");
        const double heightBefore = content.textHeight();
        qk::Application::shared().paste(rows);
        EXPECT_EQ(content.text(), "明早" + rows);
        EXPECT_EQ(content.textHeight(), heightBefore) << "laid out on the main loop";
        EXPECT_EQ(content.frame().height(), emptyBox);
        harness.screenshot(); // a frame meanwhile
        std::string memo = "明早" + rows;
        if (then == Then::Types) {
            harness.type("尾");
            memo += "尾";
        } else if (then == Then::Undoes) {
            qk::Application::shared().undo();
            memo = "明早";
        }
        harness.advance(0.1);
        EXPECT_EQ(content.text(), memo);
        EXPECT_EQ(content.caretPosition(), qk::utf8::length(memo));
        if (then != Then::Undoes) {
            EXPECT_GT(content.textHeight(), 100 * heightBefore);
        } else {
            EXPECT_EQ(content.textHeight(), heightBefore);
        }
        expectFittedWithTheCaretInSight(*editor, emptyBox);
        if (then == Then::Waits)
            harness.saveScreenshot("memo-editor-after-a-long-paste");
    }
}

// A key, an arrow and a frame that come while a long paste is laid out go on without laying the
// paste out on the main thread, even with the worker pool too busy to have started on it (the
// main thread once laid the whole paste out itself then, rather than wait): the key is in the
// memo at once, and once the paste lands the page shows what the paste with the key in it shows.
TEST(QKDiaryEditViewRurEdur, AKeyWhileALongPasteIsLaidOutLeavesItToTheThreadsBeside)
{
    std::string lines, paragraph;
    for (int i = 0; lines.size() < 200 * 1024; ++i)
        lines += "第" + std::to_string(i) + "行：周三下午 3 点开会\n";
    while (paragraph.size() < 200 * 1024)
        paragraph += "周三下午3点在二楼会议室开会，带上 the report 和笔记本。";
    for (const std::string* pasted : { &lines, &paragraph }) {
        SCOPED_TRACE(pasted == &lines ? "lines" : "one paragraph");
        const std::string memo = "明早" + *pasted + "尾";
        qk::Image pastedWithTheKey;
        {
            EditorStage stage;
            auto editor = stage.tapAddAndTheText();
            ASSERT_TRUE(editor);
            stage.harness().type("明早");
            qk::Application::shared().paste(*pasted + "尾");
            stage.harness().advance(0.1);
            ASSERT_EQ(editor->textViewContent->text(), memo);
            pastedWithTheKey = stage.harness().screenshot();
        }
        EditorStage stage;
        auto& harness = stage.harness();
        auto editor = stage.tapAddAndTheText();
        ASSERT_TRUE(editor);
        auto& content = *editor->textViewContent;
        harness.type("明早");
        // Every worker of the pool busy until the key and its frame are done.
        struct Busy {
            std::mutex mutex;
            std::condition_variable released;
            bool free = false;
        };
        auto busy = std::make_shared<Busy>();
        for (int i = 0; i < 8; ++i)
            qk::dispatchGlobal([busy] {
                std::unique_lock lock(busy->mutex);
                busy->released.wait_for(lock, std::chrono::seconds(20), [&] { return busy->free; });
            });
        const std::size_t laidOutBefore = qk::ParagraphsLayout::charactersLaidOutOnThisThread();
        qk::Application::shared().paste(*pasted);
        qk::Application::shared().typeText("尾");
        qk::Application::shared().pressKey(qk::Key::Left);
        qk::Application::shared().pressKey(qk::Key::Right);
        harness.window()->paint(2);
        EXPECT_EQ(content.text(), memo);
        EXPECT_EQ(content.caretPosition(), qk::utf8::length(memo));
        const std::size_t laidOutMeanwhile = qk::ParagraphsLayout::charactersLaidOutOnThisThread() - laidOutBefore;
        {
            std::lock_guard lock(busy->mutex);
            busy->free = true;
        }
        busy->released.notify_all();
        harness.advance(0.1);
        EXPECT_LT(laidOutMeanwhile, 1000u) << "the paste was laid out on the main thread";
        // The landing lays out the key's change on the main thread, not the paste.
        EXPECT_LT(qk::ParagraphsLayout::charactersLaidOutOnThisThread() - laidOutBefore, 8 * 1024u);
        EXPECT_EQ(content.text(), memo);
        EXPECT_EQ(content.caretPosition(), qk::utf8::length(memo));
        qk::Image landed = harness.screenshot();
        ASSERT_EQ(landed.pixelWidth(), pastedWithTheKey.pixelWidth());
        ASSERT_EQ(landed.pixelHeight(), pastedWithTheKey.pixelHeight());
        int differing = 0;
        for (int y = 0; y < landed.pixelHeight(); ++y)
            for (int x = 0; x < landed.pixelWidth(); ++x)
                differing += !(landed.pixel(x, y) == pastedWithTheKey.pixel(x, y));
        EXPECT_EQ(differing, 0);
        if (pasted == &lines)
            harness.saveScreenshot("memo-editor-a-key-while-a-long-paste-is-laid-out");
    }
}

// A key typed into a long memo lays out the paragraph it changes, once: the box's height check
// reads the height the text view laid out for the change. It used to lay out the whole memo twice a
// key, in the text view and in the height check.
TEST(QKDiaryEditViewRurEdur, AKeyInALongMemoLaysOutOnlyTheParagraphItChanges)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    // A diary of 50 paragraphs of 200 characters.
    constexpr std::size_t kParagraph = 200;
    std::string paragraph;
    for (int i = 0; i < 20; ++i)
        paragraph += "今天和家人去公园散步";
    std::string memo = paragraph;
    for (int i = 1; i < 50; ++i)
        memo += "\n" + paragraph;
    stage.harness().type(memo);
    auto& content = *editor->textViewContent;
    ASSERT_EQ(content.text(), memo);
    auto wholeHeight = [&] {
        return qk::TextLayout::measure(
                   qk::userText(content.text()), content.font(), content.bounds().width() - 16, qk::LineBreak::WordWrap)
                   .height
            + 30;
    };
    EXPECT_EQ(editor->getTextViewContentSizeHeight(content), wholeHeight());

    for (const char* key : { "字", "\n" }) {
        SCOPED_TRACE(key);
        std::size_t before = qk::TextLayout::charactersLaidOut();
        stage.harness().type(key);
        stage.harness().screenshot(); // and its frame
        EXPECT_LE(qk::TextLayout::charactersLaidOut() - before, 2 * (kParagraph + 1));
        EXPECT_EQ(editor->getTextViewContentSizeHeight(content), wholeHeight());
        EXPECT_GE(content.frame().height(), editor->getTextViewContentSizeHeight(content));
    }
}

TEST(PopupView, TwoNoticesInARowLeaveOnceAfterTheLastFade)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    auto& popView = *editor->popView;
    editor->view()->addSubview(editor->popView);
    popView.setText("第一条");
    stage.harness().advance(1.5);
    editor->view()->addSubview(editor->popView);
    popView.setText("第二条通知");
    EXPECT_EQ(popView.queueCount(), 2);
    EXPECT_EQ(popView.frame().x(), (editor->view()->bounds().width() - (popView.frame().width() - 10)) / 2);
    stage.harness().advance(2);
    EXPECT_EQ(popView.queueCount(), 1);
    EXPECT_TRUE(popView.superview());
    stage.harness().advance(1.5);
    EXPECT_EQ(popView.queueCount(), 0);
    EXPECT_FALSE(popView.superview());
}

} // namespace

namespace {

// What the default centre carried: the store's changes, and the editor's Done from that editor.
struct Heard {
    explicit Heard(const qk::ViewController* editor)
        : token(std::make_shared<int>())
    {
        auto& center = qk::NotificationCenter::defaultCenter();
        center.addObserver(token, BmemoStore::kDidChangeNotification, [this](const qk::Notification&) { ++changes; });
        center.addObserver(
            token, MemoEditorDone::kMemoSaved, [this](const qk::Notification&) { ++done; }, editor);
    }
    std::shared_ptr<int> token;
    int changes = 0;
    int done = 0;
};

TEST(QKDiaryEditViewRurEdur, AfterDoneTheEditorAnnouncesItselfAndCallsNoOpener)
{
    EditorStage stage;
    auto opener = std::make_shared<qk::ViewController>();
    stage.stage.rootView().addSubview(opener->view());
    auto open = [&](std::int64_t key, bool fromRoot) {
        QKDiaryEditViewRurEdurArguments arguments;
        arguments.arrayDataKey = key;
        arguments.bRootOpen = fromRoot;
        auto page = PageRegistry::make("QKDiaryEditViewRurEdur", *opener, arguments);
        opener->view()->addSubview(page->view());
        stage.harness().advance(1);
        return stage.editor();
    };

    // A new memo: the store announces it, then the editor its Done.
    auto editor = open(0, false);
    Heard saved(editor.get());
    editor->textFieldTitle->setText("新");
    editor->buttonPressedDone();
    EXPECT_EQ(saved.changes, 1);
    EXPECT_EQ(saved.done, 1);

    // Deleting it: the store alone.
    auto key = EditorStage::onlyRow("新")->createSecond;
    editor = open(key, false);
    Heard deleted(editor.get());
    editor->buttonPressedTrash();
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKAPP_DELETE")));
    stage.harness().advance(1);
    EXPECT_EQ(deleted.changes, 1);
    EXPECT_EQ(deleted.done, 0);
    EXPECT_FALSE(EditorStage::onlyRow("新"));

    // Opened from the main screen's own entry: nothing follows Done.
    editor = open(0, true);
    Heard fromRoot(editor.get());
    editor->textFieldTitle->setText("根");
    editor->buttonPressedDone();
    EXPECT_EQ(fromRoot.changes, 1);
    EXPECT_EQ(fromRoot.done, 0);
}

// Leaving, the editor tells only the page it covered; the main screen re-applies its look then.
TEST(QKDiaryEditViewRurEdur, LeavingOverTheMainScreenReappliesItsLookAndOnlyThen)
{
    EditorStage stage;
    auto& pane = *stage.stage.named("viewMiddle");
    auto dimmed = [&] { pane.setBackgroundColor(pane.backgroundColor().withAlpha(0.25)); };
    const double refreshed = PaneLevels::paneAlpha(PaneLevels::readPaneLevels(), PaneLevels::kPaneAlphaRefreshing);

    // Over another page: the main screen is left as it is.
    auto other = std::make_shared<qk::ViewController>();
    stage.stage.rootView().addSubview(other->view());
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", *other, QKDiaryEditViewRurEdurArguments {});
    other->view()->addSubview(page->view());
    stage.harness().advance(1);
    dimmed();
    stage.editor()->buttonPressedBack(QKDiaryEditViewRurEdur::BackSender::BackControl);
    stage.harness().advance(1);
    EXPECT_DOUBLE_EQ(pane.backgroundColor().a, 0.25);
    other->view()->removeFromSuperview();

    // Over the main screen, from its add button.
    auto editor = stage.addMemo();
    ASSERT_TRUE(editor);
    dimmed();
    editor->buttonPressedBack(QKDiaryEditViewRurEdur::BackSender::BackControl);
    stage.harness().advance(1);
    EXPECT_FALSE(stage.editorShown());
    EXPECT_DOUBLE_EQ(pane.backgroundColor().a, refreshed);
}

} // namespace
