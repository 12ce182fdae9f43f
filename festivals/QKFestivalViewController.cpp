/*
 * Feeds one table in two modes: the festivals of a region for the current year, or its holiday
 * periods for a year the user steps through. viewDidLoad settles region, title and year; after
 * that a region or mode change runs through chooseRegion and a year change through stepYear, and
 * both end by reloading the table. Holiday rows come from the shown year's place among the
 * region's year keys, so m_dictTmpKeys, m_shownYear and m_sectionIndex have to agree before the
 * title or table reads them. FestivalListing turns a tapped row into an Opening, which open() acts
 * on.
 */
#include "festivals/QKFestivalViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDevice.h"
#include "festivals/FestivalIndex.h"
#include "festivals/FestivalListCell.h"
#include "pages/FestivalTabMemory.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

using FestivalListing::Opening;

namespace {

// The modes dequeue under separate identifiers, so a recycled cell returns to the mode that laid
// it out.
constexpr const char* kFestivalRow = "qkjrrowDentifier";
constexpr const char* kHolidayRow = "qkjiarirowDentifier";
// Height of the region strip at the bottom edge; the row of year buttons and mode switch above it
// is measured from it too.
constexpr double kStrip = 30;

// An empty key stands for the segment that slides the other strip in, and takes switchTitle
// instead of a caption.
std::vector<qk::Text> regionTitles(const std::vector<std::string>& keys, const char* switchTitle)
{
    std::vector<qk::Text> titles;
    for (const auto& key : keys)
        titles.push_back(key.empty() ? switchTitle : QKGlobal::GetCaptionByKey(key));
    return titles;
}

// Gives -1 for an empty key even when the list holds one, so the sliding segment never counts as a
// region: in { "", "A" }, "A" is at 1 and "" at -1.
int positionOf(const std::vector<std::string>& keys, const std::string& key)
{
    auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() || key.empty() ? -1 : int(found - keys.begin());
}

} // namespace

QKFestivalViewController::~QKFestivalViewController()
{
    // The table is shared with its superview and may outlive this object, so its bare pointers
    // back here are cleared. tView is null if the view was never loaded.
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
}

void QKFestivalViewController::loadView()
{
    // The handlers below capture a bare this. The owner passed with them is built from a weak
    // reference, so the controls do not keep their own page alive. The controller must already be
    // held by a shared_ptr, or that reference is empty.
    m_frame = PageFrame::build({ .viewName = "QKFestivalView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    double height = root.bounds().height();
    returnItem = m_frame.addBackBarButton("PressReturn", "返回", { 5, 22, 50, 30 }, [this] { PressReturn(); });
    m_frame.addBarButton("PressButtonInfo", "索引", { width - 55, 22, 50, 30 }, [this] { PressButtonInfo(); });

    qk::Rect content = m_frame.content();
    // The lower controls are placed upwards from the bottom edge. With a height of 480 the region
    // strip starts at 450, the year buttons run from 418 to 446, and the table ends at 416.
    double stripY = height - kStrip;
    tView = std::make_shared<qk::TableView>(
        qk::Rect { 0, content.y(), width, stripY - kStrip - 4 - content.y() }, qk::TableViewStyle::Plain);
    tView->setName("tView");
    tView->setBackgroundColor(qk::Color::clear());
    tView->setDataSource(this);
    tView->setDelegate(this);
    root.addSubview(tView);
    // Says why the holiday list is empty: the year's arrangement is not out, or the region has none.
    holidayNotice = std::make_shared<qk::Label>(qk::Rect { 20, content.y() + 40, width - 40, 44 });
    holidayNotice->setName("holidayNotice");
    holidayNotice->setBackgroundColor(qk::Color::clear());
    holidayNotice->setFont(qk::Font::boldSystemFont(15));
    holidayNotice->setTextColor(qk::Color::gray());
    holidayNotice->setTextAlignment(qk::TextAlignment::Center);
    holidayNotice->setNumberOfLines(2);
    holidayNotice->setHidden(true);
    root.addSubview(holidayNotice);

    preButton = m_frame.addBarButton("preYear", "<", { 5, stripY - kStrip - 2, 50, kStrip - 2 }, [this] { preYear(); });
    nextButton = m_frame.addBarButton(
        "nextYear", ">", { width - 55, stripY - kStrip - 2, 50, kStrip - 2 }, [this] { nextYear(); });
    preButton->setTitleColor(qk::Color::black(), qk::Normal);
    nextButton->setTitleColor(qk::Color::black(), qk::Normal);
    // The two titles stay blank here and are filled in by viewDidLoad; segment 0 is the holiday
    // mode and segment 1 the festival mode.
    segedSelectFestivalOrHoliday = std::make_shared<qk::SegmentedControl>(
        qk::Rect { 70, stripY - kStrip - 2, width - 140, kStrip - 4 }, std::vector<qk::Text> { "", "" });
    segedSelectFestivalOrHoliday->setName("segedSelectFestivalOrHoliday");
    segedSelectFestivalOrHoliday->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
        [this](qk::Control&) { selectFestivalHolidayChanged(); });
    root.addSubview(segedSelectFestivalOrHoliday);

    // Both region strips get the same frame; their transforms keep one of them a full width to the
    // side.
    segedSelectedCtrl = std::make_shared<qk::SegmentedControl>(
        qk::Rect { 0, stripY, width, kStrip }, regionTitles(FestivalListing::kFirstRegions, "›"));
    segedSelectedCtrl->setName("segedSelectedCtrl");
    segedSelectedCtrl->addTarget(
        qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()), [this](qk::Control&) { segmentAction(); });
    root.addSubview(segedSelectedCtrl);
    segedSelectedSencondCtrl = std::make_shared<qk::SegmentedControl>(
        qk::Rect { 0, stripY, width, kStrip }, regionTitles(FestivalListing::kSecondRegions, "‹"));
    segedSelectedSencondCtrl->setName("segedSelectedSencondCtrl");
    // The strip lies on the pane's dark lower edge, where the tabs' tinted titles would not read.
    segedSelectedCtrl->setBackgroundColor(qk::Color::white());
    segedSelectedSencondCtrl->setBackgroundColor(qk::Color::white());
    segedSelectedSencondCtrl->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
        [this](qk::Control&) { segedSelectedSencondCtrlAction(); });
    root.addSubview(segedSelectedSencondCtrl);
    setView(m_frame.view);
}

