/*
 * Drives ScrollView and TableView with touches sent through a Window on a virtual clock, then
 * checks offsets, cells and delegate calls. Stage supplies the clock, the window and the gestures;
 * ScrollLog and Rows turn the delegate calls into strings, so comparing one vector checks which
 * calls came and in what order. A gesture ends with the finger's lift, so a test advances the
 * clock further before it looks at a settled offset. TableStage adds a table fed by Rows, which a
 * test sets up before show() puts the table in the window and clears the log. Changes to rows go
 * into the data first and are then told to the table.
 */
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qk;

namespace {

struct Stage {
    // Declared ahead of the window, so the guard is constructed before it and destroyed after it.
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });

    // A finger moving in `steps` moves, each `stepTime` seconds of the clock apart.
    void drag(Point from, Point to, int steps = 4, double stepTime = 1.0 / 60)
    {
        // Began goes out at the current time, and the last Moved lands exactly on `to`, since i ==
        // steps gives the full difference. Four steps from y 390 to 190 send moves to 340, 290,
        // 240 and 190.
        window->sendTouch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            clock.advance(stepTime);
            window->sendTouch(
                TouchPhase::Moved, { from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
        }
        // The clock stands still between the last move and the lift, so the finger leaves at the
        // speed of its moves. A way of 200 points in four steps of 0.25 seconds makes 200 points a
        // second; in steps of 1/60 it makes 3000.
        window->sendTouch(TouchPhase::Ended, to);
    }
    void tap(Point at)
    {
        // Both phases come at the same point and the same clock time, so there is no travel that
        // could turn the tap into a drag.
        window->sendTouch(TouchPhase::Began, at);
        window->sendTouch(TouchPhase::Ended, at);
    }
};

// Keeps the calls in order of arrival, with the offset written into those that report a rest or
// the end of an animation. Movement by itself leaves no entry, so an empty `calls` does not mean
// that the offset stood still.
struct ScrollLog : ScrollViewDelegate {
    std::vector<std::string> calls;
    double overscrollAtRelease = 0;

    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView& view, bool decelerate) override
    {
        // Read inside the callback because the content springs back afterwards and the overscroll
        // is gone. The value is positive past the lower end and zero or less within the content.
        overscrollAtRelease = view.contentOffset().y - view.maximumContentOffset().y;
        calls.push_back(decelerate ? "end-dragging decelerate" : "end-dragging");
    }
    void scrollViewDidEndDecelerating(ScrollView& view) override
    {
        calls.push_back("rest " + toString(view.contentOffset()));
    }
    void scrollViewDidEndScrollingAnimation(ScrollView& view) override
    {
        calls.push_back("animation-end " + toString(view.contentOffset()));
    }
};

} // namespace

