/*
 * Runs a list of days and a paging strip of three weeks so that either can move the other.
 * loadView() builds the views, viewDidLoad() connects them, and initWeekView() fills the strip. A
 * strip drag ends in stripCameToRest(), where setCycleFuction() turns the weeks or puts the strip
 * back. While the list moves, its direction decides whether a header event reaches the page
 * through headerCameIntoView() or headerLeft(). Two flags filter those events: m_quiet marks
 * changes the page makes itself, and FirstShowView is set by dragging the list and cleared by
 * dragging the strip.
 */
#include "info/DayListPager.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "info/DayListCells.h"
#include "pages/SwipeBack.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCircleSize = 32;
// The circle's top over a strip: centred on the day numbers of the week view.
constexpr double kCircleTop = 20;

// Holds a flag for the length of a scope.
class FlagScope {
public:
    // The old value is kept and put back, so an inner scope, such as reloadList() called during
    // refrshToAnthoerDay(), does not clear the flag while the outer one still needs it.
    explicit FlagScope(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

// The views hold this object as a plain pointer and may outlive it if something else shares them,
// so the pointers are cleared here. Both views are null when loadView() has not run.
DayListPager::~DayListPager()
{
    if (historyTableView) {
        historyTableView->setDataSource(nullptr);
        historyTableView->setDelegate(nullptr);
    }
    if (topScrollView)
        topScrollView->setDelegate(nullptr);
}

qk::CivilDate DayListPager::today()
{
    return qk::components(qk::Date(qk::now())).civilDate();
}

// Needs the pager to be owned by a shared_ptr already, because the bar's actions are tied to its
// life through weak_from_this(). The views are stacked from the top down: bar, strip, hairline,
// list.
void DayListPager::loadView()
{
    m_frame = PageFrame::build({ .viewName = pageName() }, qk::Owner(weak_from_this()));
    backGroudImageView = m_frame.imageView;
    topImageView = m_frame.imagesxTop;
    middleImageView = m_frame.imagesxMiddle;
    titleLabel = m_frame.titleLabel;
    titleLabel->setName("titleLabel");
    m_frame.addBackBarButton("pressButton", "返回", { 5, 22, 50, 30 }, [this] { pressButton(); });
    addBarButtons(m_frame);

    double W = m_frame.view->frame().width();
    double H = m_frame.view->frame().height();
    topScrollView = std::make_shared<qk::ScrollView>(qk::Rect { 0, PageFrame::kBarHeight, W, kStripHeight });
    topScrollView->setName("topScrollView");
    topScrollView->setBackgroundColor(qk::Color::white());
    m_frame.view->addSubview(topScrollView);

    lineLabel = std::make_shared<qk::View>(qk::Rect { 0, PageFrame::kBarHeight + kStripHeight, W, 0.5 });
    lineLabel->setName("lineLabel");
    lineLabel->setBackgroundColor(qk::Color::rgb255(236, 235, 235));
    m_frame.view->addSubview(lineLabel);

    cicleImageView = std::make_shared<qk::ImageView>(qk::Image::named("cicleImage.png"));
    cicleImageView->setName("cicleImageView");
    // Starts one circle's width left of the screen, so it is out of sight and circleColumn() gives
    // 0 until a column is set.
    cicleImageView->setFrame({ -kCircleSize, topScrollView->frame().y() + kCircleTop, kCircleSize, kCircleSize });
    // The circle lies over the day numbers; taking no touches, it lets a tap reach the day
    // beneath.
    cicleImageView->setUserInteractionEnabled(false);
    m_frame.view->addSubview(cicleImageView);

    double top = lineLabel->frame().maxY();
    historyTableView = std::make_shared<qk::TableView>(qk::Rect { 0, top, W, H - PageFrame::kBottomMargin - top });
    historyTableView->setName("historyTableView");
    historyTableView->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(historyTableView);
    setView(m_frame.view);
}

void DayListPager::viewDidLoad()
{
    // The title bar and the body as every screen class lays them out; the hairline under the bar
    // is a third of a point on the 414-point phone.
    qk::Rect bounds = qk::Screen::main().bounds();
    double W = bounds.width(), H = bounds.height();
    topImageView->setFrame({ 0, 0, W, PageFrame::kBarHeight });
    middleImageView->setFrame({ 0, PageFrame::kBarHeight, W, H - PageFrame::kBarHeight - PageFrame::kBottomMargin });
    qk::Rect line = lineLabel->frame();
    lineLabel->setFrame({ line.x(), line.y(), line.width(), QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5 });

    // Three pages wide, so that with paging on, the offsets 0, W and 2W are the previous, shown
    // and next week.
    topScrollView->setContentSize({ 3 * W, kStripHeight });
    topScrollView->setPagingEnabled(true);
    topScrollView->setShowsHorizontalScrollIndicator(false);
    topScrollView->setDelegate(this);
    historyTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    historyTableView->setShowsVerticalScrollIndicator(false);
    historyTableView->setDataSource(this);
    historyTableView->setDelegate(this);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressButton(); });
}

