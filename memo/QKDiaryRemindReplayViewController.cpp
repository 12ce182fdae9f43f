/*
 * Shows a panel for choosing how a memo repeats: a table of rules, an "every N days or weeks"
 * picker and an optional end date. It works on its own copies of the values given to make and
 * hands rule, end and interval back to the editor when Done is pressed. The two pickers share one
 * toolbar, and pickFlag tells its buttons which picker they answer: 0 for every N, 1 for the end
 * date. categoryIndex holds the rule in force, while m_checkedRow is the row marked on screen; the
 * two may differ while the every-N picker is open.
 */
#include "memo/QKDiaryRemindReplayViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalFiles.h"
#include "memo/MemoPickerFrame.h"
#include "memo/QKDiaryEditViewRurEdur.h"
#include "pages/ViewKit.h"
#include "pages/arguments/QKDiaryRemindReplayViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <cstdio>

namespace {

// The position is the table row, and for the rows before kEveryNRow it is also the categoryIndex
// that selectRule stores. Reordering these keys would therefore change the meaning of the rules
// handed to the editor.
constexpr const char* kRuleKeys[] = { "QKDIARY_NONE", "QKDIARY_MT", "QKDIARY_MZ", "QKDIARY_MY", "QKDIARY_MN",
    "QKDIARY_NLMY", "QKDIARY_NLMN", "QKDIARY_MG" };
constexpr const char* kNever = "永不";
constexpr double kTableY = 92;
constexpr double kRowHeight = 40;

// Months, days, hours and minutes are padded to two digits, so 5 March 2024 at 7:09 reads
// 2024年03月05日 07:09.
std::string endText(qk::Date date)
{
    auto f = qk::components(date);
    char text[64];
    std::snprintf(text, sizeof text, "%04d年%02d月%02d日 %02d:%02d", f.year, f.month, f.day, f.hour, f.minute);
    return text;
}

} // namespace

QKDiaryRemindReplayViewController::~QKDiaryRemindReplayViewController()
{
    // The table and the picker are given this object as a plain pointer and are shared, so they
    // can outlive it; both are detached here. They are null when viewDidLoad never ran.
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
    if (selectdatePickerview) {
        selectdatePickerview->setDataSource(nullptr);
        selectdatePickerview->setDelegate(nullptr);
    }
}

std::shared_ptr<QKDiaryRemindReplayViewController> QKDiaryRemindReplayViewController::initWithDate(qk::Date date)
{
    auto picker = std::make_shared<QKDiaryRemindReplayViewController>();
    picker->dateNow = date;
    return picker;
}

std::shared_ptr<QKDiaryRemindReplayViewController> QKDiaryRemindReplayViewController::make(
    qk::ViewController& opener, const QKDiaryRemindReplayViewControllerArguments& arguments)
{
    auto picker = initWithDate(arguments.dateNow);
    // With an opener of another type no editor is set, and Done then closes the panel without
    // handing anything over.
    if (auto* editor = dynamic_cast<QKDiaryEditViewRurEdur*>(&opener))
        picker->setDiaryEditController(std::static_pointer_cast<QKDiaryEditViewRurEdur>(editor->shared_from_this()));
    picker->setEndTime(arguments.endTime);
    picker->setCategoryIndex(arguments.categoryIndex);
    picker->setYear(arguments.year);
    picker->setYear1(arguments.year1);
    picker->setTimeIntervalkey(arguments.timeIntervalkey);
    return picker;
}

// Building the views.

void QKDiaryRemindReplayViewController::loadView()
{
    auto chrome = MemoPickerFrame::build(
        "QKDiaryRemindReplayViewController", qk::Owner(weak_from_this()), [this] { buttonPressedBack(); },
        [this] { buttonPressedDone(); });
    labelHint = chrome.hint;
    setView(chrome.root);
}

