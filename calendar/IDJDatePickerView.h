#pragma once

#include "calendar/IDJPickerView.h"

#include <memory>
#include <string>
#include <vector>

class IDJCalendar;

// Hears every change of an IDJDatePickerView: the argument is the picker's model, changed in
// place (an IDJChineseCalendar for a lunar picker).
class IDJDatePickerViewDelegate {
public:
    virtual ~IDJDatePickerViewDelegate() = default;
    virtual void notifyNewCalendar(IDJCalendar& calendar) = 0;
};

// A date picker on the image-drawn wheel: endless year, month and day columns over the Gregorian
// (type 1) or the lunar (type 2) picker model, 1931 to 2049.
class IDJDatePickerView : public qk::View, private IDJPickerViewDelegate {
public:
    enum Type { Gregorian = 1, Lunar = 2 };

    IDJDatePickerView(const qk::Rect& frame, int type);
    static std::shared_ptr<IDJDatePickerView> initWithFrame(const qk::Rect& frame, int type);

    int type() const { return m_type; }
    const std::vector<std::string>& years() const { return m_years; }
    const std::vector<std::string>& months() const { return m_months; }
    const std::vector<std::string>& days() const { return m_days; }
    const std::shared_ptr<IDJCalendar>& cal() const { return m_cal; }
    const std::shared_ptr<IDJPickerView>& picker() const { return m_picker; }
    // Not owned.
    IDJDatePickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(IDJDatePickerViewDelegate* delegate) { m_delegate = delegate; }

    // The text a column shows for an item.
    std::string textForCell(unsigned cell, unsigned scroll) const;

    std::string className() const override { return "IDJDatePickerView"; }

private:
    enum Column { Year = 0, Month = 1, Day = 2 };

    void _setYears();
    void _setMonthsInYear(unsigned year);
    void _setDaysInMonth(const std::string& month, unsigned year);
    // After a year change: the model's month if the new year has it, else its first month.
    void changeMonths();
    // After a month change: the model's day if the month has it, else its first day.
    void changeDays();
    unsigned modelYear() const;
    std::string yearKey() const;
    void selectIn(const std::vector<std::string>& list, const std::string& value, Column column);

    unsigned numberOfCellsInScroll(unsigned scroll) override;
    std::string scrollWidthProportion() override { return m_type == Gregorian ? "1:1:2" : "1:1:1"; }
    unsigned numberOfCellsInVisible() override { return 3; }
    unsigned selectionPosition() override { return 1; }
    void viewForCell(unsigned cell, unsigned scroll, qk::TableViewCell& reusingCell) override;
    void didSelectCell(unsigned cell, unsigned scroll) override;

    int m_type = Gregorian;
    std::vector<std::string> m_years;
    std::vector<std::string> m_months;
    std::vector<std::string> m_days;
    std::shared_ptr<IDJCalendar> m_cal;
    std::shared_ptr<IDJPickerView> m_picker;
    IDJDatePickerViewDelegate* m_delegate = nullptr;
};
