#include "tools/CaiPiaoBaoViewController.h"

#include "pages/EmptyNote.h"
#include "pages/SwipeBack.h"
#include "platform/graphics/Font.h"
#include "platform/net/NetworkProbe.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kStatusBar = 20;
constexpr double kBarHeight = 44;
} // namespace

std::shared_ptr<CaiPiaoBaoViewController> CaiPiaoBaoViewController::init(std::string urlString)
{
    auto page = std::make_shared<CaiPiaoBaoViewController>();
    page->m_urlString = std::move(urlString);
    return page;
}

CaiPiaoBaoViewController::~CaiPiaoBaoViewController()
{
    if (newsWebView) {
        newsWebView->stopLoading();
        newsWebView->setDelegate(nullptr);
    }
}

std::shared_ptr<qk::Button> CaiPiaoBaoViewController::addBarButton(
    const char* name, const char* title, double x, void (CaiPiaoBaoViewController::*action)())
{
    auto button = std::make_shared<qk::Button>(qk::Rect { x, downImageView->frame().y() + 4, 64, 36 });
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(qk::Color::white());
    button->setTitleFont(qk::Font::systemFont(16));
    button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [this, action](qk::Control&) { (this->*action)(); });
    view()->addSubview(button);
    return button;
}

void CaiPiaoBaoViewController::loadView()
{
    auto page = std::make_shared<qk::View>(qk::Screen::main().bounds());
    page->setName("CaiPiaoBaoView");
    page->setBackgroundColor(qk::Color::white());
    setView(page);
}

void CaiPiaoBaoViewController::viewDidLoad()
{
    // The bar sits at the bottom of every screen class; the web view fills what is above it.
    qk::Rect bounds = qk::Screen::main().bounds();
    double width = bounds.width(), height = bounds.height();
    newsWebView = std::make_shared<qk::WebView>(qk::Rect { 0, kStatusBar, width, height - kStatusBar - kBarHeight });
    newsWebView->setName("newsWebView");
    newsWebView->setDelegate(this);
    view()->addSubview(newsWebView);

    downImageView = std::make_shared<qk::ImageView>(qk::Rect { 0, height - kBarHeight, width, kBarHeight });
    downImageView->setName("downImageView");
    downImageView->setBackgroundColor(qk::Color { 0.16, 0.45, 0.75, 1 });
    view()->addSubview(downImageView);
    double step = width / 4;
    backBtn = addBarButton("backBtn", "关闭", (step - 64) / 2, &CaiPiaoBaoViewController::back);
    // 后退 steps back in the web page's history; 关闭 leaves the page.
    backBtn->markAsWayBack();
    goBackButton = addBarButton("goBack", "后退", step + (step - 64) / 2, &CaiPiaoBaoViewController::goBack);
    goForwardButton
        = addBarButton("goForward", "前进", 2 * step + (step - 64) / 2, &CaiPiaoBaoViewController::goForward);
    refreshBtn
        = addBarButton("refreshBtn", "刷新", 3 * step + (step - 64) / 2, &CaiPiaoBaoViewController::reloadDidPush);

    activityIndicator = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::Gray);
    activityIndicator->setName("activityIndicator");
    activityIndicator->setFrame({ (width - 37) / 2, (height - 37) / 2, 37, 37 });
    view()->addSubview(activityIndicator);
    loadFailedLabel = EmptyNote::add(*view(), "loadFailedLabel", { 10, kStatusBar + 80, width - 20, 24 }, "");
    loadFailedLabel->setHidden(true);

    // Something that is no web address loads nothing.
    if (m_urlString.starts_with("http://") || m_urlString.starts_with("https://"))
        newsWebView->loadRequest(m_urlString);
    activityIndicator->setHidden(true);

    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

void CaiPiaoBaoViewController::reloadDidPush()
{
    newsWebView->reload();
}

void CaiPiaoBaoViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void CaiPiaoBaoViewController::goBack()
{
    newsWebView->goBack();
}

void CaiPiaoBaoViewController::goForward()
{
    newsWebView->goForward();
}

void CaiPiaoBaoViewController::webViewDidStartLoad(qk::WebView&)
{
    loadFailedLabel->setHidden(true);
    activityIndicator->startAnimating();
}

void CaiPiaoBaoViewController::webViewDidFinishLoad(qk::WebView&)
{
    activityIndicator->stopAnimating();
}

void CaiPiaoBaoViewController::didFailLoadWithError(qk::WebView&, const std::string&)
{
    activityIndicator->stopAnimating();
    loadFailedLabel->setText(
        EmptyNote::pageNotLoaded(qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0) + "，点“刷新”重试");
    loadFailedLabel->setHidden(false);
}