void QKDiaryRemindReplayViewController::viewDidLoad()
{
    auto bounds = qk::Screen::main().bounds();
    double width = bounds.width();
    qk::Owner owner(weak_from_this());
    // Must be set before showEndControls runs below, which keeps the end controls hidden while
    // this is false.
    chongfuShow = true;
    auto& root = *view();
    const qk::Color ink = qk::Color::rgb255(51, 51, 51);
    labelDate
        = ViewKit::label(root, "labelDate", { 10, 62, width - 20, 26 }, qk::Font::systemFont(15), qk::Color::white());

    // Exactly eight rows high, one for each rule key, because scrolling is off and a further row
    // could not be reached.
    tView = std::make_shared<qk::TableView>(qk::Rect { 10, kTableY, width - 20, 8 * kRowHeight });
    tView->setName("tView");
    tView->setScrollEnabled(false);
    tView->setBackgroundColor(qk::Color::clear());
    tView->setDataSource(this);
    tView->setDelegate(this);
    root.addSubview(tView);
    // The number and its unit are labels of the root view laid over the every-N row, not parts of
    // its cell. Reloading the table leaves them alone, so showNLabels has to hide and show them.
    double everyNY = kTableY + kEveryNRow * kRowHeight;
    tian = ViewKit::label(root, "tian", { width - 110, everyNY, 50, kRowHeight },
        { qk::Font::systemFont(16), ink, qk::TextAlignment::Right });
    zhou = ViewKit::label(root, "zhou", { width - 56, everyNY, 40, kRowHeight }, qk::Font::systemFont(16), ink);

    // Eight points below the table: 92 + 8 * 40 + 8 = 420.
    double endY = kTableY + 8 * kRowHeight + 8;
    chongfuTitle
        = ViewKit::label(root, "chongfuTitle", { 14, endY, 100, 32 }, qk::Font::systemFont(16), qk::Color::white());
    chongfuTitle->setText("结束重复");
    endTimeLabel = ViewKit::label(root, "endTimeLabel", { width - 210, endY, 196, 32 },
        { qk::Font::systemFont(15), qk::Color::white(), qk::TextAlignment::Right });
    // Has the same frame as endTimeLabel and is added after it, so a tap on the date text reaches
    // the button.
    selectEndTimeButton = ViewKit::button(
        root, "selectEndTimeButton", { width - 210, endY, 196, 32 }, owner, [this] { selectEndTime(); });

    bool small = bounds.height() <= 480;
    selectdateToolbar = std::make_shared<qk::Toolbar>(qk::Rect { 0, small ? 280.0 : bounds.height() - 200, width, 44 });
    selectdateToolbar->setName("selectdateToolbar");
    selectdateToolbar->setItems({
        std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"), qk::BarButtonItemStyle::Bordered,
            [this](qk::BarButtonItem&) { toolbarItemCancelPressed(); }),
        std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace),
        std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"), qk::BarButtonItemStyle::Done,
            [this](qk::BarButtonItem&) { toolbarItemDonePressed(); }),
    });
    selectdateToolbar->setHidden(true);
    selectdatePickerview
        = std::make_shared<qk::PickerView>(qk::Rect { 0, small ? 320.0 : bounds.height() - 160, width, 160 });
    selectdatePickerview->setName("selectdatePickerview");
    selectdatePickerview->setBackgroundColor(qk::Color::white());
    selectdatePickerview->setDataSource(this);
    selectdatePickerview->setDelegate(this);
    selectdatePickerview->setHidden(true);
    endTimeDatePicker = std::make_shared<qk::DatePicker>(qk::Rect { 0, bounds.height() - 216, width, 216 });
    endTimeDatePicker->setName("endTimeDatePicker");
    endTimeDatePicker->setDatePickerMode(qk::DatePickerMode::DateAndTime);
    endTimeDatePicker->setMinuteInterval(1);
    endTimeDatePicker->setBackgroundColor(qk::Color::white());
    endTimeDatePicker->setHidden(true);
    view()->addSubview(selectdatePickerview);
    view()->addSubview(endTimeDatePicker);
    // Added last so that it lies over the pickers: it is 44 high but starts 40 above the rule
    // picker, which it overlaps by 4 points.
    view()->addSubview(selectdateToolbar);

    // year counts from zero, so 2 reads as 3. The value -1 stands for no every-N rule, and its
    // text is hidden by showNLabels below.
    tian->setText(std::to_string(year + 1));
    zhou->setText(QKGlobal::GetCaptionByKey(categoryIndex == 9 ? "QKDIARY_Z" : "QKAPP_T"));
    int y = QKGlobal::getYear(dateNow);
    int m = QKGlobal::getMonth(dateNow);
    int d = QKGlobal::getDay(dateNow);
    labelDate->setText(QKGlobal::GetCaptionByKey("QKAPP_GL") + " " + QKGlobal::FormatGLDateTextEx(y, m, d) + " "
        + QKGlobal::FormatWeekText(QKGlobal::getWeekday(y, m, d)));
    showNLabels(year != -1);
    labelHint->setText(QKGlobal::GetCaptionByKey("QKDIARY_ADDCONGFU"));
    m_checkedRow = rowOfRule(categoryIndex);
    // Rule 0 does not repeat, so it has no end to choose.
    showEndControls(categoryIndex != 0);
    endTimeLabel->setText(endTime ? endText(*endTime) : kNever);
}

