#include "info/WebHistoryViewController.h"

#include "engine/QKGlobalDevice.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Log.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "userdata/QKGlobalDatabase.h"

std::shared_ptr<WebHistoryViewController> WebHistoryViewController::initWithString(std::string dataString)
{
    auto page = std::make_shared<WebHistoryViewController>();
    page->m_dataString = std::move(dataString);
    return page;
}

WebHistoryViewController::~WebHistoryViewController()
{
    if (historyWebView) {
        historyWebView->stopLoading();
        historyWebView->setDelegate(nullptr);
    }
}

std::string WebHistoryViewController::addressOfDay(const std::string& dataString)
{
    auto rows = QKGlobal::SelectDataBySql("select * from HistoryTodayBaiDu where date = ?1", 2, { dataString });
    if (rows.empty() || rows.front()[1].empty())
        return {};
    const std::string& path = rows.front()[1];
    if (path.starts_with("http://") || path.starts_with("https://"))
        return path;
    return qk::ServiceURLs::url(qk::Service::Partners, path);
}

void WebHistoryViewController::loadView()
{
    // The frames of the 3.5-inch screen; the larger screens move the bottom bar down below.
    auto page = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    page->setName("WebHistoryViewController");
    page->setBackgroundColor(qk::Color::white());
    topStatusLabel = page->add<qk::View>(qk::Rect { 0, 0, 320, 20 });
    topStatusLabel->setName("topStatusLabel");
    topStatusLabel->setBackgroundColor(qk::Color::rgb255(45, 45, 45));
    historyWebView = page->add<qk::WebView>(qk::Rect { 0, 20, 320, 420 });
    historyWebView->setName("historyWebView");
    downImage = ViewKit::picture(*page, "downImage", { 0, 441, 320, 40 });
    downImage->setBackgroundColor(qk::Color::rgb255(45, 45, 45));
    auto barButton
        = [&](const char* name, const char* picture, qk::Rect frame, void (WebHistoryViewController::*action)()) {
              auto button = ViewKit::button(
                  *page, name, frame, qk::Owner(weak_from_this()), [this, action] { (this->*action)(); });
              button->setImage(qk::Image::named(picture));
              return button;
          };
    refreshButton
        = barButton("refreshButton", "shuaxin.png", { 0, 443, 39, 35 }, &WebHistoryViewController::refreshActton);
    backButton = barButton("backButton", "memo_back.png", { 278, 443, 39, 35 }, &WebHistoryViewController::backActton);
    backButton->markAsWayBack();
    webIndicator = page->add<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::Gray);
    webIndicator->setName("webIndicator");
    webIndicator->setHidesWhenStopped(false);
    webIndicator->setHidden(true);
    setView(page);
}

void WebHistoryViewController::viewDidLoad()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    double W = bounds.width(), H = bounds.height();
    auto moveBy = [](qk::View& view, double dx, double dy) {
        qk::Rect frame = view.frame();
        view.setFrame({ frame.x() + dx, frame.y() + dy, frame.width(), frame.height() });
    };
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(bounds);
        topStatusLabel->setFrame({ 0, 0, W, 20 });
        historyWebView->setFrame({ 0, 20, W, H - 60 });
        moveBy(*downImage, 0, H - 480);
        downImage->setFrame({ downImage->frame().x(), downImage->frame().y(), W, downImage->frame().height() });
        moveBy(*refreshButton, 0, H - 480);
        moveBy(*backButton, W - 320, H - 480);
    } else if (QKGlobal::isIPhone5()) {
        view()->setFrame({ 0, 0, 320, 568 });
        historyWebView->setFrame({ 0, 20, 320, 508 });
        downImage->setFrame({ 0, 529, 320, 40 });
        refreshButton->setFrame({ 0, 531, 39, 35 });
        backButton->setFrame({ 278, 531, 39, 35 });
    } else {
        view()->setFrame({ 0, 0, 320, 480 });
    }
    qk::Rect web = historyWebView->frame();
    webIndicator->setFrame({ web.x() + (web.width() - 37) / 2, web.y() + (web.height() - 37) / 2, 37, 37 });

    historyWebView->setDelegate(this);
    std::string address = addressOfDay(m_dataString);
    // A day the table does not know has no page: the view stays empty and nothing loads.
    if (address.empty())
        qk::NSLog("history web page: no address for the day " + m_dataString);
    else
        historyWebView->loadRequest(address);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { backActton(); });
}

void WebHistoryViewController::refreshActton()
{
    if (historyWebView->url().empty())
        return;
    historyWebView->reload();
    webIndicator->setHidden(false);
    webIndicator->startAnimating();
}

void WebHistoryViewController::backActton()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void WebHistoryViewController::webViewDidStartLoad(qk::WebView&)
{
    webIndicator->setHidden(false);
    webIndicator->startAnimating();
}

void WebHistoryViewController::webViewDidFinishLoad(qk::WebView&)
{
    webIndicator->stopAnimating();
    webIndicator->setHidden(true);
}

void WebHistoryViewController::didFailLoadWithError(qk::WebView&, const std::string&)
{
    // Left in sight: the page did not come, and the reload button can try again.
    webIndicator->stopAnimating();
}