TEST(ScrollView, PagingSettlesOnAPageAndAlwaysReportsTheRest)
{
    // startPage and endPage count pages 320 points wide; dx is the finger's way, so a negative one
    // leads to later pages. stepTime sets the speed: -60 in four steps of 1/60 is 900 points a
    // second, in steps of 0.25 it is 60, and the two end on different pages.
    struct Case {
        const char* name;
        double startPage, dx, stepTime, endPage;
        bool bounces;
    } cases[] = {
        { "past the middle", 0, -200, 0.25, 1, true },
        { "short but fast", 0, -60, 1.0 / 60, 1, true },
        { "short and slow", 2, -60, 0.25, 2, true },
        { "back one page", 2, 200, 0.25, 1, true },
        { "never more than one page", 0, -600, 1.0 / 60, 1, true },
        // The double-hour pager closes on a second swipe past its first page: that swipe moves
        // nothing but must still come to rest.
        { "against the first page", 0, 200, 1.0 / 60, 0, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, so no offset, speed or clock time carries over from the case
        // before.
        Stage stage;
        auto pager = std::make_shared<ScrollView>(Rect { 0, 94, 320, 400 });
        ScrollLog log;
        pager->setDelegate(&log);
        pager->setPagingEnabled(true);
        pager->setBounces(c.bounces);
        pager->setContentSize({ 320 * 12, 400 });
        pager->setContentOffset({ 320 * c.startPage, 0 });
        stage.window->addSubview(pager);
        stage.drag({ 160, 300 }, { 160 + c.dx, 300 }, 4, c.stepTime);
        stage.clock.advance(1);
        // The distance at release does not decide alone. A slow 200 is past half of 320 and goes
        // on to page 1, a slow 60 goes back to where it began, and a fast 600, nearly two pages,
        // still ends on page 1.
        EXPECT_EQ(pager->contentOffset(), (Point { 320 * c.endPage, 0 }));
        ASSERT_FALSE(log.calls.empty());
        // The rest must be the last call and carry the final offset, also in the case where the
        // pager had nowhere to go.
        EXPECT_EQ(log.calls.back(), "rest " + toString(Point { 320 * c.endPage, 0 }));
        EXPECT_FALSE(pager->isDecelerating());
    }
}

TEST(ScrollView, AnOverscrollIsSeenAtReleaseAndSpringsBack)
{
    Stage stage;
    auto list = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    ScrollLog log;
    list->setDelegate(&log);
    list->setContentSize({ 320, 1000 });
    // 600 is the 1000 points of content less the 400 in sight, the largest offset without
    // overscroll, so the whole drag that follows goes past the end.
    list->setContentOffset({ 0, 600 }); // at the bottom
    stage.window->addSubview(list);
    stage.drag({ 160, 390 }, { 160, 190 }, 4, 0.25); // up by 200: half of it shows past the end
    EXPECT_NEAR(log.overscrollAtRelease, 100, 1);
    stage.clock.advance(1);
    EXPECT_EQ(list->contentOffset(), (Point { 0, 600 }));
    // Springing back counts as decelerating: the release announces it, and the rest follows once
    // the clock has moved on.
    EXPECT_EQ(log.calls,
        (std::vector<std::string> { "begin", "end-dragging decelerate", "rest " + toString(Point { 0, 600 }) }));

    // Without bounce the content stops at its edge and nothing settles.
    log.calls.clear();
    list->setBounces(false);
    stage.drag({ 160, 390 }, { 160, 190 }, 4, 0.25);
    // Checked without advancing the clock: the offset is already 600 at the lift, so there is no
    // movement left to wait for.
    EXPECT_EQ(list->contentOffset(), (Point { 0, 600 }));
    EXPECT_EQ(log.calls, (std::vector<std::string> { "begin", "end-dragging" }));
}

TEST(ScrollView, ScrollsByCodeWithOrWithoutAnimationAndNotWhenDisabled)
{
    Stage stage;
    auto view = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    ScrollLog log;
    view->setDelegate(&log);
    view->setContentSize({ 320, 2000 });
    stage.window->addSubview(view);

    view->setContentOffset({ 0, 300 });
    EXPECT_EQ(view->contentOffset(), (Point { 0, 300 }));
    view->setContentOffset({ 0, 900 }, Animated::Yes);
    EXPECT_EQ(view->contentOffset(), (Point { 0, 300 })); // moves on the clock
    stage.clock.advance(0.1);
    EXPECT_GT(view->contentOffset().y, 300);
    // Neither the jump to 300 nor the running animation has reported anything; the one call comes
    // when the animation is over.
    EXPECT_TRUE(log.calls.empty());
    // Together with the 0.1 before it, this outlasts the animation.
    stage.clock.advance(0.5);
    EXPECT_EQ(log.calls, (std::vector<std::string> { "animation-end " + toString(Point { 0, 900 }) }));

    log.calls.clear();
    view->setScrollEnabled(false);
    // At offset 900 of at most 1600 the content has room to follow this drag of 200, so an
    // unchanged offset comes from the disabled scrolling and not from an edge.
    stage.drag({ 160, 300 }, { 160, 100 });
    EXPECT_EQ(view->contentOffset(), (Point { 0, 900 }));
    EXPECT_TRUE(log.calls.empty());
}

// A rect brought into sight comes clear of the insets (a bar, the keyboard over the view), with as
// little movement as it takes: below, above, already in sight, and taller than the room.
TEST(ScrollView, ARectBroughtIntoSightComesClearOfTheInsets)
{
    Stage stage;
    auto view = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    view->setContentSize({ 320, 2000 });
    // 20 points are covered at the top and 150 at the bottom, which leaves 230 of the 400 clear.
    // At offset 300 the clear part of the content runs from 320 to 550.
    view->setContentInset({ 20, 0, 150, 0 });
    stage.window->addSubview(view);
    // A rect too low is placed by its bottom edge: 600 + 30 - 400 + 150 = 380. One too high is
    // placed by its top edge: 905 - 20 = 885. A rect 500 tall cannot fit in 230, so its top
    // decides. The bottom inset also lengthens the range, so the last case can reach 2000 + 150 -
    // 400 = 1750.
    struct Case {
        const char* name;
        double from;
        Rect rect;
        double to;
    } cases[] = {
        { "below what shows", 0, { 0, 600, 10, 30 }, 600 + 30 - 400 + 150 },
        { "under the bottom inset", 0, { 0, 240, 10, 30 }, 20 },
        { "above what shows", 900, { 0, 905, 10, 30 }, 905 - 20 },
        { "in sight", 300, { 0, 400, 10, 30 }, 300 },
        { "taller than the room: its top", 300, { 0, 1000, 10, 500 }, 1000 - 20 },
        { "at the end, as far as the inset lets", 0, { 0, 1970, 10, 30 }, 2000 + 150 - 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own offset, so the order of the cases does not matter.
        view->setContentOffset({ 0, c.from });
        view->scrollRectToVisible(c.rect, Animated::No);
        EXPECT_EQ(view->contentOffset().y, c.to);
    }
}

TEST(ScrollView, AFlingTravelsOnAfterReleaseWithinTheContent)
{
    Stage stage;
    auto view = std::make_shared<ScrollView>(Rect { 0, 0, 320, 400 });
    ScrollLog log;
    view->setDelegate(&log);
    view->setContentSize({ 320, 5000 });
    stage.window->addSubview(view);
    stage.drag({ 160, 380 }, { 160, 180 }, 4, 1.0 / 60);
    double released = view->contentOffset().y;
    // The content follows the finger one to one, with the first move counted in: 200 points of
    // finger give 200 of offset.
    EXPECT_EQ(released, 200);
    stage.clock.advance(2);
    EXPECT_GT(view->contentOffset().y, released + 100);
    // The limit here is 5000 - 400 = 4600. How far the fling goes is left open; it has to add more
    // than 100 points and stay within the content.
    EXPECT_LE(view->contentOffset().y, view->maximumContentOffset().y);
    // The reported rest is compared with the offset as it is now, which shows that the content did
    // not move after the report.
    EXPECT_EQ(log.calls.back(), "rest " + toString(view->contentOffset()));
}

TEST(ScrollView, ZoomStaysWithinItsScalesAndScalesTheContent)
{
    // Names the view to be zoomed and counts the reports. It is declared before the stage and the
    // scroll view and so outlives both, and it shares ownership of `content` with the view that
    // holds it.
    struct Zoomer : ScrollViewDelegate {
        std::shared_ptr<View> content = std::make_shared<View>(Rect { 0, 0, 300, 200 });
        int zooms = 0;
        View* viewForZoomingInScrollView(ScrollView&) override { return content.get(); }
        void scrollViewDidZoom(ScrollView&) override { ++zooms; }
    } zoomer;
    Stage stage;
    auto view = std::make_shared<ScrollView>(Rect { 0, 0, 300, 200 });
    view->addSubview(zoomer.content);
    view->setContentSize({ 300, 200 });
    view->setDelegate(&zoomer);
    view->setMinimumZoomScale(1);
    view->setMaximumZoomScale(3);
    struct Case {
        double asked, scale;
    } cases[] = { { 2, 2 }, { 5, 3 }, { 0.5, 1 } };
    for (auto c : cases) {
        view->setZoomScale(c.asked);
        EXPECT_EQ(view->zoomScale(), c.scale);
        // Sizes follow from the unzoomed 300 by 200, not from the last size: scale 3 after scale 2
        // gives 900 by 600. The content size and the zoomed view's frame have to agree.
        EXPECT_EQ(view->contentSize(), (Size { 300 * c.scale, 200 * c.scale }));
        EXPECT_EQ(zoomer.content->frame(), (Rect { 0, 0, 300 * c.scale, 200 * c.scale }));
    }
    // The scales reached are 2, 3 and 1, each different from the one before, and each brings one
    // report.
    EXPECT_EQ(zoomer.zooms, 3);
}

namespace {

// A list of numbered rows in sections, recording what the table asks and tells.
struct Rows : TableViewDataSource, TableViewDelegate {
    // A text such as "0.3" is given at construction and stays with its row when the row moves, so
    // a test can follow a row by its text while its index path changes.
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> log;
    std::vector<int> refused; // rows of section 0 that cannot be selected
    bool movable = false;
    bool editable = false;
    std::vector<std::string> headerTitles;

    explicit Rows(int rows, int sectionCount = 1)
    {
        for (int s = 0; s < sectionCount; ++s) {
            sections.emplace_back();
            for (int r = 0; r < rows; ++r)
                sections.back().push_back(std::to_string(s) + "." + std::to_string(r));
        }
    }

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int section) override { return int(sections[std::size_t(section)].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "row");
        // Set for new and dequeued cells alike, since a dequeued cell was made for some other row.
        cell->textLabel()->setText(sections[std::size_t(path.section)][std::size_t(path.row)]);
        return cell;
    }
    qk::Text titleForHeaderInSection(TableView&, int section) override
    {
        // headerTitles may be shorter than `sections`; a section beyond its end gets an empty
        // title instead of a read past the vector.
        return std::size_t(section) < headerTitles.size() ? headerTitles[std::size_t(section)] : std::string {};
    }
    bool canEditRowAtIndexPath(TableView&, IndexPath) override { return editable; }
    bool canMoveRowAtIndexPath(TableView&, IndexPath) override { return movable; }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle, IndexPath path) override
    {
        // The text is read before the erase, while the path still points at this row. The row then
        // leaves the data before the table hears of it, so that a count asked for during the
        // update already leaves it out.
        log.push_back("delete " + sections[std::size_t(path.section)][std::size_t(path.row)]);
        auto& rows = sections[std::size_t(path.section)];
        rows.erase(rows.begin() + path.row);
        table.deleteRowsAtIndexPaths({ path }, TableViewRowAnimation::Fade);
    }
    void moveRowAtIndexPath(TableView&, IndexPath from, IndexPath to) override
    {
        auto& source = sections[std::size_t(from.section)];
        // Copied, because the erase destroys the element. `to` counts with the row already taken
        // out: moving 0 to 2 in { "0.0", "0.1", "0.2" } leaves two rows, and the insert at 2 puts
        // "0.0" last.
        std::string row = source[std::size_t(from.row)];
        source.erase(source.begin() + from.row);
        auto& target = sections[std::size_t(to.section)];
        target.insert(target.begin() + to.row, row);
        log.push_back("move " + row);
    }
    // Holds a move back at the nearer end of the row's own section: row 0 when the proposal lies
    // in an earlier section, the last row when it lies in a later one. From { 0, 1 } in a section
    // of three rows, a proposal in section 1 becomes { 0, 2 }.
    IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView&, IndexPath from, IndexPath proposed) override
    {
        // Rows stay in their own section.
        if (proposed.section != from.section)
            return { from.section,
                proposed.section < from.section ? 0 : int(sections[std::size_t(from.section)].size()) - 1 };
        return proposed;
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath path) override
    {
        // nullopt refuses the row, and the selection made before it stays. Rows of later sections
        // are not looked up in `refused`.
        if (path.section == 0 && std::count(refused.begin(), refused.end(), path.row))
            return std::nullopt;
        return path;
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath path) override
    {
        log.push_back("select " + sections[std::size_t(path.section)][std::size_t(path.row)]);
    }
    void didDeselectRowAtIndexPath(TableView&, IndexPath path) override
    {
        // Logs the path and not the row's text, unlike the select entry, so the two can differ for
        // the same row once rows have been moved or removed.
        log.push_back("deselect " + std::to_string(path.section) + "." + std::to_string(path.row));
    }
    void willDisplayHeaderView(TableView&, View&, int section) override
    {
        log.push_back("show header " + std::to_string(section));
    }
    void didEndDisplayingHeaderView(TableView&, View&, int section) override
    {
        log.push_back("hide header " + std::to_string(section));
    }
};

