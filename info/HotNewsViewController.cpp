#include "info/HotNewsViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "info/HotNewsCell.h"
#include "pages/PageLayout.h"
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
    double W = qk::Screen::main().bounds().width();
    m_frame = PageFrame::build({ .viewName = "HotNewsViewController" }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText("热点新闻");
    m_frame.addBackBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
    statusLabel = std::make_shared<qk::Label>(qk::Rect { 0, 0, W, 20 });
    statusLabel->setName("statusLabel");
    statusLabel->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(statusLabel);
    titleLine = std::make_shared<qk::Label>(qk::Rect { 0, 57, W, 1 });
    titleLine->setName("titleLine");
    titleLine->setBackgroundColor(qk::Color::rgb255(200, 200, 200));
    m_frame.view->addSubview(titleLine);

    tview = std::make_shared<qk::TableView>(qk::Rect { 0, 58, 320, 500 });
    tview->setName("tview");
    tview->setBackgroundColor(qk::Color::white());
    m_frame.view->addSubview(tview);
    setView(m_frame.view);
}

void HotNewsViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    if (PageLayout::current().wide) {
        m_frame.view->setFrame(screen);
        tview->setFrame({ 0, 58, W, H - 68 });
        if (PageLayout::current().is(qk::DeviceClass::Phone55)) {
            qk::Rect line = titleLine->frame();
            titleLine->setFrame({ line.x(), line.y(), line.width(), 1.0 / 3 });
        }
    } else if (PageLayout::current().is(qk::DeviceClass::Phone4)) {
        m_frame.view->setFrame({ 0, 0, 320, 568 });
        tview->setFrame({ 0, 58, 320, 500 });
    } else {
        m_frame.view->setFrame({ 0, 0, 320, 480 });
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
