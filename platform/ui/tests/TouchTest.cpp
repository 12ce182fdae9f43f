#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

// Records every touch call it gets, with the location in its own coordinates.
class TouchLog : public View {
public:
    using View::View;
    std::vector<std::string> calls;

    void touchesBegan(const Touches& t) override { record("began", t); }
    void touchesMoved(const Touches& t) override { record("moved", t); }
    void touchesEnded(const Touches& t) override { record("ended", t); }
    void touchesCancelled(const Touches& t) override { record("cancelled", t); }

private:
    void record(const char* what, const Touches& t)
    {
        Point p = t.front().locationInView(this);
        calls.push_back(std::string(what) + " " + toString(p));
    }
};

struct Stage {
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });

    void drag(Point from, Point to, int steps = 4)
    {
        window->sendTouch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            window->sendTouch(
                TouchPhase::Moved, { from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
        window->sendTouch(TouchPhase::Ended, to);
    }
    void tap(Point at)
    {
        window->sendTouch(TouchPhase::Began, at);
        window->sendTouch(TouchPhase::Ended, at);
    }
};

} // namespace

TEST(Touches, GoToTheViewTheyBeganInWithItsOwnCoordinates)
{
    Stage screen;
    auto grid = std::make_shared<TouchLog>(Rect { 0, 57, 320, 400 });
    screen.window->addSubview(grid);
    screen.drag({ 100, 100 }, { 10, 500 }, 1); // ends far outside: still the grid's touch
    EXPECT_EQ(grid->calls, (std::vector<std::string> { "began (100 43)", "moved (10 443)", "ended (10 443)" }));
}

TEST(Touches, UnhandledTouchesTravelUpToTheSuperview)
{
    Stage screen;
    auto page = std::make_shared<TouchLog>(Rect { 0, 0, 320, 568 });
    auto plain = std::make_shared<View>(Rect { 100, 100, 50, 50 });
    page->addSubview(plain);
    screen.window->addSubview(page);
    screen.tap({ 110, 110 });
    EXPECT_EQ(page->calls, (std::vector<std::string> { "began (110 110)", "ended (110 110)" }));
}

TEST(Gestures, EachRecogniserFiresForItsOwnGestureOnly)
{
    enum Gesture { Tap, SwipeLeft, SwipeRight, None };
    struct Case {
        const char* what;
        Point from, to;
        Gesture expected;
    } cases[] = {
        { "tap", { 100, 100 }, { 103, 102 }, Tap },
        { "left swipe", { 200, 100 }, { 100, 110 }, SwipeLeft },
        { "right swipe", { 100, 100 }, { 200, 90 }, SwipeRight },
        { "short drag", { 100, 100 }, { 130, 100 }, None },
        { "downward drag", { 100, 100 }, { 100, 200 }, None },
    };
    for (auto& c : cases) {
        Stage screen;
        auto page = std::make_shared<View>(Rect { 0, 0, 320, 568 });
        screen.window->addSubview(page);
        std::vector<Gesture> fired;
        page->addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>(Owner {}, [&](auto&) { fired.push_back(Tap); }));
        auto left = std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](auto&) { fired.push_back(SwipeLeft); });
        left->setDirection(SwipeGestureRecognizer::Left);
        page->addGestureRecognizer(left);
        page->addGestureRecognizer(
            std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](auto&) { fired.push_back(SwipeRight); }));
        screen.drag(c.from, c.to, 10);
        // Only one recogniser wins a gesture.
        if (c.expected == None) {
            EXPECT_TRUE(fired.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(fired.size(), 1u) << c.what;
        EXPECT_EQ(fired.front(), c.expected) << c.what;
    }
}

TEST(Gestures, APanReportsItsTranslationFromBeginToEnd)
{
    Stage screen;
    auto page = std::make_shared<View>(Rect { 0, 100, 320, 400 });
    screen.window->addSubview(page);
    std::vector<std::pair<GestureRecognizer::State, Point>> seen;
    page->addGestureRecognizer(std::make_shared<PanGestureRecognizer>(Owner {}, [&](GestureRecognizer& r) {
        seen.emplace_back(r.state(), static_cast<PanGestureRecognizer&>(r).translationInView(r.view()));
    }));
    screen.drag({ 50, 150 }, { 50, 250 }, 4);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.front().first, GestureRecognizer::State::Began);
    EXPECT_EQ(seen.back().first, GestureRecognizer::State::Ended);
    EXPECT_EQ(seen.back().second, (Point { 0, 100 }));
}

