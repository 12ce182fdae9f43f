/*
 * Shows one content-server page inside an outer scroll view, in one of two modes fixed by the init
 * used. loadView builds the views, viewDidLoad works out the address and starts the load, and a
 * second later AddBannerView reveals the history strip and reserves the ad space. Each finished
 * load or change of content size runs layoutScroller, which stretches the web view to its content
 * and places what lies below it. Festival mode counts page depth in m_WebViewFlag so that back can
 * retrace links; history mode leaves it at 0 and moves through m_history by index.
 */
#include "festivals/QKNewsFromHtmlViewController.h"

#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "pages/SharePicture.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "userdata/QKGlobalDatabase.h"

#include <algorithm>

namespace {

constexpr double kBarHeight = 58;
constexpr double kStripHeight = 80;

std::string contentURL(const std::string& path)
{
    return qk::ServiceURLs::url(qk::Service::Content, path);
}

} // namespace

std::shared_ptr<QKNewsFromHtmlViewController> QKNewsFromHtmlViewController::init(int htmlID, std::string jieRiName)
{
    auto page = std::make_shared<QKNewsFromHtmlViewController>();
    page->m_htmlID = htmlID;
    page->m_jieRiName = std::move(jieRiName);
    return page;
}

// The strip, the history table and sharing all test for the flag 1; with another value the page
// behaves as a festival page with htmlID -1 and an empty title.
std::shared_ptr<QKNewsFromHtmlViewController> QKNewsFromHtmlViewController::init(
    std::string historyName, std::string dateString, int classFlag)
{
    auto page = std::make_shared<QKNewsFromHtmlViewController>();
    page->m_historyNameForURl = std::move(historyName);
    page->m_dateStringForURl = std::move(dateString);
    page->m_HtmlClassFlag = classFlag;
    return page;
}

QKNewsFromHtmlViewController::~QKNewsFromHtmlViewController()
{
    // The web view is shared and keeps a plain pointer to this controller, so the pointer is
    // cleared before the controller goes.
    if (newsWebView)
        newsWebView->setDelegate(nullptr);
}

void QKNewsFromHtmlViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKNewsFromHtmlView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    titleLable = m_frame.titleLabel;
    titleLable->setName("titleLable");
    m_frame.addBackBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
    shareButton = m_frame.addBarButton("shareAction", "分享", { width - 55, 22, 50, 30 }, [this] { shareAction(); });

    baseScrollView
        = std::make_shared<qk::ScrollView>(qk::Rect { 0, kBarHeight, width, root.bounds().height() - kBarHeight });
    baseScrollView->setName("baseScrollView");
    baseScrollView->setShowsVerticalScrollIndicator(false);
    baseScrollView->setBackgroundColor(qk::Color::white());
    root.addSubview(baseScrollView);

    newsWebView = std::make_shared<qk::WebView>(qk::Rect { 0, 0, width, baseScrollView->bounds().height() });
    newsWebView->setName("newsWebView");
    newsWebView->setDelegate(this);
    baseScrollView->addSubview(newsWebView);

    if (m_HtmlClassFlag == 1) {
        historyView = std::make_shared<qk::View>(qk::Rect { 0, 0, width, kStripHeight });
        historyView->setName("historyView");
        // Stays hidden until AddBannerView runs, so the strip does not show over a page that has
        // only begun to load.
        historyView->setHidden(true);
        // The tag is captured by value because the press comes long after this function has
        // returned. The buttons cover 5 to 30 and 35 to 60 of the strip's 80 points.
        auto stripButton = [&](int tag, double y) {
            auto button
                = ViewKit::button(*historyView, tag == 101 ? "moreTodayOfHistory.previous" : "moreTodayOfHistory.next",
                    { 20, y, width - 40, 25 }, qk::Owner(weak_from_this()), [this, tag] { moreTodayOfHistory(tag); });
            button->setTag(tag);
            button->setTitleColor(qk::Color::gray(), qk::Normal);
            button->setTitleFont(qk::Font::systemFont(15));
            return button;
        };
        previousButton = stripButton(101, 5);
        nextButton = stripButton(102, 35);
        baseScrollView->addSubview(historyView);
    }

    activityIndicator = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::Gray);
    activityIndicator->setName("activityIndicator");
    activityIndicator->setCenter({ width / 2, root.bounds().height() / 2 });
    activityIndicator->setHidesWhenStopped(true);
    root.addSubview(activityIndicator);

    addSwipeBack(root, qk::Owner(weak_from_this()), [this] { pressBack(); });
    setView(m_frame.view);
}