void QKFestivalViewController::viewDidLoad()
{
    // The main screen hands back the region left last as its place among the index's regions.
    const auto& regions = FestivalIndex::kFestivalRegions;
    // A region key set before loading wins. Without one, m_selectIndex picks the region, and an
    // index at or past the number of holiday regions falls back to the first.
    if (m_showGlCode.empty())
        m_showGlCode = m_selectIndex < FestivalIndex::holidayRegions().size() ? regions[m_selectIndex] : regions[0];
    // A title given by the opener lasts until the first region or mode change, when chooseRegion
    // rebuilds it.
    if (m_titleName.empty())
        m_titleName = regionTitle(m_showGlCode);
    // Read once per load: festival mode stays on this year, while m_shownYear starts here and
    // moves with the year buttons. It has to be set before loadHolidays, which looks for the shown
    // year's position.
    m_nowYear = QKGlobal::getYear(qk::Date(qk::now()));
    m_shownYear = m_nowYear;
    m_dataDict.clear();
    loadHolidays();
    showTitle();

    segedSelectFestivalOrHoliday->setTitle(QKGlobal::GetCaptionByKey("QKAPP_HOLIDAY"), 0);
    segedSelectFestivalOrHoliday->setTitle(QKGlobal::GetCaptionByKey("QKAPP_FESTIVAL"), 1);
    // The switch shows the mode the list opens in.
    segedSelectFestivalOrHoliday->setSelectedSegmentIndex(m_bIsFestival ? 1 : 0);
    // The sliding segment is the last of the first strip and the first of the second; it holds
    // just an arrow, so it gets a fixed narrow width.
    segedSelectedCtrl->setWidth(40, 5);
    segedSelectedSencondCtrl->setWidth(40, 0);
    double width = view()->bounds().width();
    // The page opens with the strip that holds the region in view. A key in neither strip leaves
    // the first one showing with nothing marked.
    bool second = positionOf(FestivalListing::kSecondRegions, m_showGlCode) >= 0;
    segedSelectedCtrl->setTransform(qk::AffineTransform::translation(second ? -width : 0, 0));
    segedSelectedSencondCtrl->setTransform(qk::AffineTransform::translation(second ? 0 : width, 0));
    markShownRegion();
}

// Adds the word for the current mode to the region's caption, except for QKGJ_GJ, whose caption
// stands alone. m_bIsFestival must hold the new mode before this is called.
std::string QKFestivalViewController::regionTitle(const std::string& key) const
{
    std::string title = QKGlobal::GetCaptionByKey(key);
    if (key != "QKGJ_GJ")
        title += QKGlobal::GetCaptionByKey(m_bIsFestival ? "QKAPP_FESTIVAL" : "QKAPP_JiaQi");
    return title;
}

