#pragma once

#include "festivals/FestivalWebPage.h"
#include "pages/PageFrame.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class ActivityIndicatorView;
class Button;
class Label;
class RequestQueue;
class ScrollView;
class View;
} // namespace qk

// One web page of the content server: a festival's illustrated page (followed links go back
// step by step before the page closes), or a history-of-today entry with buttons to the previous
// and next entry of the downloaded history table and a share of the entry. Room for one native
// ad stays below the page.
class QKNewsFromHtmlViewController : public qk::ViewController, public qk::WebViewDelegate {
public:
    // Festival mode.
    static std::shared_ptr<QKNewsFromHtmlViewController> init(int htmlID, std::string jieRiName);
    // History mode: the entry's page name (its URL column), its day "MMdd" and the flag 1.
    static std::shared_ptr<QKNewsFromHtmlViewController> init(
        std::string historyName, std::string dateString, int classFlag);
    ~QKNewsFromHtmlViewController() override;

    int htmlID() const { return m_htmlID; }
    int HtmlClassFlag() const { return m_HtmlClassFlag; }
    const std::string& webUrlString() const { return m_webUrlString; }
    int indexForHistory() const { return m_indexForHistory; }
    int WebViewFlag() const { return m_WebViewFlag; }
    int nativeheight() const { return m_nativeheight; }

    void pressBack();
    void shareAction();
    // Tag 101 the previous entry, 102 the next.
    void moreTodayOfHistory(int tag);
    void AddBannerView();
    void loadNativeAd();

    void webViewDidStartLoad(qk::WebView&) override;
    void webViewDidFinishLoad(qk::WebView&) override;
    void didFailLoadWithError(qk::WebView&, const std::string& error) override;
    void webViewContentSizeDidChange(qk::WebView&, qk::Size contentSize) override;

    std::shared_ptr<qk::WebView> newsWebView;
    std::shared_ptr<qk::ScrollView> baseScrollView;
    std::shared_ptr<qk::View> historyView;
    std::shared_ptr<qk::Button> previousButton; // tag 101
    std::shared_ptr<qk::Button> nextButton; // tag 102
    std::shared_ptr<qk::Button> shareButton;
    std::shared_ptr<qk::Label> titleLable;
    std::shared_ptr<qk::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<qk::View> adView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setNextProUrlAndDateTime();
    void loadAddress();
    void restoreSavedFrame();
    void retitleStrip();
    void layoutScroller();

    int m_htmlID = -1;
    std::string m_jieRiName;
    int m_HtmlClassFlag = 0;
    std::string m_historyNameForURl;
    std::string m_dateStringForURl;
    std::string m_historyNameStr;
    std::string m_dateStr;
    std::string m_webUrlString;
    FestivalWebPage::HistoryList m_history;
    int m_indexForHistory = -1;
    int m_WebViewFlag = 0;
    bool m_backBool = false;
    qk::Rect m_newsWebViewFrame;
    int m_nativeheight = 0;
    // The native-ad records delivered; the stand-in network delivers none, so the space stays empty.
    std::vector<std::string> m_data;
    PageFrame m_frame;
    std::shared_ptr<qk::Timer> m_bannerTimer;
    // The share's picture fetches.
    std::shared_ptr<qk::RequestQueue> m_shareQueue;
};