void QKNewsFromHtmlViewController::viewDidLoad()
{
    m_nativeheight = FestivalWebPage::nativeHeight(qk::Screen::main().bounds().width());
    if (m_HtmlClassFlag == 1) {
        // The order matters: the table must be loaded before the entry's index is looked up in it,
        // and retitleStrip needs that index for the neighbours' titles.
        m_history = FestivalWebPage::HistoryList::load();
        setNextProUrlAndDateTime();
        titleLable->setText(QKGlobal::GetJTType() != 0 ? "歷史上的今天" : "历史上的今天");
        retitleStrip();
    } else {
        titleLable->setText(m_jieRiName);
    }
    loadAddress();
    m_bannerTimer = qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(1.0), [this] { AddBannerView(); });
}

// Keeps the index and the copies used for sharing in step with the entry being shown. Call it
// after each change of m_historyNameForURl or m_dateStringForURl; a negative index means the table
// lacks the entry.
void QKNewsFromHtmlViewController::setNextProUrlAndDateTime()
{
    m_indexForHistory = m_history.indexOf(m_historyNameForURl);
    m_dateStr = m_dateStringForURl;
    m_historyNameStr = m_historyNameForURl;
}

void QKNewsFromHtmlViewController::loadAddress()
{
    if (m_HtmlClassFlag == 1)
        m_webUrlString = contentURL(FestivalWebPage::historyPath(m_dateStringForURl, m_historyNameForURl));
    else
        m_webUrlString = contentURL(FestivalWebPage::festivalPagePath(m_htmlID, QKGlobal::GetJTType() != 0));
    // Saved before the load, while the web view still has its unstretched size; layoutScroller
    // later makes it as tall as the page.
    m_newsWebViewFrame = newsWebView->frame();
    newsWebView->loadRequest(m_webUrlString);
}

void QKNewsFromHtmlViewController::retitleStrip()
{
    if (!historyView)
        return;
    // An entry the table does not hold has no neighbours and nothing to share.
    auto strip = FestivalWebPage::historyStrip(m_history, m_indexForHistory);
    previousButton->setTitle(strip.previous, qk::Normal);
    previousButton->setHidden(strip.previous.empty());
    nextButton->setTitle(strip.next, qk::Normal);
    nextButton->setHidden(strip.next.empty());
    shareButton->setEnabled(m_indexForHistory >= 0);
}

void QKNewsFromHtmlViewController::restoreSavedFrame()
{
    newsWebView->setFrame(m_newsWebViewFrame);
}

void QKNewsFromHtmlViewController::moreTodayOfHistory(int tag)
{
    int position = m_indexForHistory + (tag == 101 ? -1 : 1);
    // The first test is needed on its own: from index -1, "next" would give position 0 and wrongly
    // open the first entry. The others stop at the ends: in a table of 3, "next" from index 2
    // gives 3 and does nothing.
    if (m_indexForHistory < 0 || position < 0 || position >= m_history.count())
        return;
    // Must come before loadAddress, which saves the current frame; otherwise the last page's
    // stretched height would become the saved one.
    restoreSavedFrame();
    m_historyNameForURl = m_history.url[std::size_t(position)];
    m_dateStringForURl = m_history.dataTime[std::size_t(position)];
    setNextProUrlAndDateTime();
    loadAddress();
    retitleStrip();
}

// Safe to repeat, since each position is derived afresh from the content height. It runs on load,
// on content size changes and once the ad view exists.
void QKNewsFromHtmlViewController::layoutScroller()
{
    double width = view()->bounds().width();
    // At least one point high, so a page that reports no height yet does not give an empty frame.
    double webHeight = std::max(newsWebView->contentSize().height, 1.0);
    newsWebView->setFrame({ 0, 0, width, webHeight });
    double base = FestivalWebPage::baseContentHeight(m_HtmlClassFlag == 1, !m_data.empty(), webHeight, m_nativeheight);
    baseScrollView->setContentSize({ width, base });
    // The strip overlaps the last 10 points of the page: with a web height of 900 it covers 890 to
    // 970.
    if (historyView)
        historyView->setFrame({ 0, webHeight - 10, width, kStripHeight });
    if (adView && !m_data.empty()) {
        // Placed from the bottom up: with a base of 1000 and a native height of 250 the view
        // starts at 660, is 300 high and ends at 960, leaving 40 points free.
        adView->setFrame({ 0, base - m_nativeheight - 90, width, m_nativeheight + 50.0 });
        adView->setHidden(false);
    }
}