void QKDiaryRemindReplayViewController::showEndControls(bool shown)
{
    for (const std::shared_ptr<qk::View>& item :
        std::initializer_list<std::shared_ptr<qk::View>> { chongfuTitle, endTimeLabel, selectEndTimeButton })
        item->setHidden(!shown || !chongfuShow);
}

void QKDiaryRemindReplayViewController::showNLabels(bool shown)
{
    tian->setHidden(!shown);
    zhou->setHidden(!shown);
}

// Resets the value and its text together, so that the label never shows an end that Done would not
// hand over.
void QKDiaryRemindReplayViewController::clearEnd()
{
    endTime.reset();
    endTimeLabel->setText(kNever);
}

void QKDiaryRemindReplayViewController::closePickers()
{
    selectdateToolbar->setHidden(true);
    selectdatePickerview->setHidden(true);
    endTimeDatePicker->setHidden(true);
}

// The rows.

std::shared_ptr<qk::TableViewCell> QKDiaryRemindReplayViewController::cellForRowAtIndexPath(
    qk::TableView&, qk::IndexPath indexPath)
{
    auto cell = std::make_shared<qk::TableViewCell>();
    cell->setName("ruleRow");
    cell->setBackgroundColor(qk::Color::white().withAlpha(0.85));
    cell->textLabel()->setText(QKGlobal::GetCaptionByKey(kRuleKeys[std::clamp(indexPath.row, 0, 7)]));
    // Follows m_checkedRow and not categoryIndex, so the every-N row is marked as soon as it is
    // tapped, before the picker is confirmed.
    if (indexPath.row == m_checkedRow)
        cell->setAccessoryType(qk::TableViewCellAccessory::Checkmark);
    return cell;
}

void QKDiaryRemindReplayViewController::selectRule(int row)
{
    // Has to come before ShowDatePickerView, which does nothing while the toolbar is visible.
    closePickers();
    // An end date belongs to the rule it was chosen for; tapping a rule, even the current one,
    // drops it.
    clearEnd();
    if (row < kEveryNRow) {
        categoryIndex = row;
    } else {
        // categoryIndex stays as it was until the toolbar's OK, which lets Cancel return to it.
        // With rule 2 in force, tapping this row moves the checkmark, and Cancel moves it back to
        // the row of rule 2.
        pickFlag = 0;
        ShowDatePickerView();
    }
    m_checkedRow = row;
    tView->reloadData();
    showNLabels(false);
    showEndControls(row != 0);
}

// The every-N picker.

qk::Text QKDiaryRemindReplayViewController::titleForRow(qk::PickerView&, int row, int component)
{
    if (component == 0)
        return std::to_string(row + 1);
    return row == 0 ? "天" : "周";
}

void QKDiaryRemindReplayViewController::ShowDatePickerView()
{
    if (!selectdateToolbar->isHidden())
        return;
    // Placed anew each time, since selectEndTime moves the shared toolbar above the date picker.
    selectdateToolbar->setFrame({ 0, selectdatePickerview->frame().y() - 40, view()->bounds().width(), 44 });
    selectdateToolbar->setHidden(false);
    selectdatePickerview->setHidden(false);
    // A memo without an every-N rule starts the number column on 1.
    selectdatePickerview->selectRow(std::clamp(year, 0, 99), 0);
    // Column 1 holds the unit, 0 for days and 1 for weeks.
    selectdatePickerview->selectRow(std::clamp(year1, 0, 1), 1);
}

