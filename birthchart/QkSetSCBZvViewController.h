#pragma once

#include "birthchart/BirthChart.h"
#include "pages/Draft.h"
#include "pages/PageFrame.h"
#include "pages/arguments/QkSetSCBZvViewControllerArguments.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class AlertView;
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class View;
} // namespace qk

// One person's birth chart: both birth dates, ages, zodiac animal, the eight characters with the
// hour pillar, the fate text and bone weight, the lucky stars, star sign and lunar mansion. It
// opens the pages that explain them and saves the person under a name.
class QkSetSCBZvViewController : public qk::ViewController {
public:
    QkSetSCBZvViewController() = default;
    ~QkSetSCBZvViewController() override;

    // The inputs, in the order the openers set them.
    void setDuihao(int value) { duihao = value; }
    void setYearSelected(int value) { yearSelected = value; }
    void setMonthSelected(int value) { monthSelected = value; }
    void setDaySelected(int value) { daySelected = value; }
    void setSelectDay(int value) { selectDay = value; }
    void setSelectMonth(int value) { selectMonth = value; }
    void setShichenString(std::string value) { shichenString = std::move(value); }
    void setHourSelected(int value) { hourSelected = value; }
    void setNameString(qk::UsersText value) { nameString = std::move(value); }
    void setShengChenManFlag(int value) { ShengChenManFlag = value; }
    void setShengChenManID(long long value) { ShengChenManID = value; }
    // All of them, as the registry hands them over.
    void setInputs(const QkSetSCBZvViewControllerArguments& arguments);

    // Computes and shows the chart from the inputs: on load, and again when the saved-records page
    // loads another person into this page.
    void setUp();

    // Actions.
    void back();
    void shengChenBaZiPress();
    void xingxiuPress();
    void xingzuoPress();
    void Minglifenxi();
    void mingzhongView(int tag);
    void pressShengChenMan();
    void AddNameAction();
    void CancelAction();
    void SaveShengChenAction();
    // A name typed into 保存生辰 and not saved asks before the program ends.
    bool askBeforeEnding(std::function<void()> end) override;
    qk::ViewController* viewControllerForPresentingModalView() { return this; }

    // Inputs.
    int duihao = 0;
    int yearSelected = 0, monthSelected = 0, daySelected = 0;
    int selectMonth = 0, selectDay = 0;
    int hourSelected = 0;
    std::string shichenString;
    qk::UsersText nameString;
    int ShengChenManFlag = 0;
    long long ShengChenManID = 0;
    // Derived.
    int yearValue = 0, monthValue = 0, dayValue = 0;
    BirthChart::Stars stars;
    std::vector<std::string> mingliAry;

    // Outlets.
    std::shared_ptr<qk::Label> glLabel, nlLabel, nianlLabel, xulLabel, daysLabel, shengxiaoLabel, baziLabel,
        shenChenBaZiLabel, shichenLabel, shengChenShiChenLable, mingxiangLabel, mingZhongLabel, labeltiandeguiren,
        xingzuoshow, xingxiushow;
    std::shared_ptr<qk::Label> daysCaption; // "已度过", or "距出生" before a birth still ahead
    std::vector<std::shared_ptr<qk::Label>> shichenUIlabel;
    std::shared_ptr<qk::ImageView> imageduihao;
    std::shared_ptr<qk::View> topView, mainview, viewOne, viewTwo, viewThree;
    std::shared_ptr<qk::ScrollView> scrollview;
    std::shared_ptr<qk::View> addNameView;
    std::shared_ptr<qk::TextField> nameTextField;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<qk::View> makePanel(const std::string& name, double y, double height);
    std::shared_ptr<qk::Label> makeLabel(
        qk::View& panel, const std::string& name, const qk::Rect& frame, double size = 16);
    void makeButton(qk::View& panel, const std::string& name, const std::string& title, const qk::Rect& frame,
        std::function<void()> pressed);
    void buildSavePanel();
    void push(const std::shared_ptr<qk::ViewController>& page);

    PageFrame m_frame;
    // The name 保存生辰 opened with.
    Draft m_nameDraft;
    DraftQuestion m_leaveQuestion;
    bool m_swipeAdded = false;
    std::shared_ptr<qk::AlertView> m_alert;
};
