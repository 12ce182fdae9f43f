#include "app/tests/MemoEditorStage.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "memo/NoticeTime.h"
#include "memo/QKDiaryRemindReplayViewController.h"
#include "memo/QKDiarySelectDateViewController.h"
#include "memo/QKDiarySetRemindViewController.h"
#include "pages/DiarySelectDateClient.h"
#include "pages/SettingsPageTable.h"
#include "pages/arguments/QKDiarySelectDateViewControllerArguments.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "testing/FileSizeLimit.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

using memotest::EditorStage;

// A moment by the local clock, with months counted from 1. The expected values are built the same
// way as the chosen ones, so the comparisons do not depend on the time zone.
qk::Date at(int y, int m, int d, int h, int min)
{
    return QKGlobal::localDate(y, m, d, h, min);
}

// Gives null both when no editor is there and when the page shown is of another type. The pointer
// shares ownership, so it stays usable after the picker has closed, but it then refers to the old
// page: ask again after each opening.
template <typename Picker> std::shared_ptr<Picker> shownPicker(EditorStage& stage)
{
    auto editor = stage.editor();
    return editor ? std::dynamic_pointer_cast<Picker>(editor->pickerShown()) : nullptr;
}

// Turns the date-time picker's wheel as a finger would.
void turnWheel(QKDiarySelectDateViewController& picker, qk::Date date)
{
    // The date is set first and the event sent by hand afterwards, so the picker's handler finds
    // the new date when it runs.
    picker.datePickerruredur->setDate(date);
    picker.datePickerruredur->sendActions(qk::ControlEvent::ValueChanged);
}

// Turns the four columns as a finger would, one after the other.
void turnColumns(QKDiarySelectDateViewController& picker, const std::array<int, 4>& rows)
{
    // The picker is told after each column and so passes through mixed states. Going from 0, 0, 8,
    // 2 to 0, 1, 11, 15 it sees 0, 1, 8, 2 and then 0, 1, 11, 2, and it has to cope with these as
    // well.
    for (int component = 0; component < 4; ++component) {
        picker.tiQianPickerView->selectRow(rows[component], component);
        picker.didSelectRow(*picker.tiQianPickerView, rows[component], component);
    }
}

// Two strings once a choice is stored: "1" or "0" for the default switch, then the chosen row. It
// is empty while there is no file.
std::vector<std::string> settingFile()
{
    return QKDiarySetRemindViewController::readSetting();
}