void QKDiaryRemindReplayViewController::selectEndTime()
{
    selectdatePickerview->setHidden(true);
    selectdateToolbar->setFrame({ 0, endTimeDatePicker->frame().y() - 44, view()->bounds().width(), 44 });
    selectdateToolbar->setHidden(false);
    // Makes the toolbar's OK read the date picker instead of the number and unit columns.
    pickFlag = 1;
    // Starts on the end chosen before, or on the present moment when there is none.
    endTimeDatePicker->setDate(endTime.value_or(qk::Date(qk::now())));
    endTimeDatePicker->setHidden(false);
}

void QKDiaryRemindReplayViewController::toolbarItemDonePressed()
{
    auto editor = m_editor.lock();
    if (pickFlag == 1) {
        selectdateToolbar->setHidden(true);
        auto chosen = endTimeDatePicker->date();
        // An end equal to the present moment is refused like a past one, and endTime keeps its
        // earlier value.
        if (chosen <= qk::Date(qk::now())) {
            auto alert = std::make_shared<qk::AlertView>("!", "选择未来时间", nullptr, "ok");
            alert->show();
            return;
        }
        endTime = chosen;
        endTimeLabel->setText(endText(chosen));
        endTimeDatePicker->setHidden(true);
        return;
    }
    closePickers();
    showNLabels(true);
    // The row is stored, not the number shown: choosing 3 gives row 2, so year is 2 and the label
    // adds one again.
    year = selectdatePickerview->selectedRowInComponent(0);
    tian->setText(std::to_string(year + 1));
    // The number and the unit reach the editor right here, whereas the rule, the end and the
    // interval wait for buttonPressedDone.
    if (editor)
        editor->setCategoryValue(year);
    year1 = selectdatePickerview->selectedRowInComponent(1);
    // The every-N row stands for two rules, 8 counting days and 9 counting weeks.
    categoryIndex = year1 == 1 ? 9 : 8;
    zhou->setText(QKGlobal::GetCaptionByKey(year1 == 1 ? "QKDIARY_Z" : "QKAPP_T"));
    if (editor)
        editor->setZhou(year1);
    // The file holds an array with one element, the zero-based row, so a choice of 3 is written as
    // 2.
    auto stored = qk::Plist::array();
    stored.append(qk::Plist(year));
    stored.writeFile(QKGlobal::GetDemainDocFilePath(kEveryNFile), qk::Plist::Atomically::Yes);
    m_checkedRow = kEveryNRow;
    tView->reloadData();
}

void QKDiaryRemindReplayViewController::toolbarItemCancelPressed()
{
    closePickers();
    // Runs for both pickers, so cancelling the end date picker leaves the memo without an end,
    // even if one was set before.
    clearEnd();
    if (pickFlag == 0) {
        // The rule did not change: the checkmark goes back to it.
        m_checkedRow = rowOfRule(categoryIndex);
        tView->reloadData();
        // selectRule hid the number and unit when the picker opened; they return only if an
        // every-N rule is still in force.
        showNLabels(categoryIndex == 8 || categoryIndex == 9);
        showEndControls(categoryIndex != 0);
    }
}

// Done and Cancel.

void QKDiaryRemindReplayViewController::buttonPressedDone()
{
    if (auto editor = m_editor.lock()) {
        editor->SetReplayData(categoryIndex);
        editor->setEndTimeDate(endTime);
        // The interval is the real count, not the row: year 2 under rule 9 gives 3, that is every
        // three weeks. Other rules send 0, even if year still holds an earlier choice.
        editor->setInterval(categoryIndex == 8 || categoryIndex == 9 ? year + 1 : 0);
    }
    buttonPressedBack();
}

// Also the last step of Done. By itself it hands over no rule, end or interval and just resets the
// editor's keyboard and tap flag.
void QKDiaryRemindReplayViewController::buttonPressedBack()
{
    if (auto editor = m_editor.lock()) {
        editor->HideKeyBoard();
        editor->setTapFlag(0);
    }
    // The closure holds a strong reference, so the controller and its table still exist when it
    // runs, even if the other owners have let go by then.
    auto self = std::static_pointer_cast<QKDiaryRemindReplayViewController>(shared_from_this());
    MemoPickerFrame::close(view(), [self] {
        self->tView->setDataSource(nullptr);
        self->tView->setDelegate(nullptr);
        self->tView->removeFromSuperview();
    });
}
