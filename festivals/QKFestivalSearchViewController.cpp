/*
 * Shows the index as five tabs over one table and one zoomable picture. The selected tab together
 * with m_tableFlag decides where rows come from: flag 0 reads regions from m_countryFestivalArray,
 * flag 1 reads description keys through keyAt. PressSegmentControl sets the flag and the list
 * before the table is reloaded, and the table callbacks rely on that order. A tapped region opens
 * a festival list, a tapped key opens either a description laid over this page or a pushed page,
 * and the search field opens a separate search page.
 */
#include "festivals/QKFestivalSearchViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDevice.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKFestivalViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "pages/arguments/SectionsViewControllerArguments.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace {

constexpr const char* kRow = "qkjrrowDentifier";
constexpr double kTopBar = 64;
constexpr double kTabHeight = 30;
// The position here is the tab number. The switch in PressSegmentControl and the tests against
// tab() use the same numbers, so a change of order has to be made in those places too.
constexpr const char* kTabTitles[] { "QKFestSea_CAPTION_TITLE", "QKAPP_JRSMing", "QKAPP_JQSM", "QKSETTINGS_MCJS",
    "QKAPP_CDSM" };

std::string caption(const std::string& key)
{
    return QKGlobal::GetCaptionByKey(key);
}

} // namespace

QKFestivalSearchViewController::~QKFestivalSearchViewController()
{
    // The views are null if loadView never ran. Otherwise they hold plain pointers to this page,
    // which are cleared in case another owner keeps the views longer.
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
    if (searchBar)
        searchBar->setDelegate(nullptr);
    if (scrollViewPic)
        scrollViewPic->setDelegate(nullptr);
}

void QKFestivalSearchViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKFestivalSearchView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    double height = root.bounds().height();
    labelBarTitle = m_frame.titleLabel;
    labelBarTitle->setName("labelBarTitle");
    m_frame.addBackBarButton("PressReturn", "返回", { 5, 22, 50, 30 }, [this] { PressReturn(); });

    searchBar = std::make_shared<qk::SearchBar>(qk::Rect { 0, kTopBar, width, qk::SearchBar::height });
    searchBar->setName("searchBar");
    searchBar->setPlaceholder(caption("QKFestSea_CAPTION_TITLE"));
    searchBar->setDelegate(this);
    root.addSubview(searchBar);

    qk::Rect list { 0, kTopBar + qk::SearchBar::height, width, height - kTopBar - qk::SearchBar::height - kTabHeight };
    tView = std::make_shared<qk::TableView>(list);
    tView->setName("tView");
    tView->setBackgroundColor(qk::Color::clear());
    tView->setDataSource(this);
    tView->setDelegate(this);
    root.addSubview(tView);

    // The picture takes the room of both the search bar and the list, which are hidden on its tab.
    // On a view 568 high it is 568 - 64 - 30 = 474 high and ends at 538, where the tabs begin.
    scrollViewPic = std::make_shared<qk::ScrollView>(qk::Rect { 0, kTopBar, width, height - kTopBar - kTabHeight });
    scrollViewPic->setName("scrollViewPic");
    scrollViewPic->setDelegate(this);
    scrollViewPic->setMinimumZoomScale(1);
    scrollViewPic->setMaximumZoomScale(3);
    scrollViewPic->setBackgroundColor(qk::Color::white());
    imageVieww = std::make_shared<qk::ImageView>(qk::Image::named("jieqitu"));
    imageVieww->setName("imageVieww");
    scrollViewPic->addSubview(imageVieww);
    // Called by hand to centre the picture before any zooming; imageVieww must be set by now, or
    // the method returns without doing anything.
    scrollViewDidZoom(*scrollViewPic);
    root.addSubview(scrollViewPic);

    std::vector<qk::Text> titles;
    for (const char* key : kTabTitles)
        titles.push_back(caption(key));
    segmentedControl
        = std::make_shared<qk::SegmentedControl>(qk::Rect { 0, height - kTabHeight, width, kTabHeight }, titles);
    segmentedControl->setName("segmentedControl");
    // The unselected tabs' blue titles stay readable over any background picture.
    segmentedControl->setBackgroundColor(qk::Color::white());
    segmentedControl->addTarget(
        qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()), [this](qk::Control&) { PressSegmentControl(); });
    root.addSubview(segmentedControl);

    addSwipeBack(root, qk::Owner(weak_from_this()), [this] { PressReturn(); });
    setView(m_frame.view);
}