// Gives the texts of the rows in sight from top to bottom. The cells come from the table, not from
// the data source, so the result is what the table holds and not what Rows would now answer.
std::vector<std::string> shownTexts(TableView& table)
{
    std::vector<std::string> texts;
    for (IndexPath path : table.indexPathsForVisibleRows())
        texts.push_back(table.cellForRowAtIndexPath(path)->textLabel()->text());
    return texts;
}

struct TableStage : Stage {
    std::shared_ptr<TableView> table;
    Rows rows;

    explicit TableStage(int count, int sections = 1, TableViewStyle style = TableViewStyle::Plain)
        : rows(count, sections)
    {
        // 440 points hold exactly ten rows of 44. The table starts at y 64, so points in the table
        // and in the window differ.
        table = std::make_shared<TableView>(Rect { 0, 64, 320, 440 }, style);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
    }
    void show()
    {
        // The first layout already calls the delegate, for example for the headers in sight, and
        // clearing the log drops those calls. Titles, flags and refused rows are therefore set
        // before show().
        window->addSubview(table);
        rows.log.clear();
    }
    // A point of the window on the middle of a shown row.
    Point onRow(IndexPath path)
    {
        Rect rect = table->rectForRowAtIndexPath(path);
        // A null target gives window coordinates, which sendTouch takes. The point is worked out
        // from the present offset, so it has to be asked for again after a scroll.
        return table->convertPointTo({ 100, rect.midY() }, nullptr);
    }
};

} // namespace

