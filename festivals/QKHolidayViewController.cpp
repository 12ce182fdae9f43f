/*
 * Lists the holidays of one region with a section for each year held, and opens the description of
 * a tapped holiday. showRegion is the one place that loads data: it sets m_dataArray and
 * m_yearKeys together, and section numbers are positions in m_yearKeys. Headers, row counts, cells
 * and taps are answered from these two, so they must not change without a reload.
 */
#include "festivals/QKHolidayViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "festivals/FestivalListCell.h"
#include "festivals/FestivalListing.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

namespace {
constexpr const char* kRow = "qkjrrowDentifier";
// Seconds taken by the slides of this page, both for pages coming in and for its own way out.
constexpr double kSlide = 0.5;
} // namespace

QKHolidayViewController::~QKHolidayViewController()
{
    // The table may outlive this object through its superview, so its bare pointers back here are
    // cleared.
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
}

void QKHolidayViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKHolidayView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    btnReturn = m_frame.addBackBarButton("PressReturn", "返回", { 5, 22, 50, 30 }, [this] { PressReturn(); });
    m_frame.addBarButton("PressButtonInfo", "索引", { width - 55, 22, 50, 30 }, [this] { PressButtonInfo(); });
    qk::Rect content = m_frame.content();
    // One blank title per region fixes the number of segments; viewDidLoad writes the captions.
    std::vector<qk::Text> titles(FestivalListing::kHolidayRegions.size());
    segedSelectedCtrl
        = std::make_shared<qk::SegmentedControl>(qk::Rect { 5, content.y(), width - 10, 28 }, std::move(titles));
    segedSelectedCtrl->setName("segedSelectedCtrl");
    segedSelectedCtrl->addTarget(
        qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()), [this](qk::Control&) { segmentAction(); });
    root.addSubview(segedSelectedCtrl);
    // The table starts 4 points below the 28-point region control.
    double top = content.y() + 32;
    tView = std::make_shared<qk::TableView>(qk::Rect { 0, top, width, content.maxY() - top });
    tView->setName("tView");
    // Must be set before viewDidLoad, which derives the height of the text lines from it.
    tView->setRowHeight(44);
    tView->setDataSource(this);
    tView->setDelegate(this);
    root.addSubview(tView);
    setView(m_frame.view);
}

void QKHolidayViewController::viewDidLoad()
{
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("QKHoli_CAPTION_TITLE"));
    // Two lines share a row. At a height of 44 each line gets 20: the first runs from 1 to 21 and
    // the second, at line + 3, from 23 to 43.
    subRowHeight = (tView->rowHeight() - 4) * 0.5;
    tView->setBackgroundColor(qk::Color::clear());
    for (int index = 0; index < int(FestivalListing::kHolidayRegions.size()); ++index)
        segedSelectedCtrl->setTitle(QKGlobal::GetCaptionByKey(FestivalListing::kHolidayRegions[index]), index);
    // The marked segment and the loaded region are set separately, so the first of kHolidayRegions
    // has to be the key passed to showRegion.
    segedSelectedCtrl->setSelectedSegmentIndex(0);
    showRegion("QKGJ_CN");
}

// Order matters here: the year keys decide the footer, and the scroll position is worked out last
// because it depends on the height of the reloaded content, footer included.
void QKHolidayViewController::showRegion(const std::string& key)
{
    m_showGjKey = key;
    m_dataArray = FestivalListing::holidayYears(key);
    m_yearKeys = FestivalListing::yearKeys(m_dataArray);
    // Below the years held, a word on the current year when its arrangement is not out yet.
    std::shared_ptr<qk::Label> footer;
    if (auto notice = FestivalListing::holidayNotice(m_yearKeys, QKGlobal::getYear(qk::Date(qk::now())))) {
        footer = std::make_shared<qk::Label>(qk::Rect { 0, 0, tView->bounds().width(), 44 });
        footer->setName("holidayNotice");
        footer->setBackgroundColor(qk::Color::clear());
        footer->setFont(qk::Font::boldSystemFont(14));
        footer->setTextColor(qk::Color::gray());
        footer->setTextAlignment(qk::TextAlignment::Center);
        footer->setText(*notice);
    }
    // Set even when there is no notice: a null footer takes away the one left by the previous
    // region.
    tView->setTableFooterView(footer);
    tView->reloadData();
    // The list opens at this year's arrangement, not at the oldest year it keeps.
    int section = FestivalListing::openingSection(m_yearKeys, QKGlobal::getYear(qk::Date(qk::now())));
    // The greatest offset at which the content still fills the table. With content 1000 high and a
    // table of 400 it is 600, so a header at 700 is scrolled to 600; content shorter than the
    // table gives 0.
    double lowest = std::max(0.0, tView->contentSize().height - tView->bounds().height());
    tView->setContentOffset({ 0, section > 0 ? std::min(tView->rectForHeaderInSection(section).y(), lowest) : 0 });
}

