#pragma once

#include "fortune/XingzuoFortune.h"
#include "fortune/XingzuoViews.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class RequestQueue;
class ScrollView;
class TextView;
class View;
} // namespace qk

class QKXingzuoxinggeViewController;
class QKXingzuosupeiViewController;
class QKXingzuozuijiaViewController;

// The star-sign hub: today's or tomorrow's fortune of the user's sign from the content server,
// the sign chooser, and the tabs that open the character, pairing and best-match pages.
class QKXingzuotanmiViewController : public qk::ViewController {
public:
    QKXingzuotanmiViewController() = default;
    ~QKXingzuotanmiViewController() override;

    // The information page's card dictionary (shared); Null when the tools page opened the hub.
    void setInformationDictionary(qk::Plist dictionary) { informationDictionary = std::move(dictionary); }
    // The information page that opened the hub (non-owning); empty from the tools page.
    void setQkhistroyViewcontroller(std::weak_ptr<qk::ViewController> page)
    {
        m_qkhistroyViewcontroller = std::move(page);
    }

    // Actions.
    void todayAction();
    void tomorrowAction();
    void touchDownAction(int tag);
    void showXingzuoxingge();
    void showXingzuosupei();
    void showXingzuozuijia();
    void showXingZuo();
    void ShowDatePickerView();
    void toolbarItemCancelPressed();
    void toolbarItemDonePressed();
    void PressBackk();
    // Today's file of a sign, fetched through the page's queue: `done` gets it on the main loop,
    // or nothing when nothing usable came; it never runs once the page is gone.
    void showXinZuo(long index, std::function<void(std::optional<XingzuoFortune::Record>)> done);

    void changeXingZuo();
    void LoadData();
    void refreshDate();
    // The number of star views of a row (tags 11 to 14) now drawn.
    int starsShown(int tag) const;

    long year = 0;
    std::string strKey;
    int buttonTag = 1;
    std::optional<XingzuoFortune::Record> todayArray, tomorrowArray;
    qk::Plist informationDictionary;

    // Outlets.
    std::shared_ptr<qk::ImageView> backgroudImageView;
    std::shared_ptr<qk::View> topImageView;
    std::shared_ptr<qk::Label> lineLabelOne, lineLabelTwo, titleLabel, statusLabel;
    std::shared_ptr<qk::ScrollView> scrollView;
    std::shared_ptr<qk::Button> todayButton, tomorrowButton, titleButton, backBtn;
    std::shared_ptr<qk::ImageView> todayImage, tomorrowImage;
    std::shared_ptr<qk::Label> colorLabel, numLabel, helthLabel, supeiLabel;
    std::shared_ptr<qk::TextView> contantText;
    std::shared_ptr<qk::View> xingyunView, xinggeView, supeiView, zuijiaView;
    std::shared_ptr<qk::ImageView> xingyunImage, xinggeImage, supeiImage, zuijiaImage;
    // selectdateToolbar and selectdatePickerview.
    XingzuoViews::Chooser chooser;
    std::shared_ptr<QKXingzuoxinggeViewController> qkxinggeController;
    std::shared_ptr<QKXingzuosupeiViewController> qksupeiController;
    std::shared_ptr<QKXingzuozuijiaViewController> qkzuijiaController;

    // The character and best-match pages call it when they close: the layout, the sign read again
    // and a fresh download.
    void reload();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layOut();
    void dayLook(int day);
    void removeStars();
    // The captions and lines of a reading, hidden while there is none so that no caption stands
    // without its value.
    void setReadingShown(bool shown);
    // What the page says where the day's reading could not be had.
    void showNoReading();
    // Makes the page on first use and slides it in from the right.
    template <typename Page> void slideInPage(std::shared_ptr<Page>& page);
    // Redraws the information page's table and pops the hub.
    void leave();

    // Rises with every load, so that a download for an earlier load or sign is dropped.
    unsigned m_load = 0;
    std::weak_ptr<qk::ViewController> m_qkhistroyViewcontroller;
    // The star-sign card's fetch on leaving; set while it is out.
    std::shared_ptr<qk::RequestQueue> m_leaveQueue;
    bool m_leaving = false;
};