TEST(TableView, AThousandRowsBuildOnlyTheRowsInSight)
{
    TableStage stage(1000);
    stage.show();
    EXPECT_EQ(stage.table->contentSize().height, 44000);
    EXPECT_EQ(stage.table->cellsBuilt(), 10); // 440 points of 44-point rows
    EXPECT_EQ(stage.table->visibleCells().size(), 10u);

    // Scroll through the whole list a page at a time: the pool keeps the count of cells flat.
    for (double y = 0; y <= 44000 - 440; y += 430)
        stage.table->setContentOffset({ 0, y });
    // The steps of 430 stop at 43430, so this last one goes to the very end. There 43560 / 44 =
    // 990 exactly, and ten whole rows show; at an offset such as 430 it is eleven, rows 9 to 19,
    // with the outer two cut off.
    stage.table->setContentOffset({ 0, 44000 - 440 });
    EXPECT_LE(stage.table->cellsBuilt(), 1000);
    EXPECT_EQ(stage.table->visibleCells().size(), 10u);
    EXPECT_EQ(shownTexts(*stage.table).front(), "0.990");
    EXPECT_EQ(shownTexts(*stage.table).back(), "0.999");
    // Only as many cells as were ever in sight at once exist: the rest were reused.
    std::size_t cells = 0;
    // The table has subviews that are not cells, so the cast picks out the cells to count.
    for (auto& sub : stage.table->subviews())
        cells += dynamic_cast<TableViewCell*>(sub.get()) != nullptr;
    EXPECT_EQ(cells, 10u);

    // A drag scrolls too, and the new rows come in as the old ones leave.
    stage.table->setContentOffset({ 0, 0 });
    // 40 points a step at 0.25 seconds is slow, and 320 points in total take the first rows out of
    // sight.
    stage.drag({ 160, 480 }, { 160, 160 }, 8, 0.25);
    auto texts = shownTexts(*stage.table);
    EXPECT_NE(texts.front(), "0.0");
    EXPECT_LE(texts.size(), 11u);
    stage.window->paint(1);
}

// The pool keeps what a later layout can take: a data source that builds its rows afresh at each
// reload (a page of cards) leaves at most one screen of old rows waiting, not every row it made.
TEST(TableView, ReloadsKeepAtMostAScreenOfCellsWaitingForReuse)
{
    struct Fresh : Rows {
        using Rows::Rows;
        bool reuses = false;
        // Weak, so that the record does not itself keep the cells alive that alive() is meant to
        // count.
        std::vector<std::weak_ptr<TableViewCell>> made;
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) override
        {
            auto cell = reuses ? table.dequeueReusableCellWithIdentifier("row") : nullptr;
            if (!cell)
                cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            made.push_back(cell);
            return cell;
        }
        // `made` gets an entry per request, so a reused cell is in it many times; the search
        // counts it once. The raw pointers serve for comparison and are not followed.
        std::size_t alive() const
        {
            std::vector<TableViewCell*> cells;
            for (const auto& cell : made)
                if (auto held = cell.lock(); held && std::find(cells.begin(), cells.end(), held.get()) == cells.end())
                    cells.push_back(held.get());
            return cells.size();
        }
    };
    for (bool reuses : { false, true }) {
        SCOPED_TRACE(reuses ? "dequeues" : "builds afresh");
        Stage stage;
        Fresh rows(1000);
        rows.reuses = reuses;
        auto table = std::make_shared<TableView>(Rect { 0, 64, 320, 440 });
        table->setDataSource(&rows);
        stage.window->addSubview(table);
        for (int reload = 0; reload < 20; ++reload)
            table->reloadData();
        EXPECT_EQ(table->visibleCells().size(), 10u);
        // Ten in sight; a source that dequeues takes the same ten back each time.
        EXPECT_EQ(rows.alive(), reuses ? 10u : 20u);
        // The stage was declared before `rows`, so its window still holds the table when `rows` is
        // destroyed; the table lets go of its source first.
        table->setDataSource(nullptr);
    }
}

