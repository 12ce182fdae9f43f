#include "info/WebBrowserViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalStore.h"
#include "pages/EmptyNote.h"
#include "pages/NewsListOpening.h"
#include "pages/SharePicture.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Image.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kStoreAlertTag = 111;

// The bar buttons' sizes; the layouts only move them.
constexpr qk::Size kShareSize { 44, 34 };
constexpr qk::Size kCornerSize { 37, 30 };

} // namespace

WebBrowserViewController::Page WebBrowserViewController::unpack(const std::string& packed, const std::string& imageUrl)
{
    if (auto news = packed.find("&|&"); news != std::string::npos)
        return { packed.substr(0, news), packed.substr(news + 3), imageUrl };
    auto picture = packed.find("$*$");
    auto title = packed.find("#*#");
    // A "#*#" before the first "$*$" is no picture form: the text is taken as a bare address.
    if (picture != std::string::npos && title != std::string::npos && title >= picture + 3)
        return { packed.substr(0, picture), packed.substr(title + 3), packed.substr(picture + 3, title - picture - 3) };
    return { packed, "", imageUrl };
}

std::shared_ptr<WebBrowserViewController> WebBrowserViewController::init(
    const std::string& packed, const std::string& imageUrl)
{
    auto page = std::make_shared<WebBrowserViewController>();
    page->m_page = unpack(packed, imageUrl);
    return page;
}

WebBrowserViewController::~WebBrowserViewController()
{
    if (newsWebView) {
        newsWebView->stopLoading();
        newsWebView->setDelegate(nullptr);
    }
}

void WebBrowserViewController::loadView()
{
    auto page = std::make_shared<qk::View>(qk::Screen::main().bounds());
    page->setName("WebBrowserViewController");
    page->setBackgroundColor(qk::Color::white());

    statusLabel = std::make_shared<qk::Label>(qk::Rect {});
    statusLabel->setName("statusLabel");
    statusLabel->setBackgroundColor(qk::Color::rgb255(41, 41, 41));
    page->addSubview(statusLabel);

    newsWebView = std::make_shared<qk::WebView>(qk::Rect {});
    newsWebView->setName("newsWebView");
    newsWebView->setDelegate(this);
    page->addSubview(newsWebView);

    zixunxiamianImageview = std::make_shared<qk::ImageView>(qk::Image::named("browser_bar.png"));
    zixunxiamianImageview->setName("zixunxiamianImageview");
    page->addSubview(zixunxiamianImageview);
    setView(page);

    shuanxinButton
        = barButton("shuanxinButton", "browser_share.png", kShareSize, &WebBrowserViewController::reloadDidPush);
    fanhuiButton = barButton("fanhuiButton", "browser_back.png", kCornerSize, &WebBrowserViewController::back);
    xiazaiZakerButton
        = barButton("xiazaiZakerButton", "browser_more.png", kCornerSize, &WebBrowserViewController::getAppZaker);

    loadFailedView = page->add<qk::View>(qk::Rect {});
    loadFailedView->setName("loadFailedView");
    loadFailedView->setBackgroundColor(qk::Color::white());
    loadFailedView->setHidden(true);
    loadFailedLabel = EmptyNote::add(*loadFailedView, "loadFailedLabel", {}, "");
    retryButton = ViewKit::button(*loadFailedView, "retry", {}, "重试",
        ViewKit::TextStyle { qk::Font::systemFont(15), qk::Color::rgb255(0, 122, 255), qk::TextAlignment::Center },
        qk::Owner(weak_from_this()), [this] { retry(); });

    activityIndicator = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::Gray);
    activityIndicator->setName("activityIndicator");
    page->addSubview(activityIndicator);
}

std::shared_ptr<qk::Button> WebBrowserViewController::barButton(
    const char* name, const char* picture, qk::Size size, void (WebBrowserViewController::*action)())
{
    auto button = std::make_shared<qk::Button>(qk::Rect { { 0, 0 }, size });
    button->setName(name);
    button->setImage(qk::Image::named(picture));
    button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [this, action](qk::Control&) { (this->*action)(); });
    view()->addSubview(button);
    return button;
}

