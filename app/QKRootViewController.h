#pragma once

#include "pages/FestivalTabMemory.h"
#include "pages/MainScreenAlarm.h"
#include "pages/MainScreenRefresh.h"
#include "pages/QKSelectDateRoot.h"
#include "pages/TdCalendarViewRoot.h"
#include "pages/UnreadableBookNote.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Json.h"
#include "platform/net/Forward.h"
#include "platform/net/NativeAdClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TdCalendarView;

namespace qk {
class Timer;
} // namespace qk

// The main screen: the month grid over the theme background, with its header, the bottom bar,
// the festival and holiday buttons, the add button, the recommended-apps entry and the
// native-ad strip. Every other page of the application is opened from here.
class QKRootViewController : public qk::ViewController,
                             public TdCalendarViewRoot,
                             public QKSelectDateRoot,
                             public MainScreenRefresh,
                             public FestivalTabMemory,
                             public qk::AlertViewDelegate,
                             public qk::NativeAdDelegate,
                             public MainScreenAlarm {
public:
    QKRootViewController();
    ~QKRootViewController() override;

    // The memo book's in-app alarm tick. The main screen runs it every 20 seconds from the
    // moment its view loads, whenever the memo book gives it.
    using AlarmTick = std::function<void(QKRootViewController&)>;
    static void setOnTimer(AlarmTick tick);

    // Called by other pages.
    void RefreshTdCalendarView() override;
    void ShowYJView(const std::string& zrKey) override;
    void OpenSheZhi() override;
    void SetZrResult(std::vector<std::string> dates, std::string item) override;
    // What the month grid asks of this screen.
    void hideChromeForPicker() override;
    void showChromeAfterPicker() override;
    void showHeaderAndBar() override;
    void dismissSwipeHint() override;
    void gridReloaded() override;
    void slideInDayPage(const qk::CFGregorianDate& date) override;
    void openDiaryList() override;
    void UpdateToToday();
    void ResetSegedSelectedCtrl();
    unsigned jieriIndex() const { return m_jieriIndex; }
    void setJieriIndex(unsigned index) override { m_jieriIndex = index; }
    std::int64_t nRemainderIndex() const { return m_nRemainderIndex; }
    void setNRemainderIndex(std::int64_t createtime) override { m_nRemainderIndex = createtime; }
    std::weak_ptr<qk::AlertViewDelegate> alarmAlertDelegate() override;

    // The recommended-apps entry and the native-ad strip.
    void showJingPingWall();
    void setDescInfo(bool zheji) override;
    bool zheji() const { return m_zheji; }
    const std::optional<qk::Json>& weatherInfoDic() const { return m_weatherInfoDic; }
    const std::shared_ptr<qk::NativeAdClient>& nativeAd() const { return m_nativeAd; }
    const std::shared_ptr<qk::RequestQueue>& netWorkQueue() const { return m_netWorkQueue; }
    // The recommended-apps page kept for the ad network, made when first asked: nothing shows it,
    // so the launch does not build it.
    const std::shared_ptr<qk::ViewController>& portraitAdWallController();

    // Actions of the screen's controls.
    void segmentAction(qk::SegmentedControl& sender);
    void OpenTixing();
    void OpenRuredur();
    void OpenJRDESC();
    void OpenRicheng();
    void presshuangli();
    void presslishi();
    void pressweather();
    void pressjingpin();
    void linkAction();
    void buttonPressedADD();
    void buttonPressedJR();
    void buttonPressedBW();
    void buttonPressedSZ();
    void buttonPressedTODAY();
    void buttonPressedZX() { }

    // The rating prompt (tag 21) and the in-app alarm alerts (any other tag).
    void clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex) override;
    void nativeAdLoaded(const qk::NativeAd& ad) override;
    void nativeAdFailed(const std::string& error) override;

    qk::StatusBarStyle preferredStatusBarStyle() const override { return qk::StatusBarStyle::LightContent; }
    bool prefersStatusBarHidden() const override { return false; }

    // Outlets.
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagebeijing;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::View> viewMiddle;
    std::shared_ptr<qk::ImageView> imagesxButtom;
    std::shared_ptr<TdCalendarView> tdCalendarView;
    std::shared_ptr<qk::SegmentedControl> segedSelectedCtrl;
    std::shared_ptr<qk::BarButtonItem> itemToday;
    std::shared_ptr<qk::Button> btnToday, btnTaiTou1, btnTaiTou2;
    // Over the grid's sexagenary year line: presshuangli:.
    std::shared_ptr<qk::Button> btnYearLine;
    std::shared_ptr<qk::ImageView> imageRurEdur, imageTaiTou;
    std::shared_ptr<qk::ImageView> AddImageView;
    std::shared_ptr<qk::Button> AddActrionButton;
    std::shared_ptr<qk::Button> btnJR, btnJiaR;
    std::shared_ptr<qk::ImageView> xiala;
    std::shared_ptr<qk::ImageView> imageruredur, imagehuangli, imagetianqi, imageshezhi;
    std::shared_ptr<qk::Label> labruredur, labhuangli, labtianqi, labshezhi;
    std::shared_ptr<qk::Button> btnruredur, btnhuangli, btntianqi, btnshezhi;
    std::shared_ptr<qk::View> nativeView;
    std::shared_ptr<qk::ImageView> nativeImageView;
    std::shared_ptr<qk::Button> nativeButton;
    std::shared_ptr<qk::View> douMengListView;
    std::shared_ptr<qk::ImageView> hongsePointImageView;

    // The ad network's identifiers.
    static constexpr const char* kPublisherId = "Qr7vTnY2kxEw9pLsHd";
    static constexpr const char* kWallPlacementId = "8kPw3RvXbJmGtQehS-oK7vuy";
    static constexpr const char* kHomePlacementId = "8kPw3RvXbJmGtQegXcoMw_fn";
    static constexpr int kRatingAlertTag = 21;
    static constexpr double kAlarmInterval = 20.0;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(qk::Animated animated) override;
    void viewDidAppear(qk::Animated animated) override;

