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

namespace {

const std::string kCellIdentifier = "ShengChenTableViewCell";

// A record's date: its lunar date without the leap mark when it was entered by a lunar date,
// else its solar date without leading zeros.
std::string dateText(const ShengChenTable::Record& record)
{
    if (record.gnFlag != 0) {
        auto lunar = QKGlobal::GetNLDate(record.year, record.month, record.day);
        return QKGlobal::GetCaptionByKey("QKAPP_NL") + " "
            + (lunar ? QKGlobal::FormatNLDateTextt(lunar->year, lunar->month, lunar->day) : std::string());
    }
    return QKGlobal::GetCaptionByKey("QKAPP_GL") + " "
        + QKGlobal::FormatGLDateTextEx(record.year, record.month, record.day);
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
    m_frame.addBackBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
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
    for (const auto& saved : shengChenMutableArray)
        MutableArray.push_back(dateText(saved.record));
    shengChenTable->reloadData();
}

std::shared_ptr<qk::TableViewCell> ShengChenTableViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell
        = std::dynamic_pointer_cast<ShengChenTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<ShengChenTableViewCell>();
    const auto& record = shengChenMutableArray[std::size_t(indexPath.row)].record;
    cell->titleLable->setText(record.name);
    cell->contentLable->setText(MutableArray[std::size_t(indexPath.row)] + " " + record.hourString);
    cell->upLabel->setHidden(indexPath.row == 0);
    return cell;
}

void ShengChenTableViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    const auto& saved = shengChenMutableArray[std::size_t(indexPath.row)];
    const auto& record = saved.record;
    QkSetSCBZvViewControllerArguments arguments;
    arguments.duihao = unsigned(record.gnFlag);
    arguments.yearSelected = unsigned(record.year);
    arguments.monthSelected = unsigned(record.month);
    arguments.daySelected = unsigned(record.day);
    arguments.selectDay = unsigned(record.day);
    arguments.selectMonth = unsigned(record.month);
    arguments.shichenString = record.hourString;
    arguments.hourSelected = unsigned(record.hour);
    arguments.nameString = record.name;
    arguments.ShengChenManFlag = 1;
    arguments.ShengChenManID = saved.id;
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
    std::int64_t id = shengChenMutableArray[index].id;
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