// The editor's start and end chosen with the date-time picker, then saved.
TEST(MemoDatePicker, StartAndEndChosenInTheEditorBecomeTheRowsRuleAndEnd)
{
    struct Case {
        const char* name;
        qk::Date start;
        std::optional<qk::Date> end; // none: the end is left to follow the start
        MemoCycle cycle;
        std::int64_t lastTimeSet; // 0: none
    };
    // The span decides the rule. An end later on the same day stays a once memo but keeps its end,
    // an end on a later day makes the memo daily up to then, and an end equal to the start leaves
    // no end at all.
    const Case cases[] = {
        { "once, 09:00 to 11:00", at(2026, 6, 1, 9, 0), at(2026, 6, 1, 11, 0), MemoCycle::Once,
            std::int64_t(at(2026, 6, 1, 11, 0).timeIntervalSince1970()) },
        { "1st to 3rd", at(2026, 6, 1, 9, 0), at(2026, 6, 3, 9, 0), MemoCycle::Daily,
            std::int64_t(at(2026, 6, 3, 9, 0).timeIntervalSince1970()) },
        { "start = end", at(2026, 6, 1, 9, 0), std::nullopt, MemoCycle::Once, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorStage stage;
        auto editor = stage.addMemo();
        stage.typeInto("textFieldTitle", c.name);
        stage.tap("btnSelectDate");
        // The flag is 10 while a picker is open and goes back to 0 when it closes, by Done here
        // and by Cancel in a later test.
        EXPECT_EQ(editor->getTapFlag(), 10);
        auto picker = shownPicker<QKDiarySelectDateViewController>(stage);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->mode(), QKDiarySelectDateViewController::Mode::StartEnd);
        turnWheel(*picker, c.start);
        // The end follows the start until it is changed itself.
        EXPECT_EQ(picker->dateEnd, c.start);
        // The second text of the end row stays empty while the end equals the start. The case from
        // the 1st to the 3rd, further down, expects it to be filled.
        EXPECT_EQ(picker->rowTexts(1)[1], "");
        if (c.end) {
            // The wheel works on the selected row. Without this step the second turn would move
            // the start again.
            picker->selectRow(1);
            turnWheel(*picker, *c.end);
        }
        if (std::string(c.name) == "1st to 3rd") {
            EXPECT_NE(picker->rowTexts(1)[1], "");
            stage.harness().saveScreenshot("memo-date-picker");
        }
        stage.tap("itemDone");
        EXPECT_EQ(editor->getTapFlag(), 0);
        EXPECT_FALSE(stage.harness().find("QKDiarySelectDateViewController"));
        // Focus returns to the title, where it was before the picker opened, so typing can go on.
        EXPECT_TRUE(editor->textFieldTitle->isFirstResponder());
        stage.tap("btnDone");
        auto row = EditorStage::onlyRow(c.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->startSecond, std::int64_t(c.start.timeIntervalSince1970()));
        EXPECT_EQ(row->cycle, c.cycle);
        EXPECT_EQ(row->lastTimeSet, c.lastTimeSet);
    }
}

TEST(MemoDatePicker, TheLongestStartAndEndShowWholeOnNarrowScreens)
{
    for (auto [device, name] :
        { std::pair { qk::DeviceClass::Phone35, "320x480" }, std::pair { qk::DeviceClass::Phone4, "320x568" } }) {
        EditorStage stage({ .device = device });
        auto editor = stage.addMemo();
        // Two digits in month, day and hour make the texts as wide as they get. The times are set
        // before the tap, so that the picker opens with them.
        editor->SetTime(at(2026, 12, 12, 22, 0), at(2026, 12, 23, 22, 30));
        stage.tap("btnSelectDate");
        auto picker = shownPicker<QKDiarySelectDateViewController>(stage);
        ASSERT_TRUE(picker);
        stage.harness().saveScreenshot(std::string("memo-date-picker-") + name);
        for (int row = 0; row < 2; ++row) {
            auto* cell = picker->tView->cellForRowAtIndexPath({ 0, row });
            ASSERT_TRUE(cell);
            std::string shown;
            // Looks at each label in the row for cut-off text and joins the texts. The search for
            // the full date below then fails if the row has lost it, which whole but empty labels
            // would not reveal.
            for (const auto& child : cell->contentView().subviews()) {
                if (auto* label = dynamic_cast<qk::Label*>(child.get())) {
                    EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*label)) << label->text() << " " << name;
                    shown += label->text() + "|";
                }
            }
            EXPECT_NE(shown.find(row == 0 ? "2026年12月12日" : "2026年12月23日"), std::string::npos) << shown;
        }
    }
}

TEST(MemoDatePicker, AnEndBeforeTheStartIsHandedBackAsTheStart)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    stage.tap("btnSelectDate");
    auto picker = shownPicker<QKDiarySelectDateViewController>(stage);
    turnWheel(*picker, at(2026, 6, 2, 9, 0));
    // From here on the end counts as changed, even though it was set to a day before the start.
    picker->selectRow(1);
    turnWheel(*picker, at(2026, 6, 1, 9, 0));
    // Moving the start later leaves the changed end where it is.
    picker->selectRow(0);
    turnWheel(*picker, at(2026, 6, 2, 10, 0));
    // The picker itself keeps the early end on show. The correction comes with Done, when the
    // editor receives 2 June 10:00 for both start and end.
    EXPECT_EQ(picker->dateEnd, at(2026, 6, 1, 9, 0));
    stage.tap("itemDone");
    EXPECT_EQ(editor->startTmpDate, at(2026, 6, 2, 10, 0));
    EXPECT_EQ(editor->endTmpDate, editor->startTmpDate);

    // Cancel hands nothing back.
    stage.tap("btnSelectDate");
    picker = shownPicker<QKDiarySelectDateViewController>(stage);
    // A date far from the earlier one, so that a value leaking through Cancel would be noticed.
    turnWheel(*picker, at(2027, 1, 1, 8, 0));
    stage.tap("itemCancel");
    EXPECT_EQ(editor->startTmpDate, at(2026, 6, 2, 10, 0));
    EXPECT_EQ(editor->getTapFlag(), 0);
}

