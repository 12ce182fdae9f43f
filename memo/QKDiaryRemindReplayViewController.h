/*
 * Offers the repeat rules as an eight-row table, with a two-column wheel for the every-N row and a
 * date wheel for the end. One object is data source and delegate of both the table and the
 * two-column wheel, and a tapped row goes straight to selectRule. The rule and the checked row are
 * separate numbers, tied together by rowOfRule, because two rules share the last row. The editor
 * is held weakly, so this picker does not keep it alive.
 */
#pragma once

#include "platform/foundation/Dates.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct QKDiaryRemindReplayViewControllerArguments;
class QKDiaryEditViewRurEdur;

namespace qk {
class Button;
class DatePicker;
class Label;
class Toolbar;
} // namespace qk

// How a memo repeats: once, daily, weekly, monthly, yearly, lunar monthly, lunar yearly, or every
// N days or weeks (a number and unit picker), and until when (a future date and time, or never).
class QKDiaryRemindReplayViewController : public qk::ViewController,
                                          public qk::TableViewDataSource,
                                          public qk::TableViewDelegate,
                                          public qk::PickerViewDataSource,
                                          public qk::PickerViewDelegate {
public:
    static constexpr const char* kEveryNFile = "personal.plist";
    // Counted from 0, this is the last of the 8 rows that numberOfRowsInSection reports, so adding
    // or moving a row means checking both numbers and rowOfRule.
    static constexpr int kEveryNRow = 7;

    QKDiaryRemindReplayViewController() = default;
    ~QKDiaryRemindReplayViewController() override;
    static std::shared_ptr<QKDiaryRemindReplayViewController> initWithDate(qk::Date date);
    static std::shared_ptr<QKDiaryRemindReplayViewController> make(
        qk::ViewController& opener, const QKDiaryRemindReplayViewControllerArguments& arguments);

    void setDiaryEditController(std::weak_ptr<QKDiaryEditViewRurEdur> editor) { m_editor = std::move(editor); }
    // Takes a rule, not a row: 9 is a rule although the last row is 7. The checkmark's row is a
    // field of its own and does not move here.
    void setCategoryIndex(int rule) { categoryIndex = rule; }
    void setYear(int value) { year = value; }
    void setYear1(int value) { year1 = value; }
    void setEndTime(std::optional<qk::Date> end) { endTime = end; }
    void setTimeIntervalkey(std::int64_t key) { timeIntervalkey = key; }

    // Actions.
    void buttonPressedDone();
    void buttonPressedBack();
    void selectEndTime();
    void ShowDatePickerView();
    void toolbarItemDonePressed();
    void toolbarItemCancelPressed();
    void selectRule(int row);

    // The row the checkmark is on.
    int checkedRow() const { return m_checkedRow; }

    int numberOfRowsInSection(qk::TableView&, int) override { return 8; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 40; }
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override { selectRule(indexPath.row); }
    int numberOfComponentsInPickerView(qk::PickerView&) override { return 2; }
    int numberOfRowsInComponent(qk::PickerView&, int component) override { return component == 0 ? 100 : 2; }
    // The columns take 129 + 180 = 309 points together, which fits a 320-point screen.
    double widthForComponent(qk::PickerView&, int component) override { return component == 0 ? 129 : 180; }
    qk::Text titleForRow(qk::PickerView&, int row, int component) override;

    // State.
    qk::Date dateNow;
    int categoryIndex = 0;
    int year = -1;
    int year1 = 0;
    // Empty when the repeat has no end, so test it before reading the date.
    std::optional<qk::Date> endTime;
    std::int64_t timeIntervalkey = 0;
    int pickFlag = 0;
    bool chongfuShow = false;

    std::shared_ptr<qk::Label> labelDate, tian, zhou, chongfuTitle, endTimeLabel, labelHint;
    std::shared_ptr<qk::Button> selectEndTimeButton;
    std::shared_ptr<qk::DatePicker> endTimeDatePicker;
    std::shared_ptr<qk::PickerView> selectdatePickerview;
    std::shared_ptr<qk::Toolbar> selectdateToolbar;
    std::shared_ptr<qk::TableView> tView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Rules 8 and 9 both land on row 7, and every other value passes through unchanged: rule 3
    // gives row 3. Nothing is clamped, so the result is a table row only for rules 0 to 9.
    static int rowOfRule(int rule) { return rule == 8 || rule == 9 ? kEveryNRow : rule; }
    void showEndControls(bool shown);
    void clearEnd();
    void closePickers();
    void showNLabels(bool shown);

    int m_checkedRow = 0;
    std::weak_ptr<QKDiaryEditViewRurEdur> m_editor;
};