// A pan limited to rightward drags leaves a vertical drag to the view under it.
TEST(Gestures, APanStartsOnlyInItsDirections)
{
    Stage screen;
    auto page = std::make_shared<TouchLog>(Rect { 0, 0, 320, 568 });
    screen.window->addSubview(page);
    std::vector<GestureRecognizer::State> states;
    auto pan
        = std::make_shared<PanGestureRecognizer>(Owner {}, [&](GestureRecognizer& r) { states.push_back(r.state()); });
    pan->setDirections(PanGestureRecognizer::Right);
    page->addGestureRecognizer(pan);
    for (auto [to, recognised] : { std::pair { Point { 100, 400 }, false }, std::pair { Point { 0, 200 }, false },
             std::pair { Point { 250, 210 }, true } }) {
        states.clear();
        page->calls.clear();
        screen.drag({ 100, 200 }, to, 10);
        EXPECT_EQ(!states.empty(), recognised) << toString(to);
        // Unrecognised, the view follows the whole drag; recognised, it loses the touch.
        EXPECT_EQ(page->calls.back().substr(0, 5), recognised ? "cance" : "ended") << toString(to);
    }
}

TEST(Gestures, ASwipeFiresOnceAndCancelsTheViewsTouches)
{
    Stage screen;
    auto page = std::make_shared<TouchLog>(Rect { 0, 0, 320, 568 });
    screen.window->addSubview(page);
    int swipes = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](auto&) { ++swipes; });
    swipe->setDirection(SwipeGestureRecognizer::Left | SwipeGestureRecognizer::Right);
    page->addGestureRecognizer(swipe);
    screen.drag({ 300, 200 }, { 0, 200 }, 30);
    EXPECT_EQ(swipes, 1);
    ASSERT_GE(page->calls.size(), 2u);
    EXPECT_EQ(page->calls.front(), "began (300 200)");
    EXPECT_EQ(page->calls.back().substr(0, 9), "cancelled");
    // The next touch starts afresh.
    screen.drag({ 0, 300 }, { 300, 300 }, 30);
    EXPECT_EQ(swipes, 2);
}

TEST(Gestures, LongPressWaitsForTheClock)
{
    Stage screen;
    auto item = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    screen.window->addSubview(item);
    std::vector<GestureRecognizer::State> states;
    int taps = 0;
    item->addGestureRecognizer(
        std::make_shared<LongPressGestureRecognizer>(Owner {}, [&](auto& r) { states.push_back(r.state()); }));
    item->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(Owner {}, [&](auto&) { ++taps; }));

    screen.window->sendTouch(TouchPhase::Began, { 50, 50 });
    screen.clock.advance(0.4);
    EXPECT_TRUE(states.empty());
    screen.clock.advance(0.2);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], GestureRecognizer::State::Began);
    screen.window->sendTouch(TouchPhase::Moved, { 60, 50 });
    screen.window->sendTouch(TouchPhase::Ended, { 60, 50 });
    EXPECT_EQ(states,
        (std::vector {
            GestureRecognizer::State::Began, GestureRecognizer::State::Changed, GestureRecognizer::State::Ended }));
    EXPECT_EQ(taps, 0);

    // A quick tap is a tap, and the pending press of that touch never fires later.
    states.clear();
    screen.tap({ 50, 50 });
    screen.clock.advance(1);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(states.empty());
}

// A recogniser's actions belong to their owner (the page they call into). The page may go while
// its view is still on the screen with a finger on it (a leaving animation holds the view): the
// gesture finished after that, or a long press due after that, runs nothing.
TEST(Gestures, ActionsOfAGoneOwnerNeverRun)
{
    Stage screen;
    auto view = std::make_shared<View>(Rect { 0, 0, 320, 568 });
    screen.window->addSubview(view);
    auto page = std::make_shared<int>(0);
    std::vector<std::string> fired;
    auto swipe = std::make_shared<SwipeGestureRecognizer>(Owner(page), [&](auto&) { fired.push_back("swipe"); });
    swipe->setDirection(SwipeGestureRecognizer::Left);
    view->addGestureRecognizer(swipe);
    auto press = std::make_shared<LongPressGestureRecognizer>(Owner(page), [&](auto&) { fired.push_back("press"); });
    view->addGestureRecognizer(press);
    // A second target of another owner still hears the gesture.
    auto other = std::make_shared<int>(0);
    swipe->addTarget(Owner(other), [&](auto&) { fired.push_back("other"); });

    // The owner goes in the middle of a swipe.
    screen.window->sendTouch(TouchPhase::Began, { 250, 300 });
    screen.window->sendTouch(TouchPhase::Moved, { 230, 300 });
    page.reset();
    screen.window->sendTouch(TouchPhase::Moved, { 100, 300 });
    screen.window->sendTouch(TouchPhase::Ended, { 100, 300 });
    EXPECT_EQ(fired, std::vector<std::string> { "other" });

    // A press whose time comes after its owner has gone.
    fired.clear();
    screen.window->sendTouch(TouchPhase::Began, { 50, 50 });
    screen.clock.advance(1);
    screen.window->sendTouch(TouchPhase::Ended, { 50, 50 });
    EXPECT_TRUE(fired.empty());
}