// On every screen the list spans the width and the 设为默认 switch stands at the right of its
// row, where the check marks of the rows above end.
TEST(MemoLeadPicker, TheListAndItsSwitchSpanTheScreen)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(int(device));
        EditorStage stage({ .device = device });
        stage.addMemo();
        stage.tap("btnlxing");
        auto picker = shownPicker<QKDiarySetRemindViewController>(stage);
        ASSERT_TRUE(picker);
        // Read after the stage is up, since the stage decides which device's screen is in use.
        const double width = qk::Screen::main().bounds().width();
        EXPECT_EQ(picker->tView->frame().width(), width);
        auto& table = *picker->tView;
        // The switch's row is in the second section and may lie below the edge. A table has cells
        // for visible rows, so it is scrolled into view before the cell is asked for.
        table.scrollToRowAtIndexPath({ 1, 0 }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        stage.harness().advance(0.5);
        auto* row = table.cellForRowAtIndexPath({ 1, 0 });
        ASSERT_TRUE(row);
        // Both rectangles are converted to the window's coordinates, because the switch and its
        // row measure in different views. On a screen 320 wide the switch has to lie between 240
        // and 310.
        const qk::Rect shown = picker->defaultSwitch->convertRectTo(picker->defaultSwitch->bounds(), nullptr);
        EXPECT_GE(shown.minX(), width - 80);
        EXPECT_LE(shown.maxX(), width - 10);
        // The switch lies inside its row, across and down: its lower edge is not cut off by the
        // row's (on the 4-inch screen the screen's) lower edge.
        const qk::Rect cell = row->convertRectTo(row->bounds(), nullptr);
        EXPECT_GE(shown.minX(), cell.minX());
        EXPECT_LE(shown.maxX(), cell.maxX());
        EXPECT_GE(shown.minY(), cell.minY());
        EXPECT_LE(shown.maxY(), cell.maxY());
        stage.harness().saveScreenshot("memo-lead-picker-" + std::to_string(int(width)));
    }
}