void DayListPager::pressButton()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

// The strip ------------------------------------------------------------------------------------

std::shared_ptr<qk::View> DayListPager::makeWeekView(const qk::Rect& frame, qk::CivilDate date)
{
    // Noon, so that no time zone's change of clocks moves the strip to another day.
    auto strip = QKWeekView::initWithFrame(frame, qk::dateFrom(date.year, date.month, date.day, 12), weekViewFlag());
    strip->setName("weekView");
    // The strip reports taps through this owner, and weekViewFlag() decides which of its two
    // setters receives it.
    auto self = std::dynamic_pointer_cast<QKWeekViewOwner>(shared_from_this());
    if (weekViewFlag() == 1)
        strip->setHaoDouListViewController(self);
    else
        strip->setTodayOfHistoryViewController(self);
    return strip;
}

// Drops the time of day and hands the plain date to the overload that the page implements.
void DayListPager::touchAtWeekView(qk::Date date, int index)
{
    touchAtWeekView(qk::components(date).civilDate(), index);
}

void DayListPager::layOutWeekViews()
{
    double W = topScrollView->frame().width();
    // Loops over a copy, because removing a view changes the scroll view's own list during the
    // loop.
    for (auto& subview : std::vector(topScrollView->subviews()))
        subview->removeFromSuperview();
    for (std::size_t k = 0; k < m_weekViews.size(); ++k) {
        m_weekViews[k]->setFrame({ double(k) * W, 0, W, kStripHeight });
        topScrollView->addSubview(m_weekViews[k]);
    }
    // Rests on the middle page again. At a width of 414 the weeks stand at 0, 414 and 828, and the
    // offset is 414.
    topScrollView->setContentOffset({ W, 0 });
}

// Replaces the three weeks, sets the shown week and only then calls readList(), so a page can rely
// on the new week while reading. It leaves the title alone; callers follow it with setTitleLabel()
// when the month may have changed.
void DayListPager::initWeekView(qk::CivilDate date)
{
    double W = topScrollView->frame().width();
    m_cycle = DayListWeeks::Cycle::around(date);
    m_weeksDateArray = m_cycle.shownWeek();
    m_weekViews.clear();
    for (std::size_t k = 0; k < 3; ++k)
        m_weekViews.push_back(makeWeekView({ double(k) * W, 0, W, kStripHeight }, m_cycle.anchors[k]));
    layOutWeekViews();
    readList();
    // The circle is raised again so that it stays above the strip and the other views.
    m_frame.view->bringSubviewToFront(cicleImageView.get());
}

void DayListPager::setTitleLabel()
{
    qk::CivilDate shown = m_cycle.shown();
    titleLabel->setText(std::to_string(shown.year) + QKGlobal::GetCaptionByKey("QKAPP_N") + std::to_string(shown.month)
        + QKGlobal::GetCaptionByKey("QKAPP_Y"));
}

