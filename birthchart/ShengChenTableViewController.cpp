#include "birthchart/ShengChenTableViewController.h"

#include "birthchart/QkSetSCBZvViewController.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "pages/arguments/QkSetSCBZvViewControllerArguments.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "userdata/ShengChenTable.h"

#include <cstdlib>

namespace {

const std::string kCellIdentifier = "ShengChenTableViewCell";

int number(const std::vector<std::string>& row, std::size_t index)
{
    return index < row.size() ? std::atoi(row[index].c_str()) : 0;
}

// A record's date: its lunar date without the leap mark when it was entered by a lunar date,
// else its solar date without leading zeros.
std::string dateText(const std::vector<std::string>& row)
{
    int year = number(row, 2), month = number(row, 3), day = number(row, 4);
    if (number(row, 7) != 0) {
        auto lunar = QKGlobal::GetNLDate(year, month, day);
        return QKGlobal::GetCaptionByKey("QKAPP_NL") + " "
            + (lunar ? QKGlobal::FormatNLDateTextt(lunar->year, lunar->month, lunar->day) : std::string());
    }
    return QKGlobal::GetCaptionByKey("QKAPP_GL") + " " + QKGlobal::FormatGLDateTextEx(year, month, day);
}

} // namespace

ShengChenTableViewCell::ShengChenTableViewCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kCellIdentifier)
{
    double width = qk::Screen::main().bounds().width();
    double shift = (width - 320) / 2;
    auto& content = contentView();
    upLabel = ViewKit::label(content, "upLabel", { 0, 0, width, 0.5 }, qk::Font::systemFont(1), qk::Color::clear());
    upLabel->setBackgroundColor(qk::Color { 0.8, 0.8, 0.8, 1 });
    titleLable = ViewKit::label(
        content, "titleLable", { 15, 0, 110, 43 }, qk::Font::boldSystemFont(16), qk::Color { 0.2, 0.2, 0.2, 1 });
    contentLable = ViewKit::label(content, "contentLable", { shift + 118, 0, 196, 43 }, qk::Font::systemFont(13),
        qk::Color { 0.35, 0.35, 0.35, 1 });
    contentLable->setNumberOfLines(2);
    contentLable->setLineBreakMode(qk::LineBreak::CharWrap);
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
}

ShengChenTableViewController::~ShengChenTableViewController()
{
    if (shengChenTable) {
        shengChenTable->setDataSource(nullptr);
        shengChenTable->setDelegate(nullptr);
    }
}

void ShengChenTableViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "ShengChenTableView" }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText("生辰管理");
    m_frame.addBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
    qk::Rect bounds = m_frame.view->bounds();
    shengChenTable = std::make_shared<qk::TableView>(qk::Rect {
        0, PageFrame::kBarHeight, bounds.width(), bounds.height() - PageFrame::kBarHeight - PageFrame::kBottomMargin });
    shengChenTable->setName("shengChenTable");
    shengChenTable->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    shengChenTable->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(shengChenTable);
    setView(m_frame.view);
}

void ShengChenTableViewController::viewDidLoad()
{
    shengChenTable->setDataSource(this);
    shengChenTable->setDelegate(this);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressBack(); });
    loadData();
}

void ShengChenTableViewController::loadData()
{
    shengChenMutableArray = ShengChenTable::all();
    MutableArray.clear();
    if (shengChenMutableArray.empty()) {
        shengChenTable->setHidden(true);
        qk::Rect bounds = view()->bounds();
        emptyLabel = std::make_shared<qk::Label>(qk::Rect { 0, bounds.height() / 2 - 15, bounds.width(), 30 });
        emptyLabel->setName("emptyLabel");
        emptyLabel->setText("暂无数据");
        emptyLabel->setTextAlignment(qk::TextAlignment::Center);
        emptyLabel->setBackgroundColor(qk::Color::clear());
        view()->addSubview(emptyLabel);
        return;
    }
    for (const auto& row : shengChenMutableArray)
        MutableArray.push_back(dateText(row));
    shengChenTable->reloadData();
}

std::shared_ptr<qk::TableViewCell> ShengChenTableViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell
        = std::dynamic_pointer_cast<ShengChenTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<ShengChenTableViewCell>();
    const auto& row = shengChenMutableArray[std::size_t(indexPath.row)];
    cell->titleLable->setText(qk::userText(row.size() > 1 ? row[1] : std::string())); // the name its user gave
    cell->contentLable->setText(
        MutableArray[std::size_t(indexPath.row)] + " " + (row.size() > 6 ? row[6] : std::string()));
    cell->upLabel->setHidden(indexPath.row == 0);
    return cell;
}

void ShengChenTableViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    const auto& row = shengChenMutableArray[std::size_t(indexPath.row)];
    QkSetSCBZvViewControllerArguments arguments;
    arguments.duihao = unsigned(number(row, 7));
    arguments.yearSelected = unsigned(number(row, 2));
    arguments.monthSelected = unsigned(number(row, 3));
    arguments.daySelected = unsigned(number(row, 4));
    arguments.selectDay = unsigned(number(row, 4));
    arguments.selectMonth = unsigned(number(row, 3));
    arguments.shichenString = row[6];
    arguments.hourSelected = unsigned(number(row, 5));
    arguments.nameString = row[1];
    arguments.ShengChenManFlag = 1;
    arguments.ShengChenManID = std::atoll(row[0].c_str());
    if (ShengChenFlag == 1) {
        auto page = PageRegistry::make("QkSetSCBZvViewController", *this, arguments);
        if (page && navigationController())
            navigationController()->pushViewController(page, qk::Animated::Yes);
        return;
    }
    if (qkSetSCBZViewController) {
        qkSetSCBZViewController->setInputs(arguments);
        qkSetSCBZViewController->setUp();
    }
    pressBack();
}

void ShengChenTableViewController::commitEditingStyle(
    qk::TableView& table, qk::TableViewCellEditingStyle style, qk::IndexPath indexPath)
{
    if (style != qk::TableViewCellEditingStyle::Delete)
        return;
    std::size_t index = std::size_t(indexPath.row);
    long long id = std::atoll(shengChenMutableArray[index][0].c_str());
    MutableArray.erase(MutableArray.begin() + std::ptrdiff_t(index));
    shengChenMutableArray.erase(shengChenMutableArray.begin() + std::ptrdiff_t(index));
    qk::NSLog(ShengChenTable::remove(id) ? "删除成功" : "删除失败");
    table.deleteRowsAtIndexPaths({ indexPath }, qk::TableViewRowAnimation::Fade);
}

void ShengChenTableViewController::pressBack()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