void QKHolidayViewController::segmentAction()
{
    int index = segedSelectedCtrl->selectedSegmentIndex();
    const auto& regions = FestivalListing::kHolidayRegions;
    std::string key = index >= 0 && index < int(regions.size()) ? regions[index] : std::string();
    // Choosing the region already shown does nothing, which keeps the user's place; showRegion
    // would scroll the list again.
    if (key == m_showGjKey)
        return;
    showRegion(key);
}

// Row count, cells and taps share this lookup, so they agree on what a section holds. A section
// outside the year keys has no entries.
std::vector<qk::Plist> QKHolidayViewController::entriesOf(int section) const
{
    if (section < 0 || section >= int(m_yearKeys.size()))
        return {};
    return FestivalListing::holidayEntries(m_dataArray, m_yearKeys[section]);
}

qk::Text QKHolidayViewController::titleForHeaderInSection(qk::TableView&, int section)
{
    if (section < 0 || section >= int(m_yearKeys.size()))
        return {};
    return m_yearKeys[section] + QKGlobal::GetCaptionByKey("QKAPP_N");
}

// Builds the header as a view to give it its own colour. The label's inset of 9 lines the year up
// with the first column of the rows.
std::shared_ptr<qk::View> QKHolidayViewController::viewForHeaderInSection(qk::TableView& table, int section)
{
    auto header = std::make_shared<qk::View>(qk::Rect { 0, 0, table.bounds().width(), 22 });
    header->setBackgroundColor(qk::Color { 0.42, 0.81, 0.45, 1.0 });
    auto label = std::make_shared<qk::Label>(qk::Rect { 9, 0, table.bounds().width() - 18, 22 });
    label->setName("header." + std::to_string(section));
    label->setBackgroundColor(qk::Color::clear());
    label->setText(titleForHeaderInSection(table, section));
    header->addSubview(label);
    return header;
}

int QKHolidayViewController::numberOfRowsInSection(qk::TableView&, int section)
{
    return int(entriesOf(section).size());
}

std::shared_ptr<qk::TableViewCell> QKHolidayViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<FestivalListCell>(table.dequeueReusableCellWithIdentifier(kRow));
    if (!cell)
        cell = std::make_shared<FestivalListCell>(kRow);
    cell->setAccessoryType(qk::TableViewCellAccessory::DisclosureIndicator);
    auto entries = entriesOf(indexPath.section);
    // A row past the entries gets its cell back without new texts.
    if (indexPath.row >= int(entries.size()))
        return cell;
    const auto& entry = entries[indexPath.row];
    auto text = [&](int index) { return entry.at(index).string(); };
    double width = table.bounds().width();
    double line = subRowHeight;
    // Upper line: the first three strings in columns, the last one ending 30 points before the
    // right edge to leave room for the arrow. Lower line: the fourth string, right-aligned.
    cell->show({ {
        { text(0), { 9, 1, 85, line }, 14, qk::Color::red() },
        { text(1), { 95, 1, 140, line }, 14, qk::Color::black() },
        { text(2), { 236, 1, width - 236 - 30, line }, 14, qk::Color::red() },
        { text(3), { 15, line + 3, width - 50, line }, 12, qk::Color::gray(), qk::TextAlignment::Right },
    } });
    return cell;
}

void QKHolidayViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    // Takes the tapped row's key, its index and the section's list of keys in one call, so that
    // they belong together.
    auto keys
        = FestivalListing::holidayKeys(entriesOf(indexPath.section), QKGlobal::GetJieRiDescaption(), indexPath.row);
    QKFestivalDescViewControllerArguments arguments;
    // A holiday without a description key still opens the page, with an empty key, no data and
    // index 0.
    arguments.strKey = keys.key.value_or("");
    if (keys.key)
        arguments.dataAry = QKGlobal::GetJieRiDescaption().get(*keys.key);
    arguments.keyIndex = keys.key ? keys.keyIndex : 0;
    arguments.keysArray = std::move(keys.keys);
    arguments.fanhui = 2;
    auto page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
    if (!page)
        return;
    // Pages whose views are gone are released here, before the new one is added.
    std::erase_if(m_covering, [](const auto& shown) { return !shown->isViewLoaded() || !shown->view()->superview(); });
    m_covering.push_back(page);
    Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, kSlide);
}

void QKHolidayViewController::PressButtonInfo()
{
    auto page = PageRegistry::make("QKFestivalSearchViewController", *this);
    if (!page)
        return;
    m_covering.push_back(page);
    // Comes with the opposite offset to the description, as the negative width shows.
    Presentations::slideIn(*view(), page->view(), -view()->bounds().width(), 0, kSlide);
}

void QKHolidayViewController::PressReturn()
{
    auto self = shared_from_this();
    double width = view()->bounds().width();
    // Moves the page's own view one width to the right and then removes it, whether or not the
    // animation ran to its end. The strong reference held by the second callback keeps the page
    // alive until then.
    qk::animate(
        kSlide, [&] { view()->setTransform(qk::AffineTransform::translation(width, 0)); },
        [self](bool) { self->view()->removeFromSuperview(); });
}
