/*
 * Checks animations and transitions against a virtual clock, so that time moves only when a test
 * advances it. Tests set a model value inside animate(), step the clock, then compare the
 * presentation values or painted pixels and the completion flags gathered on the way. Stage
 * supplies the clock, window and page, and is built before any animation starts.
 */
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/CountingView.h"
#include "testing/VirtualClock.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qk;

namespace {

// Member order matters: the clock is built before the window and page and destroyed after them.
// The page is held both here and by the window, so resetting `page` alone does not destroy it.
struct Stage {
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<View> page = std::make_shared<View>(Rect { 0, 0, 320, 568 });
    Stage() { window->addSubview(page); }
};

// Allows less than 0.02 of difference in each colour channel, about 5 steps of 255. Alpha is not
// compared.
bool near(Color a, Color b)
{
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

} // namespace

TEST(Animation, ValuesChangeAtOnceAndTheScreenFollowsTheClock)
{
    Stage stage;
    stage.page->setTransform(AffineTransform::translation(320, 0));
    std::vector<bool> completions;
    animate(
        0.3, [&] { stage.page->setTransform({}); }, [&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(stage.page->transform().isIdentity()); // the model value is final at once
    EXPECT_EQ(stage.page->presentationValues().transform.tx, 320);
    // Half of the 0.3 seconds. A linear slide would be at 160; the wide bounds of 100 to 220 leave
    // room for an easing curve.
    stage.clock.advance(0.15);
    double halfway = stage.page->presentationValues().transform.tx;
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 220);
    EXPECT_TRUE(completions.empty());
    // 0.35 seconds have now passed in all, beyond the end at 0.3.
    stage.clock.advance(0.2);
    EXPECT_EQ(stage.page->presentationValues().transform.tx, 0);
    EXPECT_EQ(completions, std::vector<bool> { true });
    EXPECT_FALSE(animationsRunning());
}

TEST(Animation, EveryCompletionArrivesExactlyOnce)
{
    // Each row starts a fade, may disturb it through `after`, and lists the flags its completion
    // must receive. A flag of false means the fade was cut short; removing the view does not count
    // as that. A negative duration marks the row whose block changes nothing, and is raised to 0
    // for animate().
    struct Case {
        const char* what;
        std::function<void(View&)> after; // run right after the animation starts
        double duration;
        std::vector<bool> expected;
    } cases[] = {
        { "runs to its end", [](View&) {}, 0.3, { true } },
        { "cut short by a plain change", [](View& v) { v.setAlpha(0.2); }, 0.3, { false } },
        { "cut short by a new animation", [](View& v) { animate(0.3, [&] { v.setAlpha(1); }); }, 0.3, { false } },
        { "instant", [](View&) {}, 0, { true } },
        { "nothing changed", [](View& v) {}, -1, { true } },
        { "view gone meanwhile", [](View& v) { v.removeFromSuperview(); }, 0.3, { true } },
    };
    for (auto& c : cases) {
        Stage stage;
        std::vector<bool> completions;
        stage.page->setAlpha(0.5);
        // A raw pointer, so that the block adds no owner and the last row can really let go of the
        // view.
        auto* page = stage.page.get();
        animate(
            std::max(c.duration, 0.0),
            [&] {
                if (c.duration >= 0)
                    page->setAlpha(0);
            },
            [&](bool finished) { completions.push_back(finished); });
        c.after(*page);
        // In the last row the window has already dropped the view, so this gives up the test's own
        // reference while the animation is still pending. In the other rows the window keeps the
        // view alive.
        stage.page.reset();
        EXPECT_TRUE(completions.empty()) << c.what; // never inside the call that started it
        stage.clock.advance(1);
        EXPECT_EQ(completions, c.expected) << c.what;
    }
}

TEST(Animation, ASlideInPageRemovesItselfInItsCompletion)
{
    Stage stage;
    std::weak_ptr<View> slid;
    {
        auto page = std::make_shared<View>(Rect { 0, 0, 320, 568 });
        slid = page;
        stage.page->addSubview(page);
        page->setTransform(AffineTransform::translation(320, 0));
        // Capturing the shared pointer in the blocks would add an owner and hide whether the
        // superview alone keeps the page alive.
        View* raw = page.get();
        animate(
            0.3, [&] { raw->setTransform({}); }, [raw](bool) { raw->removeFromSuperview(); });
    }
    EXPECT_FALSE(slid.expired());
    stage.clock.advance(0.5);
    // The completion took the page out of its superview. Expiry shows that nothing, the finished
    // animation included, still holds it.
    EXPECT_TRUE(slid.expired());
    EXPECT_TRUE(stage.page->subviews().empty());
}

TEST(Animation, TransitionsStopOnTheClockOrWhenReplaced)
{
    Stage stage;
    stage.window->paint(1);
    std::vector<std::string> stops;
    Transition reveal;
    reveal.type = TransitionType::Reveal;
    reveal.duration = 0.4;
    reveal.onStop = [&](bool finished) { stops.push_back(finished ? "first done" : "first cut"); };
    addTransition(*stage.page, reveal, "slideanimation");
    EXPECT_TRUE(hasAnimation(*stage.page, "slideanimation"));
    // 0.5 seconds outlast the reveal's 0.4, so it has finished before the flip is added.
    stage.clock.advance(0.5);
    Transition flip;
    flip.type = TransitionType::FlipFromRight;
    flip.duration = 0.5;
    flip.onStop = [&](bool finished) { stops.push_back(finished ? "second done" : "second cut"); };
    addTransition(*stage.page, flip, "a");
    Transition curl;
    curl.type = TransitionType::CurlUp;
    curl.duration = 0.5;
    curl.onStop = [&](bool finished) { stops.push_back(finished ? "third done" : "third cut"); };
    // The key "b" differs from the flip's "a", yet the flip is cut: a new transition on a view
    // replaces the running one whatever its key.
    addTransition(*stage.page, curl, "b");
    stage.window->paint(1); // drawing mid-transition works from the old picture
    stage.clock.advance(0.6);
    EXPECT_EQ(stops, (std::vector<std::string> { "first done", "second cut", "third done" }));
    EXPECT_FALSE(hasAnimation(*stage.page, "b"));
}

// A page that comes in under the old picture is drawn at the first frame that shows some of it,
// and that once: not at the frame of the transition's first instant, which shows the old picture
// whole.
TEST(Animation, ANewPageUnderTheOldPictureIsDrawnOnceItShows)
{
    for (TransitionType type : { TransitionType::Reveal, TransitionType::Fade, TransitionType::CurlUp }) {
        SCOPED_TRACE(int(type));
        Stage stage;
        stage.page->setBackgroundColor(Color::red());
        stage.window->paint(1);
        auto content = std::make_shared<CountingView>(Rect { 0, 0, 320, 568 });
        stage.page->addSubview(content);
        Transition transition;
        transition.type = type;
        transition.subtype = TransitionSubtype::FromRight;
        transition.duration = 0.5;
        addTransition(*stage.page, transition);
        // No time has passed since the transition was added, so the picture must still be all red,
        // at the centre and near the corner, with the new content undrawn.
        Image first = stage.window->paint(1);
        EXPECT_EQ(content->draws, 0);
        EXPECT_TRUE(near(first.pixel(160, 284), Color::red()));
        EXPECT_TRUE(near(first.pixel(5, 5), Color::red()));
        // Halfway through the 0.5 seconds, part of the new page shows and needs its first drawing.
        stage.clock.advance(0.25);
        stage.window->paint(1);
        EXPECT_EQ(content->draws, 1);
        // At 0.75 seconds the transition is over. The count stays at 1, so the last frame reuses
        // what was drawn halfway.
        stage.clock.advance(0.5);
        Image last = stage.window->paint(1);
        EXPECT_EQ(content->draws, 1);
        EXPECT_TRUE(near(last.pixel(160, 284), Color::blue()));
    }
}

TEST(Animation, KeyedAnimationsRepeatUntilRemoved)
{
    Stage stage;
    KeyedAnimation wobble;
    wobble.property = KeyedAnimation::Property::Transform;
    wobble.fromTransform = AffineTransform::rotation(-0.03);
    wobble.toTransform = AffineTransform::rotation(0.03);
    wobble.duration = 0.13;
    wobble.autoreverses = true;
    wobble.repeatCount = KeyedAnimation::forever;
    wobble.removedOnCompletion = false;
    std::vector<bool> stops;
    wobble.onStop = [&](bool finished) { stops.push_back(finished); };
    addAnimation(*stage.page, wobble, "shakeAnimation");
    // One swing there and back takes 0.26 seconds, so this covers more than 380 of them.
    stage.clock.advance(100);
    EXPECT_TRUE(hasAnimation(*stage.page, "shakeAnimation"));
    EXPECT_TRUE(stage.page->transform().isIdentity()); // only the look turns
    removeAnimation(*stage.page, "shakeAnimation");
    stage.clock.advance(0.1);
    // A lone false also proves that the wobble never reported an end during those 100 seconds,
    // since that flag would come first.
    EXPECT_EQ(stops, std::vector<bool> { false });
    EXPECT_FALSE(animationsRunning());

    KeyedAnimation fade;
    fade.property = KeyedAnimation::Property::Opacity;
    fade.fromValue = 1;
    fade.toValue = 0;
    fade.duration = 0.2;
    fade.repeatCount = 2;
    fade.onStop = [&](bool finished) { stops.push_back(finished); };
    addAnimation(*stage.page, fade, "fade");
    // Two runs of 0.2 seconds end at 0.4: at 0.3 the second is under way, and at 0.5 the animation
    // is gone.
    stage.clock.advance(0.3);
    EXPECT_TRUE(hasAnimation(*stage.page, "fade"));
    stage.clock.advance(0.2);
    EXPECT_FALSE(hasAnimation(*stage.page, "fade"));
    // `stops` is shared by both halves of the test: false is from the removed wobble, true from
    // the fade.
    EXPECT_EQ(stops, (std::vector<bool> { false, true }));
}

// A test that ends with an animation still running leaves its frame step to the next clock
// set-up, which drops it; animations after that must still move and finish.
TEST(Animation, AnimationsMoveAgainAfterTheLoopDropsTheirFrames)
{
    {
        // The inner scope destroys this stage with 9.9 of the 10 seconds still to run.
        Stage stage;
        stage.page->setAlpha(0.5);
        animate(10, [&] { stage.page->setAlpha(1); });
        stage.clock.advance(0.1);
        EXPECT_TRUE(animationsRunning());
    }
    Stage stage;
    stage.page->setAlpha(0.5);
    std::vector<bool> completions;
    animate(
        0.3, [&] { stage.page->setAlpha(1); }, [&](bool finished) { completions.push_back(finished); });
    stage.clock.advance(0.5);
    EXPECT_EQ(stage.page->presentationValues().alpha, 1);
    // Asks only that a completion arrived, not which flag it carried.
    EXPECT_FALSE(completions.empty());
}

// A sliding picture resampled between pixels needs a new raster at every frame; on whole pixels
// its edge stays sharp: every pixel of the row is either the card's or the page's.
TEST(Animation, ASlideMovesOnWholePixelsAndRestsWhereItWasSent)
{
    Stage stage;
    stage.page->setBackgroundColor(Color::white());
    auto card = std::make_shared<View>(Rect { 0, 100, 100, 100 });
    card->setBackgroundColor(Color::black());
    stage.page->addSubview(card);
    stage.window->paint(2);
    // At scale 2 this is 202.6 pixels, chosen to fall between two pixels.
    animate(0.3, [&] { card->setTransform(AffineTransform::translation(101.3, 0)); });
    // Nine steps of 0.03 reach 0.27 seconds, so every frame checked is still in motion.
    for (int frame = 1; frame <= 9; ++frame) {
        stage.clock.advance(0.03);
        Image shown = stage.window->paint(2);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Pixel row 300 is 150 points down, through the middle of the card, which spans 100 to
        // 200. White has red 1 and black 0, so any value between them is a blended edge.
        for (int x = 0; x < shown.pixelWidth(); ++x) {
            double red = shown.pixel(x, 300).r;
            ASSERT_TRUE(red == 0 || red == 1) << "pixel " << x << " is " << red;
        }
    }
    stage.clock.advance(0.1);
    EXPECT_FALSE(animationsRunning());
    // At rest the card lies where it was sent, its edge shared by two pixels as before.
    Image rest = stage.window->paint(2);
    // At rest the card spans pixels 202.6 to 402.6. Pixel 203 is wholly inside and black, while
    // pixel 402 is about 60% covered and so grey.
    EXPECT_EQ(rest.pixel(203, 300).r, 0);
    EXPECT_GT(rest.pixel(402, 300).r, 0);
    EXPECT_LT(rest.pixel(402, 300).r, 1);
}