TEST(Controls, ButtonsFireOnTouchDownAndUpInsideOnly)
{
    struct Case {
        const char* what;
        Point end;
        bool enabled;
        std::vector<std::string> expected;
    } cases[] = {
        { "tap", { 20, 20 }, true, { "down", "up inside" } },
        { "finger slides off", { 200, 200 }, true, { "down", "up outside" } },
        { "within the slop", { 100, 20 }, true, { "down", "up inside" } },
        { "disabled", { 20, 20 }, false, {} },
    };
    for (auto& c : cases) {
        Stage screen;
        auto button = std::make_shared<Button>(Rect { 0, 0, 44, 44 });
        button->setEnabled(c.enabled);
        screen.window->addSubview(button);
        std::vector<std::string> events;
        button->addTarget(ControlEvent::TouchDown, {}, [&](Control& b) {
            events.push_back("down");
            EXPECT_TRUE(b.isHighlighted());
        });
        button->addTarget(ControlEvent::TouchUpInside, {}, [&](Control&) { events.push_back("up inside"); });
        button->addTarget(ControlEvent::TouchUpOutside, {}, [&](Control&) { events.push_back("up outside"); });
        screen.drag({ 20, 20 }, c.end, 1);
        EXPECT_EQ(events, c.expected) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
    }
}

TEST(Controls, AButtonWinsItsTapOverATapRecogniserAroundIt)
{
    Stage screen;
    auto panel = std::make_shared<View>(Rect { 0, 0, 320, 200 });
    auto button = std::make_shared<Button>(Rect { 10, 10, 44, 44 });
    panel->addSubview(button);
    screen.window->addSubview(panel);
    int panelTaps = 0, presses = 0;
    panel->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(Owner {}, [&](auto&) { ++panelTaps; }));
    button->addTarget(ControlEvent::TouchUpInside, {}, [&](Control&) { ++presses; });
    screen.tap({ 20, 20 });
    screen.tap({ 200, 100 });
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(panelTaps, 1);
}

// A button that outlives its screen (kept by a cache, a toolbar or an animation) must not call into
// the screen that is gone.
TEST(Controls, AnActionDiesWithItsOwner)
{
    Stage screen;
    auto button = std::make_shared<Button>(Rect { 0, 0, 44, 44 });
    screen.window->addSubview(button);
    auto page = std::make_shared<int>();
    auto closedPage = std::make_shared<int>();
    std::vector<std::string> pressed;
    button->addTarget(ControlEvent::TouchUpInside, page, [&](Control&) { pressed.push_back("page"); });
    button->addTarget(ControlEvent::TouchUpInside, closedPage, [&](Control&) { pressed.push_back("closed page"); });
    closedPage.reset();
    screen.tap({ 20, 20 });
    page.reset();
    screen.tap({ 20, 20 });
    EXPECT_EQ(pressed, std::vector<std::string> { "page" });
}

TEST(Gestures, AnActionMayRemoveItsOwnViewMidGesture)
{
    Stage screen;
    auto page = std::make_shared<View>(Rect { 0, 0, 320, 568 });
    screen.window->addSubview(page);
    std::weak_ptr<View> weak = page;
    auto swipe = std::make_shared<SwipeGestureRecognizer>(Owner {}, [&](GestureRecognizer& r) {
        r.view()->removeGestureRecognizer(&r);
        weak.lock()->removeFromSuperview();
    });
    page->addGestureRecognizer(swipe);
    page.reset();
    screen.drag({ 10, 100 }, { 300, 100 }, 10);
    EXPECT_TRUE(weak.expired());
}