TEST(MemoLeadPicker, DoneStoresTheRowAndTheSwitchDecidesWhereTheNextOpeningStarts)
{
    EditorStage stage;
    // The first visit finds no setting file yet, and says nothing about it on the terminal.
    ::testing::internal::CaptureStderr();
    // The result is kept in a variable and asserted after the capture has ended. An assertion
    // failing in between would leave the test with the error stream still captured.
    bool empty = settingFile().empty();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(empty);
    auto editor = stage.addMemo();
    stage.typeInto("textFieldTitle", "lead");

    // Scrolls to the row before selecting it, because the lower rows of the thirteen may be out of
    // view. It returns the picker so that the caller can go on to the switch.
    auto chooseRow = [&](int row) {
        auto picker = shownPicker<QKDiarySetRemindViewController>(stage);
        picker->tView->scrollToRowAtIndexPath({ 0, row }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        picker->didSelectRowAtIndexPath(*picker->tView, { 0, row });
        return picker;
    };

    stage.tap("btnlxing");
    auto picker = shownPicker<QKDiarySetRemindViewController>(stage);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->reminderIndex(), 1); // a new memo's own row
    EXPECT_EQ(picker->tView->numberOfRowsInSection(0), 13);
    chooseRow(8);
    stage.harness().saveScreenshot("memo-lead-picker");
    stage.tap("itemDone");
    EXPECT_EQ(editor->tiQianTiXingFlag, 8);
    // "0" for the switch left off, "8" for the row. The row is stored even when it is not to be
    // the default.
    EXPECT_EQ(settingFile(), (std::vector<std::string> { "0", "8" }));

    // Switch on, Done on row 10: the next opening starts there, whatever the memo holds.
    stage.tap("btnlxing");
    picker = chooseRow(10);
    picker->defaultSwitch->setOn(true);
    // Setting the switch in code and sending its event are separate steps; the event is what tells
    // the picker.
    picker->defaultSwitch->sendActions(qk::ControlEvent::ValueChanged);
    stage.tap("itemDone");
    EXPECT_EQ(settingFile(), (std::vector<std::string> { "1", "10" }));
    // The memo now holds row 3. That the picker still opens on 10 shows that the stored default
    // wins over the memo's own value.
    editor->SetReminderData(3);
    stage.tap("btnlxing");
    picker = shownPicker<QKDiarySetRemindViewController>(stage);
    EXPECT_EQ(picker->reminderIndex(), 10);
    EXPECT_EQ(picker->tView->cellForRowAtIndexPath({ 0, 10 })->accessoryType(), qk::TableViewCellAccessory::Checkmark);
    EXPECT_TRUE(picker->defaultSwitch->isOn());

    // Switch off and Cancel: the file stays.
    picker->defaultSwitch->setOn(false);
    picker->defaultSwitch->sendActions(qk::ControlEvent::ValueChanged);
    stage.tap("itemCancel");
    EXPECT_EQ(settingFile(), (std::vector<std::string> { "1", "10" }));
    EXPECT_EQ(editor->tiQianTiXingFlag, 3);

    // No reminder: the row keeps no time of its own.
    stage.tap("btnlxing");
    // The default is still on, so this opening starts at row 10 again and row 0 has to be chosen
    // explicitly.
    chooseRow(0);
    stage.tap("itemDone");
    stage.tap("btnDone");
    auto row = EditorStage::onlyRow("lead");
    ASSERT_TRUE(row);
    // With no reminder, -1 marks the hours and minutes as unset. Zero would not do, since it is a
    // real time, midnight.
    EXPECT_EQ(row->hour, -1);
    EXPECT_EQ(row->minute, -1);
    EXPECT_EQ(row->rhour, -1);
    EXPECT_EQ(row->rminute, -1);
    EXPECT_EQ(row->remindType, 0);
}

// The choice is written whole or not at all: a disk that fills up as Done writes it leaves the
// choice made before, where writing in place left a file cut short that the next opening set aside.
TEST(MemoLeadPicker, ADiskFullAtDoneKeepsTheChoiceMadeBefore)
{
    EditorStage stage;
    stage.addMemo();
    // An assertion failing in here leaves this lambda but not the test around it.
    auto choose = [&](int row) {
        stage.tap("btnlxing");
        auto picker = shownPicker<QKDiarySetRemindViewController>(stage);
        ASSERT_TRUE(picker);
        picker->tView->scrollToRowAtIndexPath({ 0, row }, qk::TableViewScrollPosition::Middle, qk::Animated::No);
        picker->didSelectRowAtIndexPath(*picker->tView, { 0, row });
    };
    // Puts a complete setting on disk first, so that there is an earlier choice to lose.
    choose(8);
    stage.tap("itemDone");
    ASSERT_EQ(settingFile(), (std::vector<std::string> { "0", "8" }));
    choose(10);
    {
        // The limit of 16 bytes holds inside these braces, around the one tap that writes. The
        // reading below happens after it is lifted.
        qk::testing::FileSizeLimit full(16);
        stage.tap("itemDone");
    }
    EXPECT_EQ(settingFile(), (std::vector<std::string> { "0", "8" }));
    // An unreadable setting file would have been put aside when read. Finding none shows that the
    // old file is still whole, beyond having the right values.
    EXPECT_TRUE(qk::keptAside(QKGlobal::GetDemainDocFilePath(QKDiarySetRemindViewController::kSettingFile)).empty());
}

