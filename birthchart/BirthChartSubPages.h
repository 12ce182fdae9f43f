#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Label;
class TextView;
} // namespace qk

// The three small pages a birth chart opens for one of its values, each a heading and a text on
// the page frame, left by its back button or a swipe to the right.
class BirthChartTextPage : public qk::ViewController {
protected:
    // Builds the frame with the title, the back button named `backAction`, a heading label and a
    // text view below it.
    void buildTextPage(const std::string& viewName, const std::string& title, const std::string& backAction);
    void back();

    PageFrame m_frame;
    std::shared_ptr<qk::Label> m_heading;
    std::shared_ptr<qk::TextView> m_text;
};

// The eight characters with their elements and the count of each element.
class shengChenBaZiViewController : public BirthChartTextPage {
public:
    void setBaziString(std::string bazi) { baziString = std::move(bazi); }
    void setShengchenString(std::string hour) { shengchenString = std::move(hour); }
    // Fills the three labels from the chart text and the hour pillar.
    void tianGanWuXing();

    std::string baziString, shengchenString;
    std::shared_ptr<qk::Label> baziLabel, wuxingLabel, jieshiLabel;

protected:
    void loadView() override;
    void viewDidLoad() override;
};

// The verse and luck of the person's lunar mansion, from the list of the current script.
class XingXiuViewController : public BirthChartTextPage {
public:
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& title() const { return m_title; }

    std::shared_ptr<qk::Label> nameLabel;
    std::shared_ptr<qk::TextView> textView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::string m_title;
};

// A fate phrase of the chart as a heading, with its explanation from the list of the device's
// first preferred language, read afresh each time the page appears.
class MingZhongMingXiang : public BirthChartTextPage {
public:
    void setMingString(std::string phrase) { mingString = std::move(phrase); }
    qk::ViewController* viewControllerForPresentingModalView() { return this; }

    std::string mingString;
    std::shared_ptr<qk::Label> labelMing;
    std::shared_ptr<qk::TextView> TextMing;

protected:
    void loadView() override;
    void viewWillAppear(qk::Animated animated) override;
};