private:
    // Building the views (what a layout resource would hold), then the device class's layout.
    void buildHeader(double width);
    void buildBottomBar(double height);
    void buildEntries(double height);
    void setViewFrame();
    void placeYearLineButton();
    void placeGridFoot();
    // The pull-down hint's frame made to end before the bar of a search's days where it would reach under it.
    qk::Rect clearOfSearchLabel(qk::Rect hint) const;
    void bindActions();

    // Reloading the views from captions, settings and files.
    void setCaptions();
    void setBottomCaptions();
    // The pictures lettered in the chosen script, and the colour of the controls over the grid.
    void setControlPictures();
    void applyPaneAlpha(double alpha);
    void showThemeBackground();
    void setEntryPicture();

    // Opening pages.
    void hideSnapshot();
    void push(const std::shared_ptr<qk::ViewController>& page);
    void slideIn(const std::shared_ptr<qk::ViewController>& page, double dx, double dy, double duration);
    void keepWhileShown(const std::shared_ptr<qk::ViewController>& page);
    qk::CFGregorianDate today() const;

    // Work after loading.
    void startParameterFetch();
    void downloadWeatherDataFinished(const qk::HTTPResult& result);
    void scheduleDatabaseUpgrades();
    void makeAdWall();
    void showRatingPrompt();
    void openAlarmDetail();
    void requestNativeAd();
    void applyEntryAppearance();
    int jingPinWallAdID() const;
    int appleAdID() const;
    std::string todayText() const;
    void recordEntryVisit();

    std::atomic<unsigned> m_jieriIndex { 0 };
    std::int64_t m_nRemainderIndex = 0;
    bool m_zheji = false;
    // Where the festival and holiday buttons stand below the grid.
    double m_buttonsTop = 0;
    // At the grid's foot while the month's memos could not be read.
    UnreadableBookNote m_unreadable;
    std::optional<qk::Json> m_weatherInfoDic;
    std::shared_ptr<qk::RequestQueue> m_netWorkQueue;
    std::shared_ptr<qk::NativeAdClient> m_nativeAd;
    std::optional<qk::NativeAd> m_shownAd;
    std::shared_ptr<qk::ViewController> m_portraitAdWallController;
    std::shared_ptr<qk::Timer> m_alarmTimer;
    // Pages slid in or flipped over this screen live until they take their view away.
    std::vector<std::shared_ptr<qk::ViewController>> m_coveringPages;
    // What the grid's picker hid, to be shown again when it closes.
    std::vector<std::shared_ptr<qk::View>> m_hiddenForPicker;
};
