#pragma once

#include "info/CardRows.h"
#include "info/HotNewsClass.h"
#include "info/InformationCards.h"
#include "info/MovieClass.h"
#include "info/NewsClass.h"
#include "pages/CarLimitCardRefresh.h"
#include "pages/NewsListOpening.h"
#include "pages/PageFrame.h"
#include "pages/XingzuoCardRefresh.h"
#include "platform/foundation/Dates.h"
#include "platform/net/NativeAdClient.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Label;
}

// The information page: the cards the user follows for a day, with up to two ad rows, each card
// opening the page behind it. Opened by the main screen for today and by the day page for its day.
class QKHistoryViewController : public qk::ViewController,
                                public qk::TableViewDataSource,
                                public qk::TableViewDelegate,
                                public XingzuoCardRefresh,
                                public CarLimitCardRefresh,
                                public NewsListOpening,
                                public qk::NativeAdDelegate,
                                public qk::FeedAdDelegate,
                                public NewsClassDelegate,
                                public HotNewsClassDelegate,
                                public MovieClassDelegate {
public:
    // The two ad networks' ids for this page.
    static constexpr const char* kPublisherId = "Qr7vTnY2kxEw9pLsHd";
    static constexpr const char* kPlacementId = "8kPw3RvXbJmGtQeJ9uVsnqPc";
    static constexpr const char* kFeedAppKey = "6289017463";
    static constexpr const char* kFeedPlacementId = "9174038261590382";

    QKHistoryViewController() = default;
    ~QKHistoryViewController() override;

    void setCurrentDate(qk::CFGregorianDate date) { currentDate = date; }
    // The main screen, kept non-owning.
    void setRootcontroller(std::weak_ptr<qk::ViewController> root) { rootcontroller = std::move(root); }

    void loadView() override;
    void viewDidLoad() override;

    // Called by other pages.
    void updateTabTableView();
    void updateTabTableViewAfterSetCity() override;
    void reloadTableAfterXingzuo() override { reloadTable(); }
    void sendMovieValue(const qk::Plist& card) override { m_cards->sendMovieValue(card); }
    InformationCards& cards() { return *m_cards; }

    // The news and hot-news fetchers' answers.
    void sendNewsValue(const qk::Plist& card) override;
    void sendHotNewData(const qk::Plist& items) override;

    // Actions.
    void PressButtonLishijint();
    void webViewHistoryToday();
    void PressButtonXiaohua();
    void xianxing();
    void setCityName();
    void DoNewsList() override;
    void newsInfoDescription();
    void pressButtonXingZuo();
    void linkAction();
    void openMovie(qk::Button& sender);
    void openMoviesList();
    void hotNewsList();
    void hotAction(qk::Button& sender);
    void freshOne();
    void viewTapped();
    void openHaoDouList();
    void openTabViewController();
    void pressback();

    // The ad clients' answers.
    void nativeAdLoaded(const qk::NativeAd& ad) override;
    void nativeAdFailed(const std::string& error) override;
    void nativeAdSuccessToLoad(const std::vector<qk::FeedAd>& ads) override;
    void nativeAdFailToLoad(const std::string& error) override;

    // Table.
    int numberOfSectionsInTableView(qk::TableView&) override;
    int numberOfRowsInSection(qk::TableView&, int section) override { return 1; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForHeaderInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::View> viewForHeaderInSection(qk::TableView&, int section) override;

    // The item of row "8" that hot-news line `tag` (201-205) shows while `hotNum` is the first.
    static int hotItem(int tag, int hotNum) { return tag + hotNum - 201; }
    // The first item shown after "换一批" with `items` items.
    static int nextHotNum(int hotNum, int items) { return items >= hotNum + 5 ? hotNum + 5 : 1; }
    // "yyyy年MM月dd日  星期x".
    static std::string dateLine(qk::CFGregorianDate date);
    // Sets up the page's fonts ahead of a first visit for `date`: one font a pass of the main
    // loop.
    static void prepareText(qk::CFGregorianDate date);
    // The rotation text of the restriction detail page for a QKSETTINGS_XX value.
    static std::string weihao(int xx, qk::CFGregorianDate date);

    qk::CFGregorianDate currentDate {};
    std::weak_ptr<qk::ViewController> rootcontroller;
    std::shared_ptr<qk::Label> dateLabel;
    std::shared_ptr<qk::View> statusLabel;
    std::shared_ptr<qk::TableView> tableview;
    // Says how to bring cards back when every card is hidden.
    std::shared_ptr<qk::Label> noCardsNote;
    int hotNum = 1;

private:
    void setViewFrame();
    bool checkNetWork() const;
    void reloadTable();
    // A reload on the loop's next pass, for a card's answer.
    void reloadWhenSettled();
    void startLoad(const std::string& id);
    void open(const std::shared_ptr<qk::ViewController>& page);
    CardRows::Actions actions();
    std::string monthDay() const;
    void getDuoMengNativeAds();
    void loadNativeAd();
    void attach(const std::vector<qk::FeedAd>& ads);

    PageFrame m_frame;
    std::unique_ptr<InformationCards> m_cards;
    std::shared_ptr<qk::NativeAdClient> m_nativeAd;
    std::optional<qk::NativeAd> m_loadedAd;
    std::shared_ptr<qk::FeedAdClient> m_feedAd;
    std::vector<qk::FeedAd> m_data;
    std::optional<qk::FeedAd> m_currentAd;
    std::shared_ptr<NewsClass> newsClassObj;
    std::shared_ptr<HotNewsClass> hotNewsClassObj;
    std::shared_ptr<MovieClass> movieClassObj;
    bool m_reloadDue = false;
};