void QKNewsFromHtmlViewController::webViewDidStartLoad(qk::WebView&)
{
    activityIndicator->setHidden(false);
    activityIndicator->startAnimating();
}

void QKNewsFromHtmlViewController::webViewDidFinishLoad(qk::WebView&)
{
    // Counts how deep the user is in followed links. The first page makes it 1 and a followed link
    // 2; a load caused by going back is not counted, as pressBack has already lowered the number.
    if (m_HtmlClassFlag != 1) {
        if (m_backBool)
            m_backBool = false;
        else
            ++m_WebViewFlag;
    }
    // At depth 1 the outer scroll view does the scrolling, so the web view's own is turned off;
    // followed pages and history entries keep theirs.
    newsWebView->setScrollEnabled(m_WebViewFlag != 1);
    layoutScroller();
    newsWebView->setBackgroundColor(qk::Color::white());
    baseScrollView->setContentOffset({ 0, 0 }, qk::Animated::Yes);
    newsWebView->setContentOffset({ 0, 0 }, qk::Animated::Yes);
    activityIndicator->stopAnimating();
    activityIndicator->setHidden(true);
}

void QKNewsFromHtmlViewController::didFailLoadWithError(qk::WebView&, const std::string&)
{
    activityIndicator->stopAnimating();
}

void QKNewsFromHtmlViewController::webViewContentSizeDidChange(qk::WebView&, qk::Size)
{
    layoutScroller();
}

void QKNewsFromHtmlViewController::pressBack()
{
    // Depth 0 or 1 leaves no followed link to undo, so the page closes. From depth 2, back lowers
    // it to 1 and shows the first page again; the next press closes.
    if (m_WebViewFlag < 2) {
        if (auto* navigation = navigationController())
            navigation->popViewController(qk::Animated::Yes);
        return;
    }
    // Set before goBack so that the finished load is recognised as a return and not counted as a
    // new page.
    m_backBool = true;
    --m_WebViewFlag;
    restoreSavedFrame();
    newsWebView->goBack();
}

void QKNewsFromHtmlViewController::AddBannerView()
{
    if (historyView)
        historyView->setHidden(false);
    // The height is settled before the view is made and laid out, since the frame and the space
    // kept for it both depend on it.
    m_nativeheight = FestivalWebPage::nativeHeight(qk::Screen::main().bounds().width());
    adView = std::make_shared<qk::View>(qk::Rect { 0, 0, view()->bounds().width(), double(m_nativeheight + 50) });
    adView->setName("adView");
    adView->setHidden(true);
    baseScrollView->addSubview(adView);
    layoutScroller();
    loadNativeAd();
}

void QKNewsFromHtmlViewController::loadNativeAd()
{
    // The ad network is a stand-in that delivers nothing here; a failed or empty load is only
    // logged and the reserved space stays empty.
    qk::NSLog("native ad: no ad delivered");
}

void QKNewsFromHtmlViewController::shareAction()
{
    if (m_HtmlClassFlag != 1 || m_indexForHistory < 0)
        return;
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "Select * From HistoryDataBase where dataTime =?;", 7, { QKGlobal::SqlValue(m_dateStr) });
    const QKGlobal::Row* entry = nullptr;
    for (const auto& row : rows) {
        // The name may match in any column, and with several matching rows the last one wins. The
        // pointer refers into rows, so it is good only within this function.
        if (std::find(row.begin(), row.end(), m_historyNameStr) != row.end())
            entry = &row;
    }
    if (!entry)
        return;
    std::string link = contentURL(FestivalWebPage::historyPath(m_dateStr, m_historyNameStr));
    const std::string& title = entry->at(2);
    std::string text = FestivalWebPage::historyShareText(title, entry->at(3), link);

    // Created at the first share and reused afterwards; being a member, it lasts beyond this call
    // while the picture is fetched.
    if (!m_shareQueue) {
        m_shareQueue = qk::RequestQueue::create();
        m_shareQueue->setOwner(qk::Owner(weak_from_this()));
        m_shareQueue->go();
    }
    // An entry whose picture cannot be had is still shared, as text alone.
    m_shareQueue->addRequest(qk::HTTPRequest::get(contentURL(FestivalWebPage::historyPath(m_dateStr, entry->at(5)))),
        [shared = title + "\n" + text](const qk::HTTPResult& result) {
            if (auto picture = SharePicture::save(SharePicture::ofAnswer(result)))
                SharePicture::post(shared, *picture);
        });
}