TEST(MemoLeadPicker, ADayLeadBeforeTheFirstOfMarchReopensOnItsRow)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    stage.typeInto("textFieldTitle", "march");
    stage.tap("btnSelectDate");
    turnWheel(*shownPicker<QKDiarySelectDateViewController>(stage), at(2027, 3, 1, 9, 0));
    stage.tap("itemDone");
    editor->SetReminderData(static_cast<int>(ReminderOffset::Day1));
    stage.tap("btnDone");
    auto row = EditorStage::onlyRow("march");
    ASSERT_TRUE(row);
    // The day before 1 March 2027 is 28 February, as 2027 is no leap year.
    EXPECT_EQ(row->reminder, (qk::CivilDate { 2027, 2, 28 }));

    // On reopening, the row has to be found from the stored dates. The day numbers 1 and 28 are 27
    // apart, so the lead of one day comes out right only if it is worked out across the end of the
    // month.
    EXPECT_EQ(stage.openStored(*row)->tiQianTiXingFlag, 10);
    stage.tap("btnlxing");
    EXPECT_EQ(shownPicker<QKDiarySetRemindViewController>(stage)->reminderIndex(), 10);
}

TEST(MemoRepeatPicker, RulesEveryNAndTheEndOfTheSeries)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    stage.typeInto("textFieldTitle", "repeat");
    stage.tap("btnchongfu");
    auto picker = shownPicker<QKDiaryRemindReplayViewController>(stage);
    ASSERT_TRUE(picker);
    // A once memo has no end of series to choose.
    EXPECT_TRUE(picker->selectEndTimeButton->isHidden());
    // Rule 2 is weekly. A repeating memo can have an end, so the button appears, and until one is
    // chosen the label says that the series never ends.
    picker->selectRule(2);
    EXPECT_FALSE(picker->selectEndTimeButton->isHidden());
    EXPECT_EQ(picker->endTimeLabel->text(), "永不");

    // An end one minute in the past is refused.
    stage.tap("selectEndTimeButton");
    picker->endTimeDatePicker->setDate(at(2026, 5, 20, 9, 59));
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness().advance(1);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->message(), "选择未来时间");
    alerts.back()->dismissWithClickedButtonIndex(0, qk::Animated::No);
    // After a refusal no end is stored and the wheel stays open, so another date can be tried at
    // once.
    EXPECT_FALSE(picker->endTime);
    EXPECT_FALSE(picker->endTimeDatePicker->isHidden());

    // A future end is kept and becomes the memo's end. (The wheel left on screen covers the
    // end-time button; its action opens the toolbar again.)
    picker->selectEndTime();
    picker->endTimeDatePicker->setDate(at(2026, 8, 1, 18, 0));
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness().advance(1);
    EXPECT_EQ(picker->endTimeLabel->text(), "2026年08月01日 18:00");
    stage.harness().saveScreenshot("memo-repeat-picker");
    stage.tap("itemDone");
    EXPECT_EQ(editor->cycle, 2);
    stage.tap("btnDone");
    auto row = EditorStage::onlyRow("repeat");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cycle, MemoCycle::Weekly);
    // The end of the series is kept in lastTimeSet, the field that also holds the end of a memo
    // with a span.
    EXPECT_EQ(row->lastTimeSet, std::int64_t(at(2026, 8, 1, 18, 0).timeIntervalSince1970()));

    // Every 5 days.
    editor = stage.addMemo();
    stage.tap("btnchongfu");
    picker = shownPicker<QKDiaryRemindReplayViewController>(stage);
    // Row 7 is the every-N rule. It opens a wheel with two columns, the number and the unit.
    picker->selectRule(7);
    EXPECT_FALSE(picker->selectdatePickerview->isHidden());
    // Numbers start at 1, so row 4 means 5. Row 0 of the second column is days, which the editor
    // receives as cycle 8 with interval 5.
    picker->selectdatePickerview->selectRow(4, 0);
    picker->selectdatePickerview->selectRow(0, 1);
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness().advance(0.5);
    EXPECT_EQ(picker->tian->text(), "5");
    stage.tap("itemDone");
    EXPECT_EQ(editor->cycle, 8);
    EXPECT_EQ(editor->interval, 5);
    auto stored = qk::Plist::readFile(QKGlobal::GetDemainDocFilePath("personal.plist"));
    // The file keeps the wheel's row, 4, and not the number 5 it stands for.
    EXPECT_EQ(stored.at(0).integer(), 4);

    // A cancelled every-N choice leaves the rule and its checkmark.
    stage.tap("btnchongfu");
    picker = shownPicker<QKDiaryRemindReplayViewController>(stage);
    // Rule 3 is chosen first so that there is a known rule to fall back to. Opening the every-N
    // wheel and cancelling it must leave both the index and the checkmark on 3.
    picker->selectRule(3);
    picker->selectRule(7);
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKApp_Cancel")));
    EXPECT_EQ(picker->categoryIndex, 3);
    EXPECT_EQ(picker->checkedRow(), 3);
}

