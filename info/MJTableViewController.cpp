#include "info/MJTableViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalStore.h"
#include "engine/QKGlobalTheme.h"
#include "info/newsListTableViewCell.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Font.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkProbe.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

MJTableViewController::MJTableViewController(const qk::Plist&, std::string nextPageUrl)
    : m_rows(std::move(nextPageUrl))
{
}

MJTableViewController::~MJTableViewController()
{
    if (_nativeAd)
        _nativeAd->setDelegate(nullptr);
    if (tview) {
        tview->setDataSource(nullptr);
        tview->setDelegate(nullptr);
    }
    qk::NSLog("MJTableViewController--dealloc---");
}

void MJTableViewController::setRandomSource(NewsText::RandomSource random)
{
    m_rows.setRandomSource(std::move(random));
}

std::string MJTableViewController::partnerAppAddress()
{
    return QKGlobal::StorePageURL(QKGlobal::kStoreIdNewsReader);
}

void MJTableViewController::loadView()
{
    double W = qk::Screen::main().bounds().width();
    m_frame = PageFrame::build({ .viewName = "MJTableViewController" }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText("新闻资讯");
    // The bar's right end holds the partner's and the back buttons: the title stands at the left.
    m_frame.titleLabel->setFrame({ 15, 22, 150, 30 });
    m_frame.titleLabel->setTextAlignment(qk::TextAlignment::Left);
    imagesTaiTou = m_frame.imagesxTop;
    imagesTaiTou->setName("imagesTaiTou");
    statusLabel = std::make_shared<qk::Label>(qk::Rect { 0, 0, W, 20 });
    statusLabel->setName("statusLabel");
    statusLabel->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(statusLabel);
    // The larger back area lies under the back title, right of the partner's button.
    backBigBtn = m_frame.addBarButton("backBigBtn", "", { 258, 20, 62, 35 }, [this] { back(); });
    backBtn = m_frame.addBackBarButton("backBtn", "返回", { 280, 22, 36, 30 }, [this] { back(); });
    zakerBtn = m_frame.addBarButton("zakerBtn", "下载", { 227, 22, 31, 30 }, [this] { getAppZaker(); });
    for (auto* button : { backBtn.get(), zakerBtn.get() })
        button->setTitleFont(qk::Font::systemFont(14));

    tview = std::make_shared<qk::TableView>(qk::Rect { 0, 58, 320, 500 });
    tview->setName("tview");
    tview->setBackgroundColor(qk::Color::white());
    m_frame.view->addSubview(tview);
    setView(m_frame.view);
}

void MJTableViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    auto moveX = [](qk::View& view, double x) {
        qk::Rect f = view.frame();
        view.setFrame({ x, f.y(), f.width(), f.height() });
    };
    if (PageLayout::current().wide) {
        m_frame.view->setFrame(screen);
        tview->setFrame({ 0, 58, W, H - 68 });
        if (PageLayout::current().is(qk::DeviceClass::Phone55)) {
            moveX(*zakerBtn, zakerBtn->frame().x() + (W - 320));
            moveX(*backBtn, backBtn->frame().x() + (W - 320));
        } else {
            moveX(*zakerBtn, W - 93);
            moveX(*backBtn, W - 40);
        }
        moveX(*backBigBtn, W - 62);
    } else if (PageLayout::current().is(qk::DeviceClass::Phone4)) {
        m_frame.view->setFrame({ 0, 0, 320, 568 });
        tview->setFrame({ 0, 58, 320, 500 });
    } else {
        m_frame.view->setFrame({ 0, 0, 320, 480 });
        tview->setFrame({ 0, 58, 320, 420 });
    }
}

