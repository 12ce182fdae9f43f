#pragma once

#include "pages/IDNLDelegate.h"
#include "pages/PageFrame.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class DatePicker;
class ImageView;
class Label;
class Toolbar;
class View;
} // namespace qk

// The date calculator: the days and working days between two dates, or a date moved by N days,
// with the dates entered in the solar or the lunar calendar. The sums are DateCalculations'.
class QKRiQiTuiSuanViewController : public qk::ViewController, private IDNLDelegate, private qk::TextFieldDelegate {
public:
    QKRiQiTuiSuanViewController() = default;
    ~QKRiQiTuiSuanViewController() override;

    // Actions.
    void viewControllerSwitch(int tag);
    void gongliSelected();
    void nongliSelected();
    void selectStart(int tag);
    void frontOREnd(int tag);
    void getDateCount();
    void getDateNongLiOrGongLi();
    void toolbarItemDonePressed();
    void toolbarItemCancelPressed();
    void toolbarItemDonePressedd();
    void PressBack();
    void doneButton();

    // The state the sums read.
    unsigned gongNongFlag = 0; // 0 solar, 1 lunar
    unsigned riqiFlag = 0; // 0 interval, 1 moving a date
    unsigned afertFlag = 1; // 0 earlier (向前), 1 later (向后)
    unsigned weekFlag = 0; // 0 calendar days, 1 working days
    unsigned endOrStartFlag = 0; // the date the lunar picker sets: 0 start, 1 end
    unsigned weekImageFlag = 0; // 0 包含周末 ticked
    std::string startNL, endNL; // the solar dates of lunar picks, "yyyy-MM-dd"; empty before one
    std::string StringTemp; // the lunar text of the pick in the wheels
    std::string TagString;

    // Outlets.
    std::shared_ptr<qk::Button> gongliDateShowButton, nongliDateShowButton;
    std::shared_ptr<qk::Button> gongliButton, nongliButton;
    std::shared_ptr<qk::Button> riqijisuanButton, riqituisuanButton;
    std::shared_ptr<qk::Button> btnSelectCount, textButton;
    std::shared_ptr<qk::ImageView> chaxunImageview, riqiTuiSuanImageView;
    std::shared_ptr<qk::Label> titlelabel;
    // The moving mode's controls, made when the mode is first entered.
    std::shared_ptr<qk::ImageView> frontImageView, backImageView, numtextImageView;
    std::shared_ptr<qk::Button> forButton, backButton, weekButton, queryButton;
    std::shared_ptr<qk::Label> frontLabel, backLabel, weekFlagLabel, buttonTitle, ContentLabel;
    std::shared_ptr<qk::TextField> numTextField;
    // The open pickers.
    std::shared_ptr<qk::DatePicker> selectdatePickerview;
    std::shared_ptr<qk::Toolbar> selectdateToolbar, selectdateToolbarr;
    std::shared_ptr<qk::View> selectdatePickervieww;
    std::shared_ptr<qk::ViewController> nongliViewController;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void notifyNewCalendar(IDJCalendar& calendar) override;
    bool shouldChangeCharactersInRange(qk::TextField&, qk::TextRange, const std::string& replacement) override;
    bool textFieldShouldReturn(qk::TextField& field) override;

    void dateButtonInfo();
    void changeBackground();
    void makeMovingControls();
    void showMovingControls(bool shown);
    void ShowDatePickerVieww(int tag);
    void ShowDatePickerViewww(int tag);
    void toolbarItemCancelPressed1();
    void getInitInfo();
    std::shared_ptr<qk::Toolbar> makeToolbar(double y, void (QKRiQiTuiSuanViewController::*done)());
    std::shared_ptr<qk::Button> makeButton(
        const std::string& name, const qk::Rect& frame, std::function<void()> pressed);
    // The start and end of the calculations in the calendar shown.
    qk::CivilDate startDate();
    qk::CivilDate endDate();

    PageFrame m_frame;
    qk::CivilDate m_solarStart, m_solarEnd;
    // The wheels' date until OK: lunar year, month key and day.
    int m_pickYear = 0, m_pickDay = 0;
    std::string m_pickMonth;
};
