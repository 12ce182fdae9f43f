#include "info/MJTableViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalStore.h"
#include "engine/QKGlobalTheme.h"
#include "info/newsListTableViewCell.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Font.h"
#include "platform/net/HTTPClient.h"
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
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width();
    m_view = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    m_view->setName("MJTableViewController");
    m_view->setClipsToBounds(true);
    m_view->setBackgroundColor(qk::Color::white());
    auto background = std::make_shared<qk::ImageView>(QKGlobal::setBackGroundImageView());
    background->setFrame(screen);
    background->setContentMode(qk::ContentMode::AspectFill);
    m_view->addSubview(background);

    statusLabel = std::make_shared<qk::Label>(qk::Rect { 0, 0, W, 20 });
    statusLabel->setName("statusLabel");
    // The header bar's own colour, on top of the theme picture.
    statusLabel->setBackgroundColor(qk::Color { 11 / 255.0, 61 / 255.0, 46 / 255.0, 0.85 });
    m_view->addSubview(statusLabel);
    imagesTaiTou = std::make_shared<qk::ImageView>(qk::Image::named("sx_top.png"));
    imagesTaiTou->setName("imagesTaiTou");
    imagesTaiTou->setFrame({ 0, 20, 320, 35 });
    imagesTaiTou->setContentMode(qk::ContentMode::ScaleToFill);
    m_view->addSubview(imagesTaiTou);
    auto title = std::make_shared<qk::Label>(qk::Rect { 15, 20, 150, 35 });
    title->setName("titleLabel");
    title->setText("新闻资讯");
    title->setFont(qk::Font::boldSystemFont(18));
    title->setTextColor(qk::Color::white());
    m_view->addSubview(title);

    auto barButton = [this](const char* name, const qk::Rect& frame, const char* text, std::function<void()> action) {
        auto button = std::make_shared<qk::Button>(frame);
        button->setName(name);
        button->setTitle(text);
        button->setTitleColor(qk::Color::white());
        button->setTitleFont(qk::Font::systemFont(14));
        button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [action = std::move(action)](qk::Control&) { action(); });
        m_view->addSubview(button);
        return button;
    };
    // The larger back area lies under the arrow, right of the partner's button.
    backBigBtn = barButton("backBigBtn", { 258, 20, 62, 35 }, "", [this] { back(); });
    backBtn = barButton("backBtn", { 280, 23, 36, 30 }, "返回", [this] { back(); });
    zakerBtn = barButton("zakerBtn", { 227, 23, 31, 30 }, "下载", [this] { getAppZaker(); });

    tview = std::make_shared<qk::TableView>(qk::Rect { 0, 58, 320, 500 });
    tview->setName("tview");
    tview->setBackgroundColor(qk::Color::white());
    m_view->addSubview(tview);
    setView(m_view);
}

void MJTableViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    auto moveX = [](qk::View& view, double x) {
        qk::Rect f = view.frame();
        view.setFrame({ x, f.y(), f.width(), f.height() });
    };
    if (QKGlobal::isIPhone6Plus() || QKGlobal::isIPhone6()) {
        m_view->setFrame(screen);
        tview->setFrame({ 0, 58, W, H - 68 });
        if (QKGlobal::isIPhone6Plus()) {
            moveX(*zakerBtn, zakerBtn->frame().x() + (W - 320));
            moveX(*backBtn, backBtn->frame().x() + (W - 320));
        } else {
            moveX(*zakerBtn, W - 93);
            moveX(*backBtn, W - 40);
        }
        moveX(*backBigBtn, W - 62);
    } else if (QKGlobal::isIPhone5()) {
        m_view->setFrame({ 0, 0, 320, 568 });
        tview->setFrame({ 0, 58, 320, 500 });
    } else {
        m_view->setFrame({ 0, 0, 320, 480 });
        tview->setFrame({ 0, 58, 320, 420 });
    }
    // The header bar spans the screen on the wide phones too.
    imagesTaiTou->setFrame({ 0, 20, W, 35 });
}

void MJTableViewController::viewDidLoad()
{
    tview->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    tview->setDataSource(this);
    tview->setDelegate(this);
    setViewFrame();
    addFooter();
    sendPageRequest();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

void MJTableViewController::sendPageRequest()
{
    auto url = m_rows.nextRequest();
    if (!url)
        return;
    // The client's own time-out; a failed page shows nothing, and the next pull-up asks again.
    qk::HTTPClient::shared().send(qk::HTTPRequest::get(*url), qk::Owner(m_alive), [this](qk::HTTPResult result) {
        if (result.ok())
            requestFinished(result);
        else
            m_rows.pageFailed();
    });
}

void MJTableViewController::requestFinished(const qk::HTTPResult& request)
{
    m_rows.pageArrived(request.response.body);
    tview->reloadData();
}

void MJTableViewController::adLoaded(const NewsListRows::Ad& ad)
{
    if (m_rows.adArrived(ad))
        tview->reloadData();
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
    cell->content->setText(NewsText::rowText(model.newscontent));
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
    qk::NSLog("news list: the ad client is not built yet");
}

void MJTableViewController::getAppZaker()
{
    auto alert = std::make_shared<qk::AlertView>("ZAKER新闻下载提示", "你是否确定下载ZAKER新闻客户端？",
        weakAs<qk::AlertViewDelegate>(), "取消", std::vector<std::string> { "确定" });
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