void QKFestivalSearchViewController::viewDidLoad()
{
    // Sets up by hand what PressSegmentControl would for tab 1: flag 0, the holiday regions, the
    // title and the visible list. The two have to stay in step.
    m_tableFlag = 0;
    m_countryFestivalArray = FestivalIndex::holidayRegions();
    labelBarTitle->setText(caption("QKAPP_JRSMing"));
    scrollViewPic->setContentSize(imageVieww->frame().size);
    segmentedControl->setSelectedSegmentIndex(1);
    showTable();
}

int QKFestivalSearchViewController::tab() const
{
    // Before loadView there is no control to ask; 1 is the tab that viewDidLoad selects.
    return segmentedControl ? segmentedControl->selectedSegmentIndex() : 1;
}

void QKFestivalSearchViewController::showTable()
{
    // Reloads first, then goes to the top: the offset left from the former tab's list has no
    // meaning in the new one, which may be much shorter.
    tView->reloadData();
    tView->setContentOffset({ 0, 0 });
    tView->setHidden(false);
    searchBar->setHidden(false);
    scrollViewPic->setHidden(true);
}

void QKFestivalSearchViewController::PressSegmentControl()
{
    int index = tab();
    // The range is checked before the index is used on kTabTitles; on a bad index the flag, the
    // lists and the title stay as they were.
    if (index < 0 || index >= int(std::size(kTabTitles))) {
        // An unknown tab is an error of the control, not of the page: it stays usable.
        qk::NSLog("error");
        tView->reloadData();
        return;
    }
    labelBarTitle->setText(caption(kTabTitles[index]));
    switch (index) {
    case 0:
        // Tabs 0 and 1 share flag 0 and the same array; only its contents and the value of tab()
        // tell festivals from holidays.
        m_tableFlag = 0;
        m_countryFestivalArray = FestivalIndex::kFestivalRegions;
        break;
    case 1:
        m_tableFlag = 0;
        m_countryFestivalArray = FestivalIndex::holidayRegions();
        break;
    case 2:
        m_tableFlag = 1;
        // Filled on the first visit to the tab and kept for later ones.
        if (m_jieqiKeys.empty())
            m_jieqiKeys = FestivalIndex::kJieqiKeys;
        break;
    case 3:
        m_tableFlag = 1;
        // The glossary is built from the descriptions when the tab is first opened, not with the
        // page. An empty letter list stands for "not built yet".
        if (m_huangli.letters.empty())
            m_huangli = FestivalIndex::glossaryOf(QKGlobal::GetJieRiDescaption());
        break;
    default:
        // Leaves before showTable, which would hide the picture again. With flag 1 and this tab,
        // the row count is 0 and keyAt gives "".
        m_tableFlag = 1;
        tView->setHidden(true);
        searchBar->setHidden(true);
        scrollViewPic->setHidden(false);
        view()->bringSubviewToFront(scrollViewPic.get());
        return;
    }
    showTable();
}

int QKFestivalSearchViewController::numberOfSectionsInTableView(qk::TableView&)
{
    // The glossary has a section for each letter, and none until it is built; the other tabs use a
    // single section without a title.
    return tab() == 3 ? int(m_huangli.letters.size()) : 1;
}

qk::Text QKFestivalSearchViewController::titleForHeaderInSection(qk::TableView&, int section)
{
    if (tab() == 3 && section < int(m_huangli.letters.size()))
        return m_huangli.letters[std::size_t(section)];
    return {};
}

