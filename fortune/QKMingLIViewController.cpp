#include "fortune/QKMingLIViewController.h"

#include "engine/QKGlobalDevice.h"
#include "fortune/FortuneViews.h"
#include "pages/PageFrame.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/MingZhongMingXiangArguments.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr const char* kIdentifier = "qksettingDentifier";
constexpr double kRowHeight = 44;
// Views this page adds to a cell, taken off again before the cell shows another row.
constexpr int kRowPartTag = 7301;

constexpr const char* kTaohua[4] = { "兔年", "马年", "鸡年", "鼠年" };
constexpr const char* kGuiren[5] = { "牛人和羊人", "鼠人和猴人", "猪人和鸡人", "蛇人和兔人", "虎人和马人" };

qk::Color rgb(int r, int g, int b)
{
    return { r / 255.0, g / 255.0, b / 255.0, 1 };
}

void addLine(qk::TableViewCell& cell, double y, double width)
{
    auto line = std::make_shared<qk::Label>(qk::Rect { 0, y, width, 1 });
    line->setTag(kRowPartTag);
    line->setBackgroundColor(rgb(255, 134, 134));
    cell.contentView().addSubview(line);
}

} // namespace

QKMingLIViewController::~QKMingLIViewController() = default;

std::string QKMingLIViewController::taohuaText(int code)
{
    return kTaohua[code >= 1 && code <= 3 ? code : 0];
}

std::string QKMingLIViewController::guirenText(int code)
{
    return kGuiren[code >= 1 && code <= 4 ? code : 0];
}

void QKMingLIViewController::loadView()
{
    auto frame = PageFrame::build(
        { .viewName = "QKMingLIViewController",
            .bar = PageFrame::Bar::Red,
            .back = PageFrame::BarButton { "backLastView", "返回", {}, [this] { backLastView(); } } },
        qk::Owner(weak_from_this()));
    frame.setTitle("命理分析");
    topView = frame.headView;
    auto root = frame.view;
    tableview = std::make_shared<qk::TableView>(qk::Rect { 0, 64, 320, 416 });
    tableview->setName("tableview");
    tableview->setDataSource(this);
    tableview->setDelegate(this);
    root->addSubview(tableview);
    setView(root);
}

void QKMingLIViewController::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    if (QKGlobal::isIPhone6Plus() || QKGlobal::isIPhone6())
        view()->setFrame(screen);
    else if (QKGlobal::isIPhone5())
        view()->setFrame({ 0, 0, 320, 568 });
    else
        view()->setFrame({ 0, 0, 320, 480 });
    tableview->setFrame({ 0, 64, W, H - 64 });
    tableview->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    tableview->setBackgroundColor(qk::Color::clear());
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { backLastView(); });
}

std::shared_ptr<qk::TableViewCell> QKMingLIViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kIdentifier);
    // A reused cell keeps nothing of the row it showed before.
    while (auto* part = cell->contentView().viewWithTag(kRowPartTag))
        part->removeFromSuperview();
    cell->setBackgroundColor(qk::Color::clear());
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    auto* text = cell->textLabel();
    text->setTextAlignment(qk::TextAlignment::Center);
    text->setTextColor(rgb(226, 27, 27));
    text->setFont(qk::Font::systemFont(16));
    text->setBackgroundColor(qk::Color::clear());
    double width = qk::Screen::main().bounds().width();
    int row = indexPath.row;
    if (row < 2) {
        auto caption = std::make_shared<qk::Label>(qk::Rect { 0, 0, 70, kRowHeight });
        caption->setTag(kRowPartTag);
        caption->setText(row == 0 ? "桃花运" : "您的贵人");
        caption->setTextColor(qk::Color::white());
        caption->setFont(qk::Font::systemFont(15));
        caption->setTextAlignment(qk::TextAlignment::Center);
        caption->setBackgroundColor(rgb(224, 13, 13));
        cell->contentView().addSubview(caption);
        text->setText(row == 0 ? taohuaText(m_taohua) : guirenText(m_guiren));
    } else {
        text->setText(m_mingliAry.at(std::size_t(row - 2)));
    }
    if (row == 0)
        addLine(*cell, 0, width);
    addLine(*cell, kRowHeight, width);
    return cell;
}

void QKMingLIViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    if (indexPath.row >= 2 && std::size_t(indexPath.row - 2) < m_mingliAry.size()) {
        auto page = PageRegistry::make(
            "MingZhongMingXiang", *this, MingZhongMingXiangArguments { m_mingliAry[std::size_t(indexPath.row - 2)] });
        if (page && navigationController())
            navigationController()->pushViewController(page, qk::Animated::Yes);
    }
    table.deselectRowAtIndexPath(indexPath, qk::Animated::Yes);
}

void QKMingLIViewController::backLastView()
{
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