// The strip without the shown region gets -1 and so no highlight. This also takes the highlight
// off an arrow segment after it was tapped.
void QKFestivalViewController::markShownRegion()
{
    segedSelectedCtrl->setSelectedSegmentIndex(positionOf(FestivalListing::kFirstRegions, m_showGlCode));
    segedSelectedSencondCtrl->setSelectedSegmentIndex(positionOf(FestivalListing::kSecondRegions, m_showGlCode));
}

// Fetches a year's list on first use and keeps it. The cache is keyed by year alone, so it must be
// cleared whenever the region changes. The reference points into the map and holds until that
// clearing; an empty list is fetched again on the next call.
const QKGlobal::JRInfos& QKFestivalViewController::festivalsOf(int year)
{
    auto& list = m_dataDict[year];
    if (list.empty())
        list = QKGlobal::GetJRInfosByCourtry(m_showGlCode, year);
    return list;
}

// Rebuilds the region's year keys and finds the shown year among them without changing that year.
// With keys 2023 and 2024, a shown year of 2024 gives index 1 and 2026 gives -1, which leaves the
// table without rows.
void QKFestivalViewController::loadHolidays()
{
    m_dataHolidayArray = QKGlobal::GetJiaRiList().get(m_showGlCode);
    m_dictTmpKeys = FestivalListing::yearKeys(FestivalListing::holidayYears(m_showGlCode));
    m_sectionIndex = positionOf(m_dictTmpKeys, std::to_string(m_shownYear));
}

std::optional<std::string> QKFestivalViewController::shownHolidayYear() const
{
    if (m_sectionIndex < 0 || m_sectionIndex >= int(m_dictTmpKeys.size()))
        return std::nullopt;
    return m_dictTmpKeys[std::size_t(m_sectionIndex)];
}

// Looks the entries up afresh on each call, so row count, cells and selection follow the same
// region and year. No held year means no rows.
std::vector<qk::Plist> QKFestivalViewController::shownHolidayEntries() const
{
    auto year = shownHolidayYear();
    if (!year)
        return {};
    return FestivalListing::holidayEntries(FestivalListing::holidayYears(m_showGlCode), *year);
}

// Brings title, year buttons and notice in line with the mode. It reads m_dictTmpKeys and
// m_shownYear, so it has to run after loadHolidays or a year step.
void QKFestivalViewController::showTitle()
{
    preButton->setHidden(m_bIsFestival);
    nextButton->setHidden(m_bIsFestival);
    if (m_bIsFestival) {
        m_frame.titleLabel->setText(m_titleName);
        // Leaving holiday mode must also take down a notice that was showing, since it lies over
        // the table.
        holidayNotice->setHidden(true);
        return;
    }
    // The year is put in front for display only; m_titleName stays without it, so repeated steps
    // do not pile up years.
    m_frame.titleLabel->setText(std::to_string(m_shownYear) + "年" + m_titleName);
    auto notice = FestivalListing::holidayNotice(m_dictTmpKeys, m_shownYear);
    holidayNotice->setText(notice.value_or(""));
    holidayNotice->setHidden(!notice);
}

// Steps through the held years and wraps at both ends. With 2019, 2020 and 2022 held, a step
// forward from 2022 gives 2019 and a step back from 2019 gives 2022; from 2021, which is not held,
// the steps give 2022 and 2020.
void QKFestivalViewController::stepYear(int step)
{
    // Without this return, front(), back() and std::prev below would act on an empty vector.
    if (m_dictTmpKeys.empty())
        return;
    // From a year the list does not hold, the step goes to the nearest held year that way.
    std::vector<int> years;
    for (const auto& key : m_dictTmpKeys)
        years.push_back(int(qk::intValue(key)));
    // upper_bound passes over the shown year itself, while lower_bound stops at it so that the
    // element before is the earlier year. Both need the year keys in ascending order.
    auto later = std::upper_bound(years.begin(), years.end(), m_shownYear);
    auto earlier = std::lower_bound(years.begin(), years.end(), m_shownYear);
    if (step > 0)
        m_shownYear = later == years.end() ? years.front() : *later;
    else
        m_shownYear = earlier == years.begin() ? years.back() : *std::prev(earlier);
    // The rows are found through the index, so it has to follow the year before the table reloads.
    m_sectionIndex = positionOf(m_dictTmpKeys, std::to_string(m_shownYear));
    showTitle();
    tView->reloadData();
}

void QKFestivalViewController::preYear()
{
    stepYear(-1);
}

void QKFestivalViewController::nextYear()
{
    stepYear(1);
}

