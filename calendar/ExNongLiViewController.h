#pragma once

#include "platform/foundation/Dates.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class IDJChineseCalendar;
class IDNLDelegate;

// A lunar date chooser that other pages embed: three wheels (lunar year, month with its leap
// month, day) over a picker lunar model, reporting every change to its delegate. Whatever the
// wheels turn through, the model only ever holds a date that exists.
class ExNongLiViewController : public qk::ViewController,
                               public qk::PickerViewDataSource,
                               public qk::PickerViewDelegate {
public:
    enum Component { Year = 0, Month = 1, Day = 2 };

    ExNongLiViewController() = default;
    ~ExNongLiViewController() override;
    // 0: the years 1901 to 2049; 1: a mother's birth years, 44 to 17 years back from now.
    static std::shared_ptr<ExNongLiViewController> initWithFlag(int flag);
    // The day whose lunar date the wheels open on, set before the view loads; none: today.
    void setOpenDate(std::optional<qk::Date> date) { m_openDate = date; }

    const std::shared_ptr<IDJChineseCalendar>& chineseCalender() const { return m_chineseCalender; }
    const std::shared_ptr<qk::PickerView>& chineseDatePicker() const { return m_chineseDatePicker; }
    const std::vector<std::string>& yearsMutArray() const { return m_yearsMutArray; }
    const std::vector<std::string>& monthsMutArray() const { return m_monthsMutArray; }
    const std::vector<std::string>& daysMutArray() const { return m_daysMutArray; }
    // Not owned; the delegate clears itself before it goes.
    IDNLDelegate* delegate() const { return m_delegate; }
    void setDelegate(IDNLDelegate* delegate) { m_delegate = delegate; }
    int yearFlag() const { return m_yearFlag; }
    int nowYear() const { return m_nowYear; }

    // The system asks for memory back: the wheels, the model and the lists go.
    void didReceiveMemoryWarning();

    // The wheels' data source and delegate.
    int numberOfComponentsInPickerView(qk::PickerView&) override { return 3; }
    int numberOfRowsInComponent(qk::PickerView&, int component) override;
    qk::Text titleForRow(qk::PickerView&, int row, int component) override;
    void didSelectRow(qk::PickerView&, int row, int component) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The month and day lists follow the model's year and month; a month or day the new lists
    // lack is replaced by the nearest one they hold, and the wheels turn to the model's date.
    void reloadMonths();
    void reloadDays();
    void selectRowOf(const std::vector<std::string>& list, const std::string& value, Component component);
    void notify();

    int m_yearFlag = 0;
    int m_nowYear = 0;
    std::shared_ptr<IDJChineseCalendar> m_chineseCalender;
    std::shared_ptr<qk::PickerView> m_chineseDatePicker;
    std::vector<std::string> m_yearsMutArray;
    std::vector<std::string> m_monthsMutArray;
    std::vector<std::string> m_daysMutArray;
    IDNLDelegate* m_delegate = nullptr;
    std::optional<qk::Date> m_openDate;
};