TEST(MemoRepeatPicker, TheEndOfASeriesStaysWhenTheMemoIsOpenedAgainAndSaved)
{
    EditorStage stage;
    stage.addMemo();
    stage.typeInto("textFieldTitle", "weekly");
    stage.tap("btnchongfu");
    auto picker = shownPicker<QKDiaryRemindReplayViewController>(stage);
    ASSERT_TRUE(picker);
    picker->selectRule(2);
    picker->selectEndTime();
    picker->endTimeDatePicker->setDate(at(2026, 8, 1, 18, 0));
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.harness().advance(1);
    stage.tap("itemDone");
    stage.tap("btnDone");
    // Worked out once and compared after each save, so a drift over several rounds would show.
    const std::int64_t end = std::int64_t(at(2026, 8, 1, 18, 0).timeIntervalSince1970());
    auto row = EditorStage::onlyRow("weekly");
    ASSERT_TRUE(row);
    ASSERT_EQ(row->lastTimeSet, end);

    // Opened again as the memo list opens it: a new title, then the repeat picker left on its
    // rule with Done. Each save keeps the end of the series.
    for (const char* title : { "weekly 2", "weekly 3" }) {
        auto editor = stage.openStored(*row);
        ASSERT_TRUE(editor);
        // The end has to be back in the editor before anything is saved, since the save writes it
        // from there.
        EXPECT_EQ(editor->endTmpDate, at(2026, 8, 1, 18, 0));
        editor->textFieldTitle->setText(title);
        if (std::string(title) == "weekly 3") {
            stage.tap("btnchongfu");
            picker = shownPicker<QKDiaryRemindReplayViewController>(stage);
            ASSERT_TRUE(picker);
            EXPECT_EQ(picker->endTimeLabel->text(), "2026年08月01日 18:00");
            stage.tap("itemDone");
        }
        stage.tap("btnDone");
        row = EditorStage::onlyRow(title);
        ASSERT_TRUE(row) << title;
        EXPECT_EQ(row->cycle, MemoCycle::Weekly);
        EXPECT_EQ(row->lastTimeSet, end) << title;
    }
}
TEST(MemoRepeatPicker, AnEveryThreeWeeksMemoOpensOnItsOwnUnit)
{
    EditorStage stage;
    auto editor = stage.addMemo();
    // Cycle 9 is the every-N rule counted in weeks, where 8 is days. The interval is a value of
    // its own and is set separately.
    editor->SetReplayData(9);
    editor->setInterval(3);
    stage.tap("btnchongfu");
    auto picker = shownPicker<QKDiaryRemindReplayViewController>(stage);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->checkedRow(), 7);
    EXPECT_EQ(picker->tian->text(), "3");
    EXPECT_EQ(picker->zhou->text(), QKGlobal::GetCaptionByKey("QKDIARY_Z"));
    picker->selectRule(7);
    // The wheel has to open on what the memo holds: row 2 for the number 3, row 1 for weeks. OK
    // without turning anything must then give back 9 and 3, not the first row of each column.
    EXPECT_EQ(picker->selectdatePickerview->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->selectdatePickerview->selectedRowInComponent(1), 1);
    ASSERT_TRUE(stage.harness().tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    stage.tap("itemDone");
    EXPECT_EQ(editor->cycle, 9);
    EXPECT_EQ(editor->interval, 3);
}

