#pragma once

#include "pages/IDNLDelegate.h"
#include "pages/PageFrame.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class DatePicker;
class ImageView;
class View;
} // namespace qk

// The birth-time input page: a birth date in the solar or the lunar calendar and a birth time,
// always shown in both calendars and as a 12-hour time, handed to the birth-chart page.
class QkSetScvViewController : public qk::ViewController, public IDNLDelegate {
public:
    QkSetScvViewController() = default;
    ~QkSetScvViewController() override;

    // The tools page that made this page; kept, not otherwise used.
    void setQktoolsViewcontroller(std::weak_ptr<qk::ViewController> tools)
    {
        m_qktoolsViewcontroller = std::move(tools);
    }

    // Actions.
    void dateSelected();
    void nongliSelected();
    void timeSelected();
    void gongliSelected();
    void gongliDateChange();
    void nextSCBZv();
    void pressShengChenMan();
    void back();
    void notifyNewCalendar(IDJCalendar& calendar) override;

    // The selection: the calendar of entry (0 solar, 1 lunar), a solar date and an hour.
    unsigned gnFlag = 0;
    unsigned yearSelected = 0, monthSelected = 0, daySelected = 0;
    unsigned hourSelected = 0;
    unsigned xiaoshi = 0, fenzhong = 0;
    std::string shichen, glString, nlString;

    // Outlets.
    std::shared_ptr<qk::DatePicker> datePicker;
    std::shared_ptr<qk::View> nongliPicker; // the lunar picker's wheels, once made
    std::shared_ptr<qk::ViewController> nongliViewController;
    std::shared_ptr<qk::Button> gongliDateShowButton, nongliButton, nongliDateShowButton;
    std::shared_ptr<qk::ImageView> gouImageView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<qk::Button> makeRow(const std::string& name, double y, void (QkSetScvViewController::*action)());
    void moveTick(const qk::Button& row);
    // The hour, minute and time text of the wheel's date.
    void readTime();
    std::string solarText(int year, int month, int day) const;

    PageFrame m_frame;
    std::weak_ptr<qk::ViewController> m_qktoolsViewcontroller;
};