int QKFestivalSearchViewController::numberOfRowsInSection(qk::TableView&, int section)
{
    // The flag is tested first because it covers both region tabs; the tab number then tells the
    // terms from the glossary.
    if (m_tableFlag == 0)
        return int(m_countryFestivalArray.size());
    if (tab() == 2)
        return int(m_jieqiKeys.size());
    // The section number picks a letter and the letter picks its group. With letters A and B and
    // three keys under A, section 0 has three rows. at() throws for a letter without a group, so
    // letters and groups must match.
    if (tab() == 3 && section < int(m_huangli.letters.size()))
        return int(m_huangli.groups.at(m_huangli.letters[std::size_t(section)]).size());
    return 0;
}

std::vector<qk::Text> QKFestivalSearchViewController::sectionIndexTitlesForTableView(qk::TableView&)
{
    if (tab() != 3)
        return {};
    // The letters are in section order, so entry n of the side index belongs to section n.
    return { m_huangli.letters.begin(), m_huangli.letters.end() };
}

std::string QKFestivalSearchViewController::keyAt(qk::IndexPath indexPath) const
{
    // Region rows have no description key; their callers read m_countryFestivalArray directly.
    if (m_tableFlag == 0)
        return {};
    if (tab() == 2)
        return indexPath.row < int(m_jieqiKeys.size()) ? m_jieqiKeys[std::size_t(indexPath.row)] : std::string();
    if (tab() == 3 && indexPath.section < int(m_huangli.letters.size())) {
        const auto& group = m_huangli.groups.at(m_huangli.letters[std::size_t(indexPath.section)]);
        return indexPath.row < int(group.size()) ? group[std::size_t(indexPath.row)] : std::string();
    }
    return {};
}

std::shared_ptr<qk::TableViewCell> QKFestivalSearchViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kRow);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kRow);
    // A region's entry is itself a caption key, so both kinds of row go through caption() below. A
    // region row out of range falls to keyAt, which gives "" while the flag is 0.
    std::string key = m_tableFlag == 0 && indexPath.row < int(m_countryFestivalArray.size())
        ? m_countryFestivalArray[std::size_t(indexPath.row)]
        : keyAt(indexPath);
    cell->textLabel()->setText(caption(key));
    cell->textLabel()->setTextAlignment(qk::TextAlignment::Center);
    // The name carries the position, such as "row.2.5" for section 2, row 5, and is set anew when
    // a cell is reused for another row.
    cell->textLabel()->setName("row." + std::to_string(indexPath.section) + "." + std::to_string(indexPath.row));
    cell->setAccessoryType(qk::TableViewCellAccessory::DisclosureIndicator);
    cell->setBackgroundColor(qk::Color::clear());
    return cell;
}

void QKFestivalSearchViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    // Releases description pages that were closed since the last tap, recognised by a view that is
    // not loaded or has no superview.
    std::erase_if(m_covering, [](const auto& page) { return !page->isViewLoaded() || !page->view()->superview(); });
    auto* navigation = PageFrame::navigationOf(*this);
    if (m_tableFlag == 0) {
        if (indexPath.row >= int(m_countryFestivalArray.size()))
            return;
        const std::string& region = m_countryFestivalArray[std::size_t(indexPath.row)];
        // Both region tabs get here, so the tab number decides whether the page lists festivals or
        // holidays and which word ends its title.
        bool festivals = tab() == 0;
        QKFestivalViewControllerArguments arguments;
        arguments.selectIndex = unsigned(indexPath.row);
        arguments.bIsFestival = festivals;
        arguments.titleName = caption(region);
        // The title is the region's caption followed by the word for festivals or holidays; this
        // one region keeps its caption alone.
        if (region != "QKGJ_GJ")
            arguments.titleName += caption(festivals ? "QKAPP_FESTIVAL" : "QKAPP_JiaQi");
        arguments.showGlCode = region;
        auto page = PageRegistry::make("QKFestivalViewController", *this, arguments);
        if (!page || !navigation)
            return;
        navigation->pushViewController(page, qk::Animated::Yes);
        // The list rises from below rather than sliding in from the side.
        const auto& pageView = page->view();
        // Puts the new view down by the height of this one, then animates it back to the identity
        // transform, its proper place. The animation holds its own shared pointer to the view.
        pageView->setTransform(qk::AffineTransform::translation(0, view()->bounds().height()));
        qk::animate(QKGlobal::GetAnimationTime(), [pageView] { pageView->setTransform(qk::AffineTransform {}); });
        return;
    }

    std::string key = keyAt(indexPath);
    // The opened page gets the whole list its key belongs to, with the glossary's groups joined
    // into one.
    std::vector<std::string> keys = tab() == 2 ? m_jieqiKeys : m_huangli.flattened();
    // On the terms tab the row is already the position. In the glossary, rows start again at 0 in
    // each section, so the key is looked up in the joined list: after a group of three, row 0 of
    // the next can stand at 3.
    int keyIndex = tab() == 2 ? indexPath.row : int(std::find(keys.begin(), keys.end(), key) - keys.begin());
    std::string name = caption(key);
    int id = QKGlobal::retunJieRiIDWithName(name);
    // -1 means the caption has no id, and the key's description record is shown instead. Other ids
    // go, with the name, to the page made further down.
    if (id == -1) {
        QKFestivalDescViewControllerArguments arguments;
        arguments.bISShowDarkInfo = false;
        arguments.strKey = key;
        arguments.dataAry = QKGlobal::GetJieRiDescaption().get(key);
        arguments.keysArray = keys;
        arguments.keyIndex = keyIndex;
        arguments.fanhui = 2;
        auto page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
        if (!page)
            return;
        // This page is not pushed, so it works without a navigation controller, but m_covering has
        // to keep it alive.
        m_covering.push_back(page);
        Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
        return;
    }
    QKNewsFromHtmlViewControllerArguments arguments;
    arguments.jieRiPage = id;
    arguments.jieRiName = name;
    auto page = PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments);
    // This page can only be pushed, so without a navigation controller the tap opens nothing.
    if (page && navigation)
        navigation->pushViewController(page, qk::Animated::Yes);
}

qk::View* QKFestivalSearchViewController::viewForZoomingInScrollView(qk::ScrollView& scrollView)
{
    // The table also has this object as its delegate, so the scroller is compared: only the
    // picture's scroller gets a view to zoom.
    return &scrollView == scrollViewPic.get() ? imageVieww.get() : nullptr;
}

void QKFestivalSearchViewController::scrollViewDidZoom(qk::ScrollView& scrollView)
{
    // The chart is drawn 320 points wide: while it is narrower than the screen it keeps to the
    // middle, not to the left edge.
    if (&scrollView != scrollViewPic.get() || !imageVieww)
        return;
    // The centre is half of the wider of picture and scroller. For a picture 320 wide in a
    // scroller 375 wide, scale 1 gives 187.5, the middle of the screen; scale 2 shows 640 and
    // gives 320, so the left edge stays at 0.
    double shown = imageVieww->bounds().width() * scrollView.zoomScale();
    imageVieww->setCenter({ std::max(shown, scrollView.bounds().width()) / 2, imageVieww->center().y });
}

bool QKFestivalSearchViewController::searchBarShouldBeginEditing(qk::SearchBar&)
{
    // The field serves as a button: touching it opens the search page, and false keeps editing
    // from starting here.
    SearchAllView();
    return false;
}

void QKFestivalSearchViewController::SearchAllView()
{
    auto* navigation = PageFrame::navigationOf(*this);
    // The search keeps the title of the tab it was opened from: from 名词解释 it finds terms too.
    int index = tab();
    // An index outside the titles gives an empty title instead of reading past the array.
    std::string title = index >= 0 && index < int(std::size(kTabTitles)) ? caption(kTabTitles[index]) : std::string();
    auto page = PageRegistry::make("SectionsViewController", *this, SectionsViewControllerArguments { 1, title });
    if (page && navigation)
        navigation->pushViewController(page, qk::Animated::Yes);
}

void QKFestivalSearchViewController::PressReturn()
{
    // Held by the callback so that the page outlives the reveal, even if the pop below gives up
    // the navigation stack's hold on it. The pop happens only when this page is on top, so another
    // page is not removed in its place.
    auto self = shared_from_this();
    PageFrame::revealOut(*view(), [self] { self->view()->removeFromSuperview(); });
    // Pushed by the tools page, the index also leaves the navigation stack.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