// The settings page as the picker sees it.
class SettingsStandIn : public qk::ViewController, public SettingsPageTable {
public:
    // Being asked for the table is taken as the sign of a reload, so the calls are counted. There
    // is no table to hand out, hence the null.
    qk::TableView* tView() override
    {
        ++reloads;
        return nullptr;
    }
    int reloads = 0;
};

TEST(MemoDatePicker, TheFestivalNoticeTimeIsReadAndStoredAsTheNoticesReadIt)
{
    EditorStage stage;
    auto settings = std::make_shared<SettingsStandIn>();
    stage.stage.rootView().addSubview(settings->view());
    auto open = [&] {
        QKDiarySelectDateViewControllerArguments arguments;
        // With this flag the date picker opens in its notice-time mode, with four columns instead
        // of a calendar date.
        arguments.settingsFlag = 2;
        auto page = std::dynamic_pointer_cast<QKDiarySelectDateViewController>(
            PageRegistry::make("QKDiarySelectDateViewController", *settings, arguments));
        settings->view()->addSubview(page->view());
        stage.harness().advance(0.5);
        return page;
    };

    auto picker = open();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mode(), QKDiarySelectDateViewController::Mode::NoticeTime);
    // Nothing has been chosen yet, so this is the default. The columns are the day, the half of
    // the day, the hour and the minute. Hours start at 1, so row 8 is 9 o'clock; minutes start at
    // 0, so row 2 is 02.
    EXPECT_EQ(picker->columnRows(), (std::array<int, 4> { 0, 0, 8, 2 }));
    EXPECT_EQ(picker->rowTexts(0)[0], "当天 上午 9:02");
    stage.harness().saveScreenshot("memo-notice-time-picker");
    stage.tap("itemDone");
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("QKSETTINGS_JRTXTIME").string(), "当天 上午 9:02");
    // The settings page shows the time in its list, so Done has to make it reload, and one reload
    // is enough.
    EXPECT_EQ(settings->reloads, 1);

    picker = open();
    // Row 11 is the hour 12 and the second half of the day is chosen: a quarter past noon. Twelve
    // is the hour at which adding 12 for the afternoon would go wrong.
    turnColumns(*picker, { 0, 1, 11, 15 });
    EXPECT_EQ(picker->rowTexts(0)[0], "当天 下午 12:15");
    stage.tap("itemDone");
    EXPECT_EQ(QKGlobal::GetQKSettingsValue("QKSETTINGS_JRTXTIME").string(), "当天 下午 12:15");
    // Read from the file as well, so that a value held merely in memory would not pass.
    auto file = qk::Plist::readFile(QKGlobal::GetDemainDocFilePath("QKSettings.plist"));
    EXPECT_EQ(file.get("QKSETTINGS_JRTXTIME").string(), "当天 下午 12:15");

    // The notices then fire at a quarter past noon.
    QKGlobal::setbackGroundReminder();
    int notices = 0;
    for (const auto& notice : qk::LocalNotifications::shared().scheduled()) {
        // Other kinds of notice may be scheduled at the same time; the festival ones are told
        // apart by this key in their user info.
        if (!notice.userInfo.contains("jieriNotifition"))
            continue;
        ++notices;
        EXPECT_EQ(QKGlobal::getHour(*notice.fireDate), 12);
        EXPECT_EQ(QKGlobal::getMinute(*notice.fireDate), 15);
    }
    // Without this, the checks in the loop would also pass if no festival notice had been
    // scheduled.
    EXPECT_GT(notices, 0);
    // The schedule is shared by the whole process, so it is emptied for the tests that follow.
    qk::LocalNotifications::shared().cancelAll();
}