// Acts on curPage: 0 is the previous week, 1 the shown one, 2 the next. After a turn curPage keeps
// its 0 or 2, while a refused turn sets it to 1; stripCameToRest() tells the two apart by that.
void DayListPager::setCycleFuction()
{
    int page = curPage;
    if (page == 1) {
        showCircle(true);
        return;
    }
    // The page is asked before anything changes, so a refusal only has to move the strip back.
    DayListWeeks::Week candidate = m_cycle.weekOnPage(page);
    if (mayShowWeek(candidate)) {
        // The new outer week is worked out from the anchors before turn() changes them. With
        // anchors on the 1st, 8th and 15th, paging to 2 makes a week around the 22nd; the view of
        // the 1st is dropped and the new one goes last. Its frame is provisional, as
        // layOutWeekViews() places the three views.
        double W = topScrollView->frame().width();
        auto made = makeWeekView(
            { 0, 0, W, kStripHeight }, qk::addDays(m_cycle.anchors[std::size_t(page)], page == 2 ? 7 : -7));
        m_cycle.turn(page);
        if (page == 2) {
            m_weekViews.erase(m_weekViews.begin());
            m_weekViews.push_back(made);
        } else {
            m_weekViews.pop_back();
            m_weekViews.insert(m_weekViews.begin(), made);
        }
        m_weeksDateArray = m_cycle.shownWeek();
        layOutWeekViews();
    } else {
        // The same week shows again.
        topScrollView->setContentOffset({ topScrollView->frame().width(), 0 });
        curPage = 1;
    }
    setTitleLabel();
}

void DayListPager::showCircle(bool shown)
{
    cicleImageView->setHidden(!shown);
}

// Moves the circle sideways only; its height over the strip stays as loadView() set it.
void DayListPager::setCicleImageViewFrame(int column)
{
    qk::Rect frame = cicleImageView->frame();
    cicleImageView->setFrame(
        { DayListWeeks::circleX(topScrollView->frame().width(), column), frame.y(), kCircleSize, kCircleSize });
}

// The column is found from the circle's position, not stored, so the answer follows what is on
// screen. Half a point of tolerance absorbs rounding.
int DayListPager::circleColumn() const
{
    if (cicleImageView->isHidden())
        return 0;
    double W = topScrollView->frame().width();
    for (int column = 1; column <= 7; ++column) {
        if (std::abs(DayListWeeks::circleX(W, column) - cicleImageView->frame().x()) < 0.5)
            return column;
    }
    return 0;
}

// Gives 0 when the section names no day. The fallback to the weekday gives a usable column even
// when the shown week does not hold the date.
int DayListPager::columnOfSection(int section) const
{
    auto date = dateOfSection(section);
    if (!date)
        return 0;
    int column = DayListWeeks::columnIn(m_weeksDateArray, *date);
    return column ? column : DayListWeeks::columnOf(*date);
}

bool DayListPager::sectionInShownWeek(int section) const
{
    auto date = dateOfSection(section);
    return date && DayListWeeks::columnIn(m_weeksDateArray, *date) != 0;
}

void DayListPager::keepOnStrip(int section)
{
    // The date is taken before the rebuild, since initWeekView() calls readList(), after which the
    // same section number may mean another day.
    auto date = dateOfSection(section);
    if (!date || sectionInShownWeek(section))
        return;
    for (auto& subview : std::vector(topScrollView->subviews()))
        subview->removeFromSuperview();
    m_weekViews.clear();
    initWeekView(*date);
    setTitleLabel();
}

void DayListPager::refrshToAnthoerDay(qk::CivilDate date)
{
    // Held to the end of the method, so header events caused by the rebuild or by the tap handling
    // do not reach the page as if the user had scrolled.
    FlagScope quiet(m_quiet);
    for (auto& subview : std::vector(topScrollView->subviews()))
        subview->removeFromSuperview();
    m_weekViews.clear();
    initWeekView(date);
    setTitleLabel();
    // Cleared before the tap is handled, so that header events arriving after the quiet scope ends
    // are still ignored until the user drags the list.
    FirstShowView = false;
    touchAtWeekView(date, DayListWeeks::columnOf(date));
}

// The list ---------------------------------------------------------------------------------------

void DayListPager::reloadList()
{
    FlagScope quiet(m_quiet);
    historyTableView->reloadData();
}