TEST(TableView, TapsSelectRowsTheDelegateAllows)
{
    TableStage stage(20);
    stage.rows.refused = { 2 };
    stage.show();
    stage.tap(stage.onRow({ 0, 1 }));
    stage.tap(stage.onRow({ 0, 2 })); // refused: the selection stays
    stage.tap(stage.onRow({ 0, 4 }));
    // The refused tap leaves no entry at all. When the selection moves, the old row is deselected
    // before the new one is selected.
    EXPECT_EQ(stage.rows.log, (std::vector<std::string> { "select 0.1", "deselect 0.1", "select 0.4" }));
    EXPECT_EQ(stage.table->indexPathForSelectedRow(), (IndexPath { 0, 4 }));
    EXPECT_TRUE(stage.table->cellForRowAtIndexPath({ 0, 4 })->isSelected());
    EXPECT_FALSE(stage.table->cellForRowAtIndexPath({ 0, 1 })->isSelected());
    stage.table->deselectRowAtIndexPath({ 0, 4 }, Animated::Yes);
    EXPECT_FALSE(stage.table->indexPathForSelectedRow());

    // A reload, as a page makes after a tap to move its check mark, leaves no row selected.
    stage.tap(stage.onRow({ 0, 3 }));
    ASSERT_EQ(stage.table->indexPathForSelectedRow(), (IndexPath { 0, 3 }));
    stage.table->reloadData();
    stage.clock.advance(0.1);
    EXPECT_FALSE(stage.table->indexPathForSelectedRow());
    EXPECT_FALSE(stage.table->cellForRowAtIndexPath({ 0, 3 })->isSelected());

    // A drag that starts on a row scrolls and selects nothing.
    stage.rows.log.clear();
    stage.drag(stage.onRow({ 0, 6 }), stage.onRow({ 0, 2 }));
    // With nothing selected before the drag, an empty log rules out a select as well as a
    // deselect.
    EXPECT_TRUE(stage.rows.log.empty());
    EXPECT_FALSE(stage.table->indexPathForSelectedRow());
}

TEST(TableView, SectionHeadersStayOnTopWhileTheirSectionPasses)
{
    TableStage stage(10, 3);
    stage.rows.headerTitles = { "甲", "乙", "丙" };
    stage.show();
    // A header is 22 points and ten rows are 440, so section 1 begins at 462, just below the 440
    // points in sight.
    EXPECT_EQ(stage.table->rectForHeaderInSection(1).y(), 22 + 440 + 0);
    EXPECT_EQ(stage.table->contentSize().height, 3 * (22 + 440));
    ASSERT_NE(stage.table->headerViewForSection(0), nullptr);
    EXPECT_EQ(stage.table->headerViewForSection(1), nullptr); // not in sight yet

    stage.table->setContentOffset({ 0, 200 });
    EXPECT_EQ(stage.table->headerViewForSection(0)->frame().y(), 200); // pinned to the top
    stage.table->setContentOffset({ 0, 462 + 100 });
    EXPECT_EQ(stage.table->headerViewForSection(0), nullptr);
    EXPECT_EQ(stage.table->headerViewForSection(1)->frame().y(), 562);
    // At offset 200 the view reaches to 640 and header 1, at 462, comes in. At 562 section 0 has
    // passed, and the view reaches to 1002, which takes in header 2 at 924.
    EXPECT_EQ(stage.rows.log, (std::vector<std::string> { "show header 1", "hide header 0", "show header 2" }));

    // Grouped tables give every section its header and footer space, without pinning.
    TableStage grouped(2, 2, TableViewStyle::Grouped);
    grouped.show();
    // Section 0 takes 35 for its header, 88 for two rows and 17 for its footer; another 35 for the
    // header of section 1 puts its first row at 175.
    EXPECT_EQ(grouped.table->rectForRowAtIndexPath({ 1, 0 }).y(), 35 + 88 + 17 + 35);
}

// A page that follows the list's direction in scrollViewDidScroll reads it in the header events
// of the same step.
TEST(TableView, TheDelegateHearsOfAStepBeforeTheHeadersItShowsOrHides)
{
    struct Ordered : Rows {
        using Rows::Rows;
        void scrollViewDidScroll(ScrollView& view) override
        {
            log.push_back("scroll " + std::to_string(int(view.contentOffset().y)));
        }
    };
    TableStage stage(10, 3);
    Ordered rows(10, 3);
    rows.headerTitles = { "甲", "乙", "丙" };
    // Takes the place of the stage's own rows before the table is shown. show() clears the log of
    // stage.rows, so this log needs its own clear.
    stage.table->setDataSource(&rows);
    stage.table->setDelegate(&rows);
    stage.show();
    rows.log.clear();
    stage.table->setContentOffset({ 0, 462 + 100 });
    // One jump of 562 passes header 0 and brings in headers 1 and 2 together. The scroll comes
    // first, then what is hidden, then what is shown.
    EXPECT_EQ(rows.log, (std::vector<std::string> { "scroll 562", "hide header 0", "show header 1", "show header 2" }));
}

