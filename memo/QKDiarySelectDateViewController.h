#pragma once

#include "memo/NoticeTime.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct QKDiarySelectDateViewControllerArguments;

namespace qk {
class DatePicker;
class Label;
} // namespace qk

// The date-time picker shown over its opener. Start and end mode: a start row and an end row
// over a date-and-time wheel; the end follows the start until it is changed once. Reminder-time
// mode (birthdays, anniversaries, own festivals): one row of lead and time over four columns.
// Festival-notice time mode: the same four columns, stored as the settings' notice time.
class QKDiarySelectDateViewController : public qk::ViewController,
                                        public qk::TableViewDataSource,
                                        public qk::TableViewDelegate,
                                        public qk::PickerViewDataSource,
                                        public qk::PickerViewDelegate {
public:
    enum class Mode { StartEnd, ReminderTime, NoticeTime };

    // Start and end at the next full hour.
    QKDiarySelectDateViewController();
    ~QKDiarySelectDateViewController() override;
    static std::shared_ptr<QKDiarySelectDateViewController> initWithDate(qk::Date start, qk::Date end);
    static std::shared_ptr<QKDiarySelectDateViewController> make(
        qk::ViewController& opener, const QKDiarySelectDateViewControllerArguments& arguments);

    void setSettingsFlag(int flag) { settingsFlag = flag; }
    // Not owned: an editor answering DiarySelectDateClient, or the settings page.
    void setClient(std::weak_ptr<qk::ViewController> client) { m_client = std::move(client); }
    void setQksettingsViewController(std::weak_ptr<qk::ViewController> page) { m_settings = std::move(page); }
    Mode mode() const { return m_mode; }

    // Actions.
    void PressDone();
    void PressBack();
    void DatePickerValueChanged();
    void selectRow(int row);

    // What each row shows: caption, date, weekday and time in start and end mode; the one text of
    // the other modes in its first place.
    std::array<std::string, 4> rowTexts(int row) const;
    // The four columns' rows: lead, half-day, hour − 1, minute.
    std::array<int, 4> columnRows() const;
    void selectColumns(const std::array<int, 4>& rows);

    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    qk::Text titleForHeaderInSection(qk::TableView&, int) override { return " "; }
    double heightForHeaderInSection(qk::TableView&, int) override { return 50; }
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 44; }
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override { selectRow(indexPath.row); }
    int numberOfComponentsInPickerView(qk::PickerView&) override { return 4; }
    int numberOfRowsInComponent(qk::PickerView&, int component) override;
    double widthForComponent(qk::PickerView&, int component) override;
    qk::Text titleForRow(qk::PickerView&, int row, int component) override;
    void didSelectRow(qk::PickerView&, int row, int component) override;

    // State.
    qk::Date dateStart;
    qk::Date dateEnd;
    int settingsFlag = 0;
    std::vector<std::string> mData = std::vector<std::string>(8);
    int nSelectRowIndex = 0;
    bool bStartEndSame = false;
    std::string timeStringContent;
    std::string turnbackContent;
    int first = 0;

    std::shared_ptr<qk::TableView> tView;
    std::shared_ptr<qk::DatePicker> datePickerruredur;
    std::shared_ptr<qk::PickerView> tiQianPickerView;
    std::shared_ptr<qk::Label> labelHint;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void SetStartDateText(qk::Date date);
    void SetEndDateText(qk::Date date);
    void pickerviewCreate();
    NoticeTime::Choice columns() const;
    // The one row's text of the reminder-time and notice-time modes.
    std::string oneRowText();
    void reload();

    Mode m_mode = Mode::StartEnd;
    bool m_columnsTouched = false;
    std::weak_ptr<qk::ViewController> m_client;
    std::weak_ptr<qk::ViewController> m_settings;
};