void MJTableViewController::viewDidLoad()
{
    tview->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    tview->setDataSource(this);
    tview->setDelegate(this);
    setViewFrame();
    addFooter();
    sendPageRequest();
    _nativeAd = qk::NativeAdClient::create(kPublisherId, kPlacementId, this, this);
    _nativeAd->loadAd();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

void MJTableViewController::sendPageRequest()
{
    auto url = m_rows.nextRequest();
    if (!url)
        return;
    // The client's own time-out; a failed page shows nothing, and the next pull-up asks again.
    qk::HTTPClient::shared().send(qk::HTTPRequest::get(*url), qk::Owner(m_alive), [this](qk::HTTPResult result) {
        if (result.ok()) {
            requestFinished(result);
        } else {
            m_rows.pageFailed();
            sayWhyNoMore(Page::Failed);
        }
    });
}

void MJTableViewController::requestFinished(const qk::HTTPResult& request)
{
    bool added = m_rows.pageArrived(request.response.body);
    tview->reloadData();
    sayWhyNoMore(added ? Page::Arrived : Page::Failed);
}

void MJTableViewController::sayWhyNoMore(Page page)
{
    if (m_rows.nextPageUrl().empty()) {
        tview->setPullUpFooterRest(m_rows.rows().empty() ? "暂时没有新闻" : "没有更多新闻了", qk::PullUp::Ended);
    } else if (page == Page::Failed && m_rows.rows().empty()) {
        bool network = qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0;
        tview->setPullUpFooterRest(
            network ? "新闻暂时无法加载，上拉重试" : "没有网络连接，上拉重试", qk::PullUp::LoadsMore);
    } else {
        tview->setPullUpFooterRest("", qk::PullUp::LoadsMore);
    }
}

void MJTableViewController::nativeAdLoaded(const qk::NativeAd& ad)
{
    m_ad = ad;
    // A missing text shows as empty; the small picture, else the large one.
    if (m_rows.adArrived({ ad.title, ad.brief, ad.actionText, ad.iconURL.empty() ? ad.mediaURL : ad.iconURL }))
        tview->reloadData();
    _nativeAd->attachAd(ad);
}

void MJTableViewController::nativeAdFailed(const std::string& error)
{
    qk::NSLog("<Native Ad error = " + error + ">");
}

void MJTableViewController::addFooter()
{
    tview->setPullUpFooter([this] {
        qk::performAfterDelay(qk::Owner(m_alive), qk::Seconds(0), [this] { doneWithView(); });
        qk::NSLog("PullUpFooter----开始进入刷新状态");
    });
}

void MJTableViewController::doneWithView()
{
    sendPageRequest();
    tview->endRefreshing();
}

std::shared_ptr<qk::TableViewCell> MJTableViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    const NewsModel& model = m_rows.rows().at(std::size_t(indexPath.row));
    bool picture = !model.newsImage.empty();
    std::shared_ptr<newsWithoutNoImageTableViewCell> cell;
    if (auto reused = table.dequeueReusableCellWithIdentifier(
            picture ? newsListTableViewCell::kIdentifier : newsWithoutNoImageTableViewCell::kIdentifier))
        cell = std::static_pointer_cast<newsWithoutNoImageTableViewCell>(reused);
    if (!cell) {
        if (picture)
            cell = std::make_shared<newsListTableViewCell>();
        else
            cell = std::make_shared<newsWithoutNoImageTableViewCell>();
        // The row's button tells its row by its tag.
        cell->button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this](qk::Control& sender) { newsInfoDescription(static_cast<qk::Button&>(sender)); });
    }
    cell->setName("newsRow" + std::to_string(indexPath.row));
    cell->title->setText(model.newstitle);
    cell->setContentText(NewsText::rowText(model.newscontent));
    if (picture)
        std::static_pointer_cast<newsListTableViewCell>(cell)->loadPicture(model.newsImage);
    cell->button->setTag(indexPath.row);
    cell->button->setTitle(NewsText::packedPage(model.newsurl, model.newstitle));
    return cell;
}

void MJTableViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    qk::NSLog("tag == " + std::to_string(indexPath.row));
}

void MJTableViewController::newsInfoDescription(qk::Button& button)
{
    std::string packed = button.title();
    qk::NSLog("===>>" + packed);
    const auto& rows = m_rows.rows();
    int row = button.tag();
    if (row >= 0 && std::size_t(row) < rows.size() && rows[std::size_t(row)].isAdvertisement) {
        linkAction();
        return;
    }
    std::string picture;
    for (const auto& model : rows) {
        if (NewsText::packedPage(model.newsurl, model.newstitle) == packed)
            picture = model.newsImage;
    }
    WebBrowserViewControllerArguments arguments;
    arguments.url = packed;
    arguments.imageUrl = picture;
    arguments.turnFlag = 2;
    auto page = PageRegistry::make("WebBrowserViewController", *this, arguments);
    if (auto* navigation = navigationController(); navigation && page)
        navigation->pushViewController(page, qk::Animated::Yes);
}

void MJTableViewController::linkAction()
{
    if (_nativeAd && m_ad)
        _nativeAd->clickAd(*m_ad);
}

void MJTableViewController::getAppZaker()
{
    auto alert = std::make_shared<qk::AlertView>("ZAKER新闻下载提示", "你是否确定下载ZAKER新闻客户端？",
        weakAs<qk::AlertViewDelegate>(), "取消", std::vector<qk::Text> { "确定" });
    alert->setTag(kZakerAlertTag);
    alert->show();
}

void MJTableViewController::clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kZakerAlertTag && buttonIndex == 1)
        qk::Outbox::openURL(partnerAppAddress());
}

void MJTableViewController::back()
{
    auto* navigation = navigationController();
    if (!navigation || navigation->topViewController() != this)
        return; // a swipe and a button of one gesture both ask; the page goes once
    if (auto history = historyViewController.lock())
        navigation->popToViewController(history.get(), qk::Animated::Yes);
    else
        navigation->popViewController(qk::Animated::Yes);
}