TEST(TableView, RowsInsertedAndDeletedFadeAndTheRestMoveUp)
{
    TableStage stage(5);
    stage.show();
    stage.tap(stage.onRow({ 0, 3 }));
    // Kept to compare by address: after the deletion the same cell has to serve the row under its
    // new path, not a new cell with the same text.
    TableViewCell* third = stage.table->cellForRowAtIndexPath({ 0, 3 });

    stage.rows.sections[0].erase(stage.rows.sections[0].begin() + 1);
    // The path is the one the row had before it was removed, while insertRowsAtIndexPaths below
    // takes the path the row has afterwards.
    stage.table->deleteRowsAtIndexPaths({ { 0, 1 } }, TableViewRowAnimation::Fade);
    EXPECT_EQ(shownTexts(*stage.table), (std::vector<std::string> { "0.0", "0.2", "0.3", "0.4" }));
    EXPECT_EQ(stage.table->cellForRowAtIndexPath({ 0, 2 }), third); // the same cell, one row up
    EXPECT_EQ(stage.table->indexPathForSelectedRow(), (IndexPath { 0, 2 }));
    EXPECT_EQ(stage.table->contentSize().height, 4 * 44);
    stage.clock.advance(0.5); // the faded cell has gone into the pool
    std::size_t cells = 0;
    for (auto& sub : stage.table->subviews())
        cells += dynamic_cast<TableViewCell*>(sub.get()) != nullptr;
    EXPECT_EQ(cells, 4u);

    stage.rows.sections[0].insert(stage.rows.sections[0].begin(), "新");
    stage.table->insertRowsAtIndexPaths({ { 0, 0 } }, TableViewRowAnimation::Fade);
    EXPECT_EQ(shownTexts(*stage.table), (std::vector<std::string> { "新", "0.0", "0.2", "0.3", "0.4" }));
    // The selection stays with the row "0.3": it went from 3 to 2 with the deletion and goes back
    // to 3 now that a row stands above it.
    EXPECT_EQ(stage.table->indexPathForSelectedRow(), (IndexPath { 0, 3 }));

    stage.rows.sections[0][2] = "改";
    // Changing the data does not touch the cell; the reload of this one path makes the table ask
    // for it again.
    stage.table->reloadRowsAtIndexPaths({ { 0, 2 } }, TableViewRowAnimation::None);
    EXPECT_EQ(stage.table->cellForRowAtIndexPath({ 0, 2 })->textLabel()->text(), "改");
}

TEST(TableView, RowsAreDeletedInEditingModeOrBySwipe)
{
    TableStage stage(4);
    stage.rows.editable = true;
    stage.show();
    // A swipe to the left offers the delete button; a tap on it commits.
    stage.drag(stage.onRow({ 0, 1 }), stage.onRow({ 0, 1 }) - Point { 80, 0 });
    TableViewCell* cell = stage.table->cellForRowAtIndexPath({ 0, 1 });
    // Stops the test here if there is no button, since the next lines use the view found by its
    // name.
    ASSERT_TRUE(cell->isShowingDeleteConfirmation());
    View* confirm = cell->viewNamed("deleteConfirmation");
    stage.tap(confirm->convertPointTo(confirm->bounds().center(), nullptr));
    EXPECT_EQ(stage.rows.log, (std::vector<std::string> { "delete 0.1" }));

    // In editing mode the round control shows the button, and a tap elsewhere puts it away.
    stage.rows.log.clear();
    stage.table->setEditing(true);
    cell = stage.table->cellForRowAtIndexPath({ 0, 0 });
    View* control = cell->viewNamed("deleteControl");
    ASSERT_NE(control, nullptr);
    stage.tap(control->convertPointTo(control->bounds().center(), nullptr));
    ASSERT_TRUE(cell->isShowingDeleteConfirmation());
    stage.tap(stage.onRow({ 0, 2 }));
    EXPECT_FALSE(cell->isShowingDeleteConfirmation());
    // The tap that puts the button away must neither commit the deletion nor select the row it
    // lands on.
    EXPECT_TRUE(stage.rows.log.empty()); // no selection while editing either

    // Rows the data source keeps get no delete control.
    stage.rows.editable = false;
    // Editing goes off and on again so that the rows take up the new answer of
    // canEditRowAtIndexPath.
    stage.table->setEditing(false);
    stage.table->setEditing(true);
    EXPECT_EQ(stage.table->cellForRowAtIndexPath({ 0, 0 })->viewNamed("deleteControl"), nullptr);
}