void DayListPager::tableViewScrollIndexPath(long long dayValue)
{
    auto section = DayListWeeks::sectionFor(sectionValues(), dayValue);
    if (!section)
        return; // an empty list has nowhere to go
    // The day's header at the top, its first row right under it (not under the pinned header).
    auto& table = *historyTableView;
    // A day near the end cannot be brought to the top: with its header at 5000 and a largest
    // offset of 4700, the list stops at 4700. std::clamp requires the smallest offset not to
    // exceed the largest.
    double y = std::clamp(
        table.rectForHeaderInSection(*section).y(), table.minimumContentOffset().y, table.maximumContentOffset().y);
    table.setContentOffset({ table.contentOffset().x, y }, qk::Animated::Yes);
}

std::shared_ptr<qk::View> DayListPager::viewForHeaderInSection(qk::TableView& table, int section)
{
    auto header = dayListHeader(table.frame().width(), section, headerText(section));
    // Runs after the shared header is built, so whatever the page adds lies above the text.
    decorateHeader(*header, section);
    return header;
}

// Dragging the strip hides the circle, as the week under it is about to move. Dragging the list
// lets header events through and records the offset from which the direction is measured.
void DayListPager::scrollViewWillBeginDragging(qk::ScrollView& scrollView)
{
    if (&scrollView == topScrollView.get()) {
        FirstShowView = false;
        showCircle(false);
    } else if (&scrollView == historyTableView.get()) {
        FirstShowView = true;
        begainScrollFloat = scrollView.contentOffset().y;
    }
}

void DayListPager::scrollViewDidScroll(qk::ScrollView& scrollView)
{
    if (&scrollView != historyTableView.get())
        return;
    double offset = scrollView.contentOffset().y;
    // True means towards later days. Going from 300 to 340 gives true, and from 340 back to 320
    // gives false; an unchanged offset also counts as false.
    scrollUpORDown = offset > begainScrollFloat;
    begainScrollFloat = offset;
}

void DayListPager::scrollViewDidEndDragging(qk::ScrollView& scrollView, bool willDecelerate)
{
    if (&scrollView == topScrollView.get()) {
        // A strip that is still gliding has not settled on a page, so the turn waits for
        // scrollViewDidEndDecelerating(). Without a glide that event does not follow, and the
        // strip is handled at once.
        if (willDecelerate) {
            FirstShowView = false;
            showCircle(false);
        } else {
            stripCameToRest();
        }
    } else if (&scrollView == historyTableView.get()) {
        if (willDecelerate)
            FirstShowView = true;
        scrollUpORDown = scrollView.contentOffset().y > begainScrollFloat;
    }
}

void DayListPager::scrollViewDidEndDecelerating(qk::ScrollView& scrollView)
{
    if (&scrollView == topScrollView.get())
        stripCameToRest();
    else if (&scrollView == historyTableView.get())
        scrollUpORDown = scrollView.contentOffset().y > begainScrollFloat;
}

void DayListPager::stripCameToRest()
{
    curPage = DayListWeeks::pageAt(topScrollView->contentOffset().x, topScrollView->frame().width());
    // Kept aside because setCycleFuction() may set curPage back to 1. WeekScrollBool is thus set
    // when the strip really turned, not when the page refused the week.
    int page = curPage;
    setCycleFuction();
    if (page != 1 && curPage != 1)
        WeekScrollBool = true;
}

void DayListPager::willDisplayHeaderView(qk::TableView&, qk::View&, int section)
{
    if (m_quiet || !FirstShowView || scrollUpORDown)
        return;
    // Whatever the page does in response may bring up further headers; the scope keeps those from
    // calling it again.
    FlagScope quiet(m_quiet);
    headerCameIntoView(section);
}

// The counterpart of willDisplayHeaderView() for the other direction: when the list moves towards
// later days, the header that leaves tells which day has been passed.
void DayListPager::didEndDisplayingHeaderView(qk::TableView&, qk::View&, int section)
{
    if (m_quiet || !FirstShowView || !scrollUpORDown)
        return;
    FlagScope quiet(m_quiet);
    headerLeft(section);
}