// Slides both strips by one width together, so one leaves as the other arrives. At a width of 320,
// showing the second puts the first at -320 and the second at 0; going back puts them at 0 and
// 320.
void QKFestivalViewController::moveControls(bool showSecond)
{
    double width = view()->bounds().width();
    qk::animate(0.5, [&] {
        segedSelectedCtrl->setTransform(qk::AffineTransform::translation(showSecond ? -width : 0, 0));
        segedSelectedSencondCtrl->setTransform(qk::AffineTransform::translation(showSecond ? 0 : width, 0));
    });
}

void QKFestivalViewController::segmentAction()
{
    int index = segedSelectedCtrl->selectedSegmentIndex();
    if (index < 0)
        return;
    // The arrow segment changes the strip in view but not the region, so the list stays and the
    // highlight goes back to the shown region.
    if (index == 5) {
        moveControls(true);
        markShownRegion();
        return;
    }
    chooseRegion(FestivalListing::kFirstRegions[index]);
}

void QKFestivalViewController::segedSelectedSencondCtrlAction()
{
    int index = segedSelectedSencondCtrl->selectedSegmentIndex();
    if (index < 0)
        return;
    // Mirrors segmentAction: here the arrow is segment 0, and the regions start at 1.
    if (index == 0) {
        moveControls(false);
        markShownRegion();
        return;
    }
    chooseRegion(FestivalListing::kSecondRegions[index]);
}

// The common path for a new region and a new mode. key may refer to m_showGlCode itself, as on a
// mode change; assigning the string to itself leaves it intact. The cache goes first because its
// lists belong to the region shown until now.
void QKFestivalViewController::chooseRegion(const std::string& key)
{
    m_dataDict.clear();
    m_showGlCode = key;
    m_titleName = regionTitle(key);
    // The holiday list keeps the year it shows; a region without that year says so.
    loadHolidays();
    showTitle();
    tView->setContentOffset({ 0, 0 });
    // The region left last is the one the list opens with next time, in either mode.
    if (auto root = std::dynamic_pointer_cast<FestivalTabMemory>(m_root.lock())) {
        // The main screen may be gone or keep no such memory, and then nothing is stored. A
        // position of -1 must be stopped before the cast, which would turn it into a huge unsigned
        // index.
        int position = positionOf(FestivalIndex::kFestivalRegions, key);
        if (position >= 0)
            root->setJieriIndex(unsigned(position));
    }
    tView->reloadData();
}

void QKFestivalViewController::selectFestivalHolidayChanged()
{
    // Set before chooseRegion, because title, year buttons and rows are worked out from this flag.
    m_bIsFestival = segedSelectFestivalOrHoliday->selectedSegmentIndex() == 1;
    // The newly chosen mode shows the region on screen.
    chooseRegion(m_showGlCode);
}

// Festival mode counts a freshly fetched list while the cells read the cached one, so
// cellForRowAtIndexPath checks its row against the list it uses.
int QKFestivalViewController::numberOfRowsInSection(qk::TableView&, int)
{
    if (m_bIsFestival)
        return int(QKGlobal::GetJRInfosByCourtry(m_showGlCode, m_nowYear).size());
    return int(shownHolidayEntries().size());
}