// A birthday editor as the picker sees it.
class BirthdayEditorStandIn : public qk::ViewController, public DiarySelectDateClient {
public:
    // This answer puts the picker into its reminder-time mode, as the mode check in the test below
    // confirms.
    int shengri() const override { return 2; }
    void setGetBackContent(std::optional<std::string> text) override { content = text; }
    void setTiXingTmpDate(qk::Date) override { }
    void SetTime(qk::Date s, qk::Date e) override
    {
        start = s;
        end = e;
    }
    // Stays without a value until the picker hands a text back, so an empty text can be told from
    // none at all.
    std::optional<std::string> content;
    qk::Date start, end;
};

TEST(MemoDatePicker, AReminderTimeAtHalfPastNoonStaysAfterNoonWhenAWheelMoves)
{
    EditorStage stage;
    auto birthday = std::make_shared<BirthdayEditorStandIn>();
    stage.stage.rootView().addSubview(birthday->view());
    QKDiarySelectDateViewControllerArguments arguments;
    // Half past twelve is the delicate time: on a twelve-hour wheel it is 12 in the afternoon, and
    // the hour of day must stay 12.
    arguments.dateStart = at(2026, 7, 8, 12, 30);
    arguments.dateEnd = arguments.dateStart;
    auto picker = std::dynamic_pointer_cast<QKDiarySelectDateViewController>(
        PageRegistry::make("QKDiarySelectDateViewController", *birthday, arguments));
    birthday->view()->addSubview(picker->view());
    stage.harness().advance(0.5);
    EXPECT_EQ(picker->mode(), QKDiarySelectDateViewController::Mode::ReminderTime);
    // The lead opens on one day ahead; the time on the start's, as its time text writes it.
    EXPECT_EQ(picker->columnRows(), (std::array<int, 4> { 1, 1, 11, 30 }));
    EXPECT_EQ(picker->rowTexts(0)[0], "提前一天 下午12:30");
    // Moves the minute alone. The date is put together again from the columns, and the hour must
    // not turn into 0 or 24 on the way.
    turnColumns(*picker, { 1, 1, 11, 31 });
    EXPECT_EQ(picker->dateStart, at(2026, 7, 8, 12, 31));
    stage.tap("itemDone");
    // The text handed back has a space between the half of the day and the time, which the text on
    // the picker's row does not have. It is the form that NoticeTime writes and reads.
    EXPECT_EQ(birthday->content, "提前一天 下午 12:31");
    EXPECT_EQ(birthday->start, at(2026, 7, 8, 12, 31));

    // Just after midnight is 上午 12.
    EXPECT_EQ(NoticeTime::hourOfDay(false, 12), 0);
    EXPECT_EQ(NoticeTime::hourOfDay(true, 12), 12);
    EXPECT_EQ(NoticeTime::hourOfDay(true, 1), 13);
    // The parts are the days ahead, the half of the day, the hour as written and the minute. The
    // hour stays 12 here; turning it into an hour of the day is left to hourOfDay. The next line
    // goes the opposite way and returns the same text.
    EXPECT_EQ(NoticeTime::parse("提前两天 下午 12:30"), (NoticeTime::Choice { 2, 1, 12, 30 }));
    EXPECT_EQ(NoticeTime::text({ 2, 1, 12, 30 }), "提前两天 下午 12:30");
    // A bare time without the day and the half of the day is rejected instead of being filled in
    // with defaults.
    EXPECT_FALSE(NoticeTime::parse("9:02"));
}

} // namespace