TEST(TableView, ARowMovesByItsGripWithinWhatTheDelegateAllows)
{
    TableStage stage(3, 2);
    stage.rows.movable = true;
    stage.show();
    stage.table->setEditing(true);
    // Looks the cell up anew at each call, because a move changes which cell stands at a path.
    auto grip = [&](IndexPath path) {
        View* view = stage.table->cellForRowAtIndexPath(path)->viewNamed("reorderControl");
        return view->convertPointTo(view->bounds().center(), nullptr);
    };
    Point from = grip({ 0, 0 });
    stage.drag(from, from + Point { 0, 88 }); // onto row 2
    EXPECT_EQ(stage.rows.sections[0], (std::vector<std::string> { "0.1", "0.2", "0.0" }));
    EXPECT_EQ(shownTexts(*stage.table).front(), "0.1");

    from = grip({ 0, 1 });
    // The middle of row 1 is at 66 in the table, and 220 further is 286, below all six rows, which
    // end at 264. The delegate turns that into { 0, 2 }, so "0.2" goes to the end of section 0 and
    // section 1 keeps its three rows.
    stage.drag(from, from + Point { 0, 220 }); // into the next section: held back at the end of its own
    EXPECT_EQ(stage.rows.sections[0], (std::vector<std::string> { "0.1", "0.0", "0.2" }));
    EXPECT_EQ(stage.rows.sections[1].size(), 3u);
}

namespace {

// Drags the list 200 points up and lets go; returns the footer's text while it was held.
std::string pullFarUp(TableStage& stage, const Label& footer)
{
    stage.window->sendTouch(TouchPhase::Began, { 160, 400 });
    stage.window->sendTouch(TouchPhase::Moved, { 160, 380 });
    stage.window->sendTouch(TouchPhase::Moved, { 160, 200 });
    // Read before the lift, because letting go can start the refresh and change the text.
    std::string held = footer.text();
    // The finger rests for half a second, so the pull counts by its distance and not by a fling.
    stage.clock.advance(0.5);
    stage.window->sendTouch(TouchPhase::Ended, { 160, 200 });
    stage.clock.advance(1);
    return held;
}

} // namespace

