#include "info/TabEditViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "info/QKHistoryViewController.h"
#include "info/TabTable.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr const char* kCell = "cell";
constexpr int kNameTag = 101;
constexpr int kLineTag = 102;
constexpr int kAddImageTag = 103;
constexpr const char* kAddButton = "addTabAction";

const qk::Color kGrey = qk::Color::rgb255(249, 247, 247);
const qk::Color kLine = qk::Color::rgb255(215, 212, 215);

std::shared_ptr<qk::Label> addLabel(qk::TableViewCell& cell, const std::string& text, double x)
{
    auto label
        = ViewKit::label(cell, "tabName", { x, 10, 150, 30 }, qk::Font::systemFont(16), qk::Color::rgb255(51, 51, 51));
    label->setTag(kNameTag);
    label->setText(text);
    return label;
}

void addBottomLine(qk::TableViewCell& cell, double height)
{
    double thickness = QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5;
    auto line = std::make_shared<qk::View>(qk::Rect { 0, height - 1, qk::Screen::main().bounds().width(), thickness });
    line->setName("bottomLine");
    line->setTag(kLineTag);
    line->setBackgroundColor(kLine);
    cell.addSubview(line);
}

// What the last use of a reused cell added, the add button included: left on a followed row, it
// would lie over that row's delete control.
void clearCell(qk::TableViewCell& cell)
{
    for (int tag : { kNameTag, kLineTag, kAddImageTag })
        while (auto* view = cell.viewWithTag(tag))
            view->removeFromSuperview();
    while (auto* button = cell.viewNamed(kAddButton))
        button->removeFromSuperview();
}

std::vector<std::string> ids(const QKGlobal::Rows& rows)
{
    std::vector<std::string> result;
    for (const auto& row : rows)
        result.push_back(row.at(0));
    return result;
}

} // namespace

TabEditViewController::~TabEditViewController()
{
    if (tabTableview) {
        tabTableview->setDataSource(nullptr);
        tabTableview->setDelegate(nullptr);
    }
}

void TabEditViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "TabEditViewController" }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText("编辑资讯卡片");
    m_frame.addBackBarButton(
        "returnPreViewController", "返回", { 5, 22, 50, 30 }, [this] { returnPreViewController(); });
    tabTableview = std::make_shared<qk::TableView>(qk::Rect {});
    tabTableview->setName("tabTableview");
    tabTableview->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(tabTableview);
    setView(m_frame.view);
}

void TabEditViewController::viewDidLoad()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    view()->setFrame(bounds);
    topViewConstraint = 64;
    tabTableview->setFrame(
        { 0, topViewConstraint, bounds.width(), bounds.height() - topViewConstraint - PageFrame::kBottomMargin });
    tabTableview->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    selectMutbleArray = TabTable::selectedRows();
    unSelectedMutableArray = TabTable::unselectedRows();
    tabTableview->setDataSource(this);
    tabTableview->setDelegate(this);
    tabTableview->setEditing(true, qk::Animated::Yes);
    tabTableview->reloadData();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { returnPreViewController(); });
}

// Table ---------------------------------------------------------------------------------------

int TabEditViewController::numberOfRowsInSection(qk::TableView&, int)
{
    return followedCount() + int(unSelectedMutableArray.size()) + 1;
}

std::shared_ptr<qk::TableViewCell> TabEditViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kCell);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Value1, kCell);
    clearCell(*cell);
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    double height = table.rowHeight();
    int row = indexPath.row;
    int followed = followedCount();
    if (row < followed) {
        cell->setName("followed." + std::to_string(row));
        cell->setBackgroundColor(qk::Color::white());
        addLabel(*cell, selectMutbleArray[std::size_t(row)].at(1), 50);
        addBottomLine(*cell, height);
        return cell;
    }
    cell->setBackgroundColor(kGrey);
    if (row == followed) {
        cell->setName("divider");
        addLabel(*cell, unSelectedMutableArray.empty() ? kAllFollowed : kNotFollowed, 10);
        addBottomLine(*cell, height);
        return cell;
    }
    int index = row - followed - 1;
    cell->setName("unfollowed." + std::to_string(index));
    addLabel(*cell, unSelectedMutableArray[std::size_t(index)].at(1), 50);
    addBottomLine(*cell, height);
    auto image = std::make_shared<qk::ImageView>(qk::Rect { 10, 10, 26.5, 26.5 });
    image->setTag(kAddImageTag);
    image->setImage(qk::Image::named("addTab.png"));
    cell->addSubview(image);
    auto button = std::make_shared<qk::Button>(qk::Rect { 0, 0, 47, 44 });
    button->setName(kAddButton);
    button->setTag(index);
    button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
        [this](qk::Control& sender) { addTabAction(static_cast<qk::Button&>(sender)); });
    cell->addSubview(button);
    return cell;
}

bool TabEditViewController::canEditRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    return indexPath.row < followedCount();
}

bool TabEditViewController::canMoveRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    return indexPath.row < followedCount();
}

void TabEditViewController::commitEditingStyle(
    qk::TableView& table, qk::TableViewCellEditingStyle, qk::IndexPath indexPath)
{
    if (indexPath.row >= followedCount())
        return;
    auto row = selectMutbleArray.begin() + indexPath.row;
    unSelectedMutableArray.push_back(std::move(*row));
    selectMutbleArray.erase(row);
    table.reloadData();
}

void TabEditViewController::addTabAction(qk::Button& button)
{
    int index = button.tag();
    if (index < 0 || index >= int(unSelectedMutableArray.size()))
        return;
    auto row = unSelectedMutableArray.begin() + index;
    selectMutbleArray.push_back(std::move(*row));
    unSelectedMutableArray.erase(row);
    tabTableview->reloadData();
}

qk::IndexPath TabEditViewController::targetIndexPathForMoveFromRowAtIndexPath(
    qk::TableView&, qk::IndexPath from, qk::IndexPath proposed)
{
    // Onto the divider or below it: back where it came from.
    return proposed.row >= followedCount() ? from : proposed;
}

void TabEditViewController::moveRowAtIndexPath(qk::TableView&, qk::IndexPath from, qk::IndexPath to)
{
    int followed = followedCount();
    if (from.row >= followed || to.row >= followed || from.row == to.row)
        return;
    auto row = std::move(selectMutbleArray[std::size_t(from.row)]);
    selectMutbleArray.erase(selectMutbleArray.begin() + from.row);
    selectMutbleArray.insert(selectMutbleArray.begin() + to.row, std::move(row));
}

// Leaving -------------------------------------------------------------------------------------

void TabEditViewController::returnPreViewController()
{
    auto saved = TabTable::saveSelection(ids(selectMutbleArray), ids(unSelectedMutableArray));
    if (!saved.committed) {
        // The choice stays on the page and leaving again tries again; a save that keeps failing
        // must not hold the user here.
        std::make_shared<qk::AlertView>("", "保存失败，请稍后再试", weakAs<qk::AlertViewDelegate>(), "确定",
            std::vector<qk::Text> { kLeaveUnsaved })
            ->show();
        return;
    }
    if (auto page = qkhistoryViewController.lock())
        page->updateTabTableView();
    leave();
}

void TabEditViewController::didDismissWithButtonIndex(qk::AlertView&, int buttonIndex)
{
    if (buttonIndex == 1)
        leave();
}

void TabEditViewController::leave()
{
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
