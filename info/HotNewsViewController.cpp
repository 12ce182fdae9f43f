#include "info/HotNewsViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "info/HotNewsCell.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

HotNewsViewController::~HotNewsViewController()
{
    if (tview) {
        tview->setDataSource(nullptr);
        tview->setDelegate(nullptr);
    }
}

void HotNewsViewController::loadView()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width();
    m_view = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    m_view->setName("HotNewsViewController");
    m_view->setClipsToBounds(true);
    m_view->setBackgroundColor(qk::Color::white());
    auto background = std::make_shared<qk::ImageView>(QKGlobal::setBackGroundImageView());
    background->setFrame(screen);
    background->setContentMode(qk::ContentMode::AspectFill);
    m_view->addSubview(background);

    auto bar = std::make_shared<qk::ImageView>(qk::Image::named("sx_top.png"));
    bar->setName("titleBar");
    bar->setFrame({ 0, 0, W, 58 });
    bar->setContentMode(qk::ContentMode::ScaleToFill);
    m_view->addSubview(bar);
    statusLabel = std::make_shared<qk::Label>(qk::Rect { 0, 0, W, 20 });
    statusLabel->setName("statusLabel");
    statusLabel->setBackgroundColor(qk::Color::clear());
    m_view->addSubview(statusLabel);
    auto title = std::make_shared<qk::Label>(qk::Rect { 60, 22, W - 120, 30 });
    title->setName("titleLabel");
    title->setText("热点新闻");
    title->setFont(qk::Font::boldSystemFont(18));
    title->setTextColor(qk::Color::white());
    title->setTextAlignment(qk::TextAlignment::Center);
    m_view->addSubview(title);
    auto back = std::make_shared<qk::Button>(qk::Rect { 5, 22, 50, 30 });
    back->setName("pressBack");
    back->setTitle("返回");
    back->setTitleColor(qk::Color::white());
    back->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) { pressBack(); });
    m_view->addSubview(back);
    titleLine = std::make_shared<qk::Label>(qk::Rect { 0, 57, W, 1 });
    titleLine->setName("titleLine");
    titleLine->setBackgroundColor(qk::Color::rgb255(200, 200, 200));
    m_view->addSubview(titleLine);

    tview = std::make_shared<qk::TableView>(qk::Rect { 0, 58, 320, 500 });
    tview->setName("tview");
    tview->setBackgroundColor(qk::Color::white());
    m_view->addSubview(tview);
    setView(m_view);
}

void HotNewsViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    if (QKGlobal::isIPhone6Plus() || QKGlobal::isIPhone6()) {
        m_view->setFrame(screen);
        tview->setFrame({ 0, 58, W, H - 68 });
        if (QKGlobal::isIPhone6Plus()) {
            qk::Rect line = titleLine->frame();
            titleLine->setFrame({ line.x(), line.y(), line.width(), 1.0 / 3 });
        }
    } else if (QKGlobal::isIPhone5()) {
        m_view->setFrame({ 0, 0, 320, 568 });
        tview->setFrame({ 0, 58, 320, 500 });
    } else {
        m_view->setFrame({ 0, 0, 320, 480 });
        tview->setFrame({ 0, 58, 320, 420 });
    }
}

void HotNewsViewController::viewDidLoad()
{
    setViewFrame();
    tview->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    tview->setDataSource(this);
    tview->setDelegate(this);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressBack(); });
}

int HotNewsViewController::numberOfRowsInSection(qk::TableView&, int)
{
    // Element 0 is the card's id; a missing array gives an empty list.
    return m_hotNewArray.size() > 0 ? int(m_hotNewArray.size()) - 1 : 0;
}

std::shared_ptr<qk::TableViewCell> HotNewsViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell
        = std::static_pointer_cast<HotNewsCell>(table.dequeueReusableCellWithIdentifier(HotNewsCell::kIdentifier));
    if (!cell) {
        cell = std::make_shared<HotNewsCell>();
        cell->setSelectionStyle(qk::TableViewCellSelectionStyle::Gray);
    }
    qk::Plist item = m_hotNewArray.at(std::size_t(indexPath.row) + 1);
    cell->setName("hotRow" + std::to_string(indexPath.row + 1));
    cell->txtLabel->setFont(qk::Font::systemFont(15));
    cell->txtLabel->setText(item.get("title").string());
    cell->numlabel->setFont(qk::Font::systemFont(14));
    cell->numlabel->setBackgroundColor(qk::Color::clear());
    cell->numlabel->setText("HOT" + std::to_string(indexPath.row + 1));
    return cell;
}

void HotNewsViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    qk::Plist item = m_hotNewArray.at(std::size_t(indexPath.row) + 1);
    std::string url = item.get("url").string();
    if (!url.empty()) {
        WebBrowserViewControllerArguments arguments;
        arguments.url = qk::escapeForURL(url);
        arguments.turnFlag = 3;
        auto page = PageRegistry::make("WebBrowserViewController", *this, arguments);
        if (auto* navigation = navigationController(); navigation && page)
            navigation->pushViewController(page, qk::Animated::Yes);
    } else {
        qk::NSLog("hot news: item " + std::to_string(indexPath.row + 1) + " has no address");
    }
    table.deselectRowAtIndexPath(indexPath, qk::Animated::Yes);
}

void HotNewsViewController::pressBack()
{
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