TEST(TableView, ThePullUpFooterReportsOnceAndStaysUntilEnded)
{
    TableStage stage(20);
    int refreshes = 0;
    stage.table->setPullUpFooter([&] { ++refreshes; });
    stage.show();
    stage.table->setContentOffset(stage.table->maximumContentOffset());
    auto* footer = static_cast<Label*>(stage.table->viewNamed("pullUpFooter"));
    stage.drag({ 160, 400 }, { 160, 360 }, 4, 0.25); // 15 points past the end: not enough
    stage.clock.advance(1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(pullFarUp(stage, *footer), "松开即可加载更多");
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(stage.table->isPullUpRefreshing());
    EXPECT_EQ(stage.table->contentOffset().y, stage.table->maximumContentOffset().y);
    // While the footer refreshes, the largest offset takes it in: 880 points of rows and 44 of
    // footer need an offset of at least 484, where the rows alone would end at 440.
    EXPECT_GE(stage.table->contentOffset().y + 440, 20 * 44 + 44); // the footer stays in sight

    // New rows arrive, the footer ends, and it sits below them.
    for (int i = 0; i < 20; ++i)
        stage.rows.sections[0].push_back("more");
    stage.table->reloadData();
    stage.table->endRefreshing();
    EXPECT_FALSE(stage.table->isPullUpRefreshing());
    // The 40 rows end at 1760, and the footer begins there once the reload has measured them.
    EXPECT_EQ(footer->frame().y(), 40 * 44);
}

TEST(TableView, AShortListIsPulledUpOnlyWhenDragged)
{
    // Two rows take 88 of the 440 points, so there is nothing to scroll, and the footer is in
    // sight without a pull. Being in sight must not set off a refresh; the pull below brings the
    // one that is counted.
    TableStage stage(2);
    int refreshes = 0;
    stage.table->setPullUpFooter([&] { ++refreshes; });
    stage.show();
    auto* footer = static_cast<Label*>(stage.table->viewNamed("pullUpFooter"));
    EXPECT_EQ(footer->text(), "上拉可以加载更多");
    EXPECT_EQ(pullFarUp(stage, *footer), "松开即可加载更多");
    EXPECT_EQ(refreshes, 1);
    stage.table->endRefreshing();
    stage.clock.advance(1);
    EXPECT_EQ(footer->text(), "上拉可以加载更多");
}

// A list that has all there is says so and pulls nothing; one that can be asked again says why it
// is short and still loads on a pull.
TEST(TableView, TheFooterSaysWhyNothingMoreComes)
{
    TableStage stage(2);
    int refreshes = 0;
    stage.table->setPullUpFooter([&] { ++refreshes; });
    stage.show();
    auto* footer = static_cast<Label*>(stage.table->viewNamed("pullUpFooter"));
    stage.table->setPullUpFooterRest("没有更多了", PullUp::Ended);
    EXPECT_EQ(footer->text(), "没有更多了");
    // An ended list keeps its text while it is held, where one that loads more changes to the
    // prompt to let go.
    EXPECT_EQ(pullFarUp(stage, *footer), "没有更多了");
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(stage.table->isPullUpRefreshing());

    stage.table->setPullUpFooterRest("无法加载，上拉重试", PullUp::LoadsMore);
    EXPECT_EQ(footer->text(), "无法加载，上拉重试");
    EXPECT_EQ(pullFarUp(stage, *footer), "松开即可加载更多");
    EXPECT_EQ(refreshes, 1);
    stage.table->endRefreshing();
    stage.clock.advance(1);
    // The text set for the rest comes back after the refresh; it was replaced while the list was
    // held, not lost.
    EXPECT_EQ(footer->text(), "无法加载，上拉重试");
    // An empty text brings back the footer's own prompt.
    stage.table->setPullUpFooterRest("", PullUp::LoadsMore);
    EXPECT_EQ(footer->text(), "上拉可以加载更多");
}

TEST(TableView, ScrollsARowToTheTopMiddleOrBottom)
{
    TableStage stage(100);
    stage.show();
    // Row 50 runs from 2200 to 2244. Top puts its upper edge at the table's, 2200; Middle puts its
    // middle, 2222, at 220 and gives 2002; Bottom puts its lower edge at 440 and gives 1804.
    struct Case {
        TableViewScrollPosition position;
        double offset;
    } cases[] = {
        { TableViewScrollPosition::Top, 50 * 44 },
        { TableViewScrollPosition::Middle, 50 * 44 + 22 - 220 },
        { TableViewScrollPosition::Bottom, 51 * 44 - 440 },
    };
    for (auto c : cases) {
        stage.table->scrollToRowAtIndexPath({ 0, 50 }, c.position, Animated::No);
        EXPECT_EQ(stage.table->contentOffset().y, c.offset);
        EXPECT_NE(stage.table->cellForRowAtIndexPath({ 0, 50 }), nullptr);
    }
    stage.table->scrollToRowAtIndexPath({ 0, 99 }, TableViewScrollPosition::Top, Animated::No);
    // Row 99 at the top would need 4356, but the content ends at 4400, so the offset stops at
    // 3960.
    EXPECT_EQ(stage.table->contentOffset().y, 100 * 44 - 440); // not past the end
}

TEST(TableView, ATableAtFullHeightInsideAScrollingPageBuildsOnlyTheRowsThePageShows)
{
    // A page that scrolls holds, below a 100-point header and inside a plain column view, a table
    // as tall as its 80 rows that does not scroll itself.
    Stage stage;
    struct TintedRows : Rows {
        using Rows::Rows;
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) override
        {
            auto cell = Rows::cellForRowAtIndexPath(table, path);
            cell->setBackgroundColor(Color::red());
            return cell;
        }
    } rows(80);
    auto page = std::make_shared<ScrollView>(Rect { 0, 0, 320, 568 });
    page->setBackgroundColor(Color::blue());
    page->setContentSize({ 320, 100 + 80 * 44 });
    auto column = page->add<View>(Rect { 0, 100, 320, 80 * 44 });
    auto table = std::make_shared<TableView>(Rect { 0, 0, 320, 80 * 44 });
    // The table is as tall as its rows and leaves the scrolling to the page, so which rows are in
    // sight depends on the page's offset and not on its own.
    table->setScrollEnabled(false);
    // A clear table over a blue page: a red pixel has to come from a cell.
    table->setBackgroundColor(Color::clear());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    column->addSubview(table);
    stage.window->addSubview(page);

    // The rows the page shows, all built and painted; no others built.
    auto expectShownRows = [&](const std::string& when) {
        SCOPED_TRACE(when);
        double top = page->contentOffset().y - 100;
        // `top` is the page's upper edge in the table's coordinates and is negative while the
        // header shows. The 1e-9 leaves out a row that only touches the lower edge: at the largest
        // offset, 3052, the edge is at 3520 = 80 * 44, which gives row 79 and not 80. At offset 0
        // the rows are 0 to 10.
        int first = std::max(0, int(top / 44)), last = std::min(79, int((top + 568 - 1e-9) / 44));
        std::vector<IndexPath> expected;
        for (int row = first; row <= last; ++row)
            expected.push_back({ 0, row });
        EXPECT_EQ(table->indexPathsForVisibleRows(), expected);
        std::size_t cells = 0;
        for (auto& sub : table->subviews())
            cells += dynamic_cast<TableViewCell*>(sub.get()) != nullptr;
        EXPECT_EQ(cells, expected.size());
        Image frame = stage.window->paint(1);
        Point middle = table->convertPointTo({ 200, table->rectForRowAtIndexPath({ 0, last }).midY() }, nullptr);
        // The last row may be cut off with its middle below the window, where there is no pixel to
        // read. At offset 2000 the middle of row 56 would be at 586.
        if (middle.y < 568) {
            EXPECT_EQ(frame.pixel(int(middle.x), int(middle.y)), Color::red());
        }
    };
    expectShownRows("at the top");
    for (double offset : { 2000.0, page->maximumContentOffset().y, 1234.0 }) {
        page->setContentOffset({ 0, offset });
        expectShownRows("scrolled by code to " + std::to_string(offset));
    }
    stage.drag({ 160, 500 }, { 160, 200 }, 6, 0.1);
    // Gives the page time to come to rest, so that the rows are compared at a settled offset.
    stage.clock.advance(2);
    expectShownRows("dragged");

    // Scrolling the table to a row it holds but the page does not show scrolls the page; a tap
    // there selects the row.
    page->setContentOffset({ 0, 0 });
    // Asked of the table, carried out by the page: the table has no room to scroll, and row 70
    // starts at 3180 in the page, far below the 568 points in sight.
    table->scrollToRowAtIndexPath({ 0, 70 }, TableViewScrollPosition::Middle, Animated::No);
    expectShownRows("scrolled to row 70");
    ASSERT_NE(table->cellForRowAtIndexPath({ 0, 70 }), nullptr);
    rows.log.clear();
    Rect row = table->rectForRowAtIndexPath({ 0, 70 });
    // The point is converted through the column and the page, so the tap hits the row where the
    // page has brought it.
    stage.tap(table->convertPointTo({ 100, row.midY() }, nullptr));
    EXPECT_EQ(rows.log, std::vector<std::string> { "select 0.70" });
}
