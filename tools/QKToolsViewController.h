#pragma once

#include "pages/MainScreenHolder.h"
#include "pages/PageFrame.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class View;
} // namespace qk

// The tools page: eighteen entries in four rows under a title bar with the settings button. Each
// entry opens one page of another subsystem through the page registry; three carry a red dot
// until they are opened on a day.
class QKToolsViewController : public qk::ViewController, public MainScreenHolder {
public:
    QKToolsViewController() = default;

    // The main screen the page was opened from; kept without owning it.
    std::shared_ptr<qk::ViewController> qkrootviewController() const override { return m_qkrootviewController.lock(); }
    void setQkrootviewController(std::weak_ptr<qk::ViewController> root) { m_qkrootviewController = std::move(root); }

    // Actions: an entry by its button's tag (101-118), the settings list, going back.
    void detailSetAction(int tag);
    void otherSetAction();
    void pressBack();

    // The entries.
    void PressedSelectDate();
    void buttonPressedZR();
    void showshengri();
    void pressZhouGomngJieMeng();
    void showyunshi();
    void buttonInfoPressed();
    void UnitConversionPress();
    void showRiQiTuiSuan();
    void bearBoyGirl();
    void showXingzuotanmi();
    void caiPiaoBaoAction();
    void pressedjingpin();
    void YiYuanJiuDianAction();
    void TeHuiJiPiaoAction();

    // Today as "yyyy-MM-dd" in the device's zone.
    static std::string getDateString();
    void setViewFrame();
    // The entry names and bar titles, in the chosen script.
    void setCaptions();
    // Whether the status bar shows a usable data network (not none, not 2G).
    static bool checkNet();

    // The travel partner's pages.
    static std::string flightAddress();
    static std::string hotelAddress();

    // Outlets.
    std::shared_ptr<qk::Label> gongjuxiangTitle;
    std::shared_ptr<qk::Label> shengchenbazi, huanglizeri, shengriguanjia, zhougongjiemeng, yunshi, zhufuduanxin,
        jiericidian, cheliangxianxing, duanweihuansuan, riqituisuan, shengnanshengnv, zhutibeijing, xingzuotanmi,
        caipiaobao, jingpintuijian, yiYuanJiuDian, teHuiJiPiao;
    std::shared_ptr<qk::ImageView> yunShiDotImageView, redDotImageView, ThemeDotImageView;
    std::shared_ptr<qk::View> topView;
    std::shared_ptr<qk::View> oneView, twoView, threeView, fourView;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::Button> settingBtn, settimgBigBtn;
    std::weak_ptr<qk::ActivityIndicatorView> spinner;

    // The pages slid in over this one (entries 103 and 118), kept while this page lives.
    const std::shared_ptr<qk::ViewController>& diaryEditor() const { return m_diaryEditor; }
    const std::shared_ptr<qk::ViewController>& themePage() const { return m_themePage; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(qk::Animated animated) override;

private:
    void buildEntries();
    void placeRow(qk::View& row, int firstEntry, int count);
    // Hides the badge and records today under `key` when another day is stored.
    void openBadgedEntry(const std::string& key, qk::ImageView& badge);
    void push(std::shared_ptr<qk::ViewController> page);
    void slideIn(std::shared_ptr<qk::ViewController> page);

    PageFrame m_frame;
    std::weak_ptr<qk::ViewController> m_qkrootviewController;
    std::shared_ptr<qk::ViewController> m_diaryEditor;
    std::shared_ptr<qk::ViewController> m_themePage;
};