void WebBrowserViewController::layOut()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    double W = bounds.width(), H = bounds.height();
    bool iOS7 = QKGlobal::isDeviceVersion() >= 7.0;
    auto place = [](qk::Button& button, double x, double y) { button.setFrame({ { x, y }, button.frame().size }); };
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(bounds);
        newsWebView->setFrame({ 0, 20, W, H - 38 });
        zixunxiamianImageview->setFrame({ 0, H - 39, W, 40 });
        place(*shuanxinButton, (W - 320) / 2 + 138, H - 37);
        place(*fanhuiButton, W - 37, H - 33);
        place(*xiazaiZakerButton, 0, H - 33);
    } else {
        // The 320-point design: on the 4-inch phone as it stands, on the 3.5-inch one 88 points
        // shorter; before iOS 7 the page starts under the status bar, so it is 20 points shorter
        // and the web view starts at its top.
        double height = (QKGlobal::isIPhone5() ? 568 : 480) - (iOS7 ? 0 : 20);
        double top = iOS7 ? 20 : 0;
        view()->setFrame({ 0, 0, 320, height });
        newsWebView->setFrame({ 0, top, 320, height - 38 });
        zixunxiamianImageview->setFrame({ 0, height - 39, 320, 40 });
        place(*shuanxinButton, 138, height - 37);
        place(*fanhuiButton, 283, height - 35);
        place(*xiazaiZakerButton, 0, height - 35);
    }
    // The web view runs on under the bar; its page scrolls clear of it.
    double underBar = newsWebView->frame().maxY() - zixunxiamianImageview->frame().y();
    newsWebView->setContentInset({ 0, 0, std::max(0.0, underBar), 0 });
    statusLabel->setFrame({ 0, 0, view()->frame().width(), 20 });
    statusLabel->setHidden(!iOS7);
    qk::Rect web = newsWebView->frame();
    loadFailedView->setFrame({ web.x(), web.y(), web.width(), zixunxiamianImageview->frame().y() - web.y() });
    loadFailedLabel->setFrame({ 10, 80, web.width() - 20, 24 });
    retryButton->setFrame({ (web.width() - 100) / 2, 114, 100, 36 });
    activityIndicator->setFrame({ web.x() + (web.width() - 37) / 2, web.y() + (web.height() - 37) / 2, 37, 37 });
}

void WebBrowserViewController::viewDidLoad()
{
    layOut();
    newsWebView->loadRequest(m_page.urlString);
    if (m_turnFlag == 0)
        shuanxinButton->setHidden(true);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

void WebBrowserViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void WebBrowserViewController::getAppZaker()
{
    if (m_turnFlag == 1) {
        auto information = m_historyViewController.lock();
        if (auto* opening = dynamic_cast<NewsListOpening*>(information.get()))
            opening->DoNewsList();
    } else if (m_turnFlag == 2 || m_turnFlag == 3) {
        back();
    }
}

void WebBrowserViewController::reloadDidPush()
{
    std::string text = m_page.newsTitle + " " + m_page.urlString;
    // Without a title or a picture the application's icon goes with the share.
    if (m_page.newsTitle.empty() || m_page.imageUrl.empty()) {
        auto icon = qk::files::read(qk::Sandbox::pathForResource("iTunesArtwork", "png")).value_or("");
        if (!icon.empty())
            SharePicture::post(text, icon);
        return;
    }
    if (!m_shareQueue) {
        m_shareQueue = qk::RequestQueue::create();
        m_shareQueue->setOwner(qk::Owner(weak_from_this()));
        m_shareQueue->go();
    }
    // The news picture goes to Documents first; without it nothing is shared.
    m_shareQueue->addRequest(qk::HTTPRequest::get(m_page.imageUrl),
        [text = std::move(text), url = m_page.imageUrl](const qk::HTTPResult& result) {
            auto picture = SharePicture::save(SharePicture::ofAnswer(result));
            if (!picture || picture->empty()) {
                qk::NSLog("share: no picture from " + url);
                return;
            }
            SharePicture::post(text, *picture);
        });
}

void WebBrowserViewController::clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kStoreAlertTag && buttonIndex == 1)
        qk::Outbox::openURL(QKGlobal::StorePageURL(QKGlobal::kStoreIdNewsReader));
}

WebBrowserViewController::LinkUse WebBrowserViewController::linkUse(const std::string& url)
{
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "http" || scheme == "https")
        return LinkUse::Load;
    if (scheme == "tel" || scheme == "mailto")
        return LinkUse::HandToDevice;
    return LinkUse::Ignore;
}

bool WebBrowserViewController::shouldStartLoadWithRequest(
    qk::WebView& webView, const std::string& url, qk::WebViewNavigationType)
{
    switch (linkUse(url)) {
    case LinkUse::Load:
        return true;
    case LinkUse::HandToDevice:
        qk::Outbox::openURL(url);
        // A page opened on such a link alone would be left blank behind the phone or mail page:
        // it closes once the link is handed over.
        if (webView.url().empty())
            qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(0), [this] { back(); });
        return false;
    case LinkUse::Ignore:
        qk::NSLog("browser: not opening " + url.substr(0, 200));
        // A page that is nothing but such a link would stay blank.
        if (webView.url().empty())
            showLoadFailed("这个链接无法在这里打开", false);
        return false;
    }
    return false;
}

void WebBrowserViewController::showLoadFailed(const std::string& why, bool offerRetry)
{
    loadFailedLabel->setText(why);
    retryButton->setHidden(!offerRetry);
    loadFailedView->setHidden(false);
}

void WebBrowserViewController::retry()
{
    loadFailedView->setHidden(true);
    if (newsWebView->url().empty())
        newsWebView->loadRequest(m_page.urlString);
    else
        newsWebView->reload();
}

void WebBrowserViewController::webViewDidStartLoad(qk::WebView&)
{
    loadFailedView->setHidden(true);
    activityIndicator->setHidden(false);
    activityIndicator->startAnimating();
}

void WebBrowserViewController::webViewDidFinishLoad(qk::WebView&)
{
    activityIndicator->stopAnimating();
    activityIndicator->setHidden(true);
}

void WebBrowserViewController::didFailLoadWithError(qk::WebView&, const std::string&)
{
    activityIndicator->stopAnimating();
    showLoadFailed(EmptyNote::pageNotLoaded(qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0), true);
}