std::shared_ptr<qk::TableViewCell> QKFestivalViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    const char* identifier = m_bIsFestival ? kFestivalRow : kHolidayRow;
    auto cell = std::dynamic_pointer_cast<FestivalListCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = std::make_shared<FestivalListCell>(identifier);
    double width = table.bounds().width();
    // Each mode remembers its own selected row. The band is set on every pass because a recycled
    // cell still carries the state of its former row; the initial -1, -1 matches no row.
    qk::IndexPath stored = m_bIsFestival ? m_selectedFestival : m_selectedHoliday;
    cell->setBandShown(stored == indexPath);
    if (m_bIsFestival) {
        const auto& list = festivalsOf(m_nowYear);
        if (indexPath.row >= int(list.size()))
            return cell;
        auto row = FestivalListing::festivalRow(m_showGlCode, list[indexPath.row], m_nowYear);
        // The columns are fitted to the table's width. At 320 the caption runs from 95 to 200 and
        // the day-off text from 219 to 299, which leaves the right edge to the arrow.
        cell->show({ {
            { row.dateText, { 19, 2, 80, 20 }, 16, qk::Color::black() },
            { row.caption, { 95, 2, width - 95 - 120, 20 }, 16, qk::Color::red(), qk::TextAlignment::Center },
            { row.dayOffText, { width - 101, 2, 80, 20 }, 16, row.dayOff ? qk::Color::red() : qk::Color::gray(),
                qk::TextAlignment::Center },
            { row.lunarText, { 19, 22, 160, 20 }, 12, qk::Color::gray() },
        } });
        cell->setAccessoryType(qk::TableViewCellAccessory::DisclosureIndicator);
        return cell;
    }
    auto entries = shownHolidayEntries();
    if (indexPath.row >= int(entries.size()))
        return cell;
    const auto& entry = entries[indexPath.row];
    // The entry's first four strings fill the row: three on the upper line and the fourth below,
    // right-aligned.
    auto text = [&](int index) { return entry.at(index).string(); };
    cell->show({ {
        { text(0), { 9, 2, 85, 20 }, 14, qk::Color::red() },
        { text(1), { 95, 2, 140, 20 }, 14, qk::Color::black() },
        { text(2), { 241, 2, width - 241 - 30, 20 }, 14, qk::Color::red() },
        { text(3), { 15, 22, width - 50, 20 }, 12, qk::Color::gray(), qk::TextAlignment::Right },
    } });
    // Set both ways, since a recycled cell may still have the arrow of an earlier row.
    cell->setAccessoryType(
        text(0).empty() ? qk::TableViewCellAccessory::None : qk::TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

std::optional<qk::IndexPath> QKFestivalViewController::willSelectRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    // Returning no index path refuses the selection, so the band stays where it was.
    if (!m_bIsFestival && !FestivalListing::holidayRowSelectable(m_showGlCode, indexPath.row))
        return std::nullopt;
    // A reference, so the assignment below updates the field of the current mode. The old band is
    // cleared before the new one is set; in the other order, tapping the same row twice would
    // leave it without a band.
    auto& stored = m_bIsFestival ? m_selectedFestival : m_selectedHoliday;
    if (auto* previous = dynamic_cast<FestivalListCell*>(table.cellForRowAtIndexPath(stored)))
        previous->setBandShown(false);
    stored = indexPath;
    if (auto* cell = dynamic_cast<FestivalListCell*>(table.cellForRowAtIndexPath(indexPath)))
        cell->setBandShown(true);
    return indexPath;
}

void QKFestivalViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    if (m_bIsFestival)
        open(FestivalListing::openFestival(m_showGlCode, festivalsOf(m_nowYear), indexPath.row, m_nowYear));
    else
        open(FestivalListing::openHoliday(shownHolidayEntries(), indexPath.row));
}

void QKFestivalViewController::open(const Opening& opening)
{
    // Lets go of pages whose views have since been taken down, so closed pages do not pile up.
    std::erase_if(m_covering, [](const auto& page) { return !page->isViewLoaded() || !page->view()->superview(); });
    if (opening.kind == Opening::Kind::WebPage) {
        QKNewsFromHtmlViewControllerArguments arguments;
        arguments.jieRiPage = opening.id;
        arguments.jieRiName = opening.name;
        auto page = PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments);
        // A page laid over the main screen may have no navigation controller of its own; the main
        // screen's is used then. With neither, the tap opens nothing.
        auto* navigation = navigationController();
        if (!navigation)
            if (auto root = m_root.lock())
                navigation = root->navigationController();
        if (page && navigation)
            navigation->pushViewController(page, qk::Animated::Yes);
        return;
    }
    if (opening.kind != Opening::Kind::Description)
        return;
    QKFestivalDescViewControllerArguments arguments;
    arguments.strKey = opening.strKey;
    arguments.dataAry = opening.dataAry;
    arguments.keysArray = opening.keysArray;
    arguments.keyIndex = opening.keyIndex;
    arguments.fanhui = 2;
    auto page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
    if (!page)
        return;
    // slideIn gets only the views, so the controller must be held here or it would be destroyed
    // when this method returns.
    m_covering.push_back(page);
    Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKFestivalViewController::PressButtonInfo()
{
    auto page = PageRegistry::make("QKFestivalSearchViewController", *this);
    if (!page)
        return;
    // Held for the same reason as in open(), whose next call drops it once its view is gone.
    m_covering.push_back(page);
    Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKFestivalViewController::PressReturn()
{
    // The callback holds a strong reference, so the page lives until its view is removed even if
    // the opener lets go of it meanwhile. The cast is needed to reach tView.
    auto self = std::static_pointer_cast<QKFestivalViewController>(shared_from_this());
    PageFrame::revealOut(*view(), [self] {
        self->tView->removeFromSuperview();
        self->tView->setDataSource(nullptr);
        self->tView->setDelegate(nullptr);
        self->view()->removeFromSuperview();
    });
    // Opened from the index page, the list sits on the navigation stack.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
