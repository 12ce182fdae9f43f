#pragma once

#include "pages/IDNLDelegate.h"
#include "pages/PageFrame.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/PickerView.h"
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

// The boy-or-girl prediction: the mother's birth date, in the solar or the lunar calendar, and
// the lunar month of conception give the traditional table's answer.
class BearBoyGirlViewController : public qk::ViewController,
                                  public IDNLDelegate,
                                  public qk::PickerViewDataSource,
                                  public qk::PickerViewDelegate {
public:
    BearBoyGirlViewController() = default;
    ~BearBoyGirlViewController() override;

    // The table's entry for row nominal age − 18 and month index 0-11, as 1 (boy) or 0 (girl);
    // -1 outside the table.
    int resultForsearch(int year, int month);

    // Actions.
    void buttonAction(int tag);
    void selectAction();
    void doneAction();
    void cancelAction();
    void backLastView();
    void toolbarItemDonePressed();
    void toolbarItemCancelPressed();
    void toolbarItemDonePressedd();
    void toolbarItemCancelPressedd();
    void notifyNewCalendar(IDJCalendar& calendar) override;
    qk::ViewController* viewControllerForPresentingModalView() { return this; }

    // The month wheel's data source and delegate.
    int numberOfComponentsInPickerView(qk::PickerView&) override;
    int numberOfRowsInComponent(qk::PickerView&, int component) override;
    qk::Text titleForRow(qk::PickerView&, int, int) override { return {}; }
    std::shared_ptr<qk::View> viewForRow(
        qk::PickerView&, int row, int component, std::shared_ptr<qk::View> reusing) override;
    void didSelectRow(qk::PickerView&, int row, int component) override;

    int nowYear = 0;
    int yearNum = 0;
    int bMonthNum = 0;
    int xsOld = 0;
    int buttonFlag = 0;
    int year = 7, month = 5;

    // Pickers, made at first use.
    std::shared_ptr<qk::DatePicker> selectdatePickerview;
    std::shared_ptr<qk::Toolbar> selectdateToolbar;
    std::shared_ptr<qk::ViewController> nongliViewController;
    std::shared_ptr<qk::View> selectdatePickervieww;
    std::shared_ptr<qk::Toolbar> selectdateToolbarr;

    // Outlets.
    std::shared_ptr<qk::Button> gButton, nButton, bButton, selectButton, showButton;
    std::shared_ptr<qk::Label> gLabel, nLabel, bLabel, bordLabel, haveMonthLabel;
    std::shared_ptr<qk::View> bordView, haveMonthView;
    std::shared_ptr<qk::PickerView> datePicker;
    std::shared_ptr<qk::Toolbar> dataToolBar;
    std::shared_ptr<qk::ImageView> imageView, imageViewbeijing, imagesxTop, imagesxMiddle;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void ShowGLDatePickerView();
    void ShowNLDatePickerView();
    void SetTime(qk::Date endDate);
    // The answer of a table row and month index on showButton; none outside the table.
    void setAnswer(int row, int monthIndex);
    std::shared_ptr<qk::Toolbar> makeToolbar(const std::string& name, double y,
        void (BearBoyGirlViewController::*cancel)(), void (BearBoyGirlViewController::*done)());
    std::shared_ptr<qk::Label> makeLabel(const std::string& name, const std::string& text, const qk::Rect& frame);
    std::shared_ptr<qk::Button> makeEntry(const std::string& name, int tag, const qk::Rect& frame);
    void setShown(qk::View* view, bool shown);

    PageFrame m_frame;
};
