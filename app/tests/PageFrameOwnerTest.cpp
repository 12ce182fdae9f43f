/*
 * Checks that a button made through PageFrame runs its action while the page that owns the frame
 * lives, and does nothing once that page is freed. Each row of kFrames builds a frame in a
 * different way and hands back its view and a button name. The test puts that view in the key
 * window, taps once with the page alive, drops the page and taps again, comparing a press counter.
 */
#include "pages/PageFrame.h"

#include "app/tests/BareApp.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds a frame for the page `owner` stands for, with one button that calls `pressed`; answers the
// frame's view and the button's name.
using FrameWithButton
    = std::function<std::pair<std::shared_ptr<qk::View>, std::string>(qk::Owner, std::function<void()>)>;

struct FrameCase {
    const char* frame;
    FrameWithButton build;
};

// Covers buttons added after build as well as those passed in its options, since both routes must
// tie the action to the owner. A new way to make a frame button needs its own row here.
const FrameCase kFrames[] = {
    { "bar button added",
        [](qk::Owner owner, std::function<void()> pressed) {
            // The owner is given to build alone, and the later add call has to pick it up from the
            // frame. The PageFrame itself ends with this lambda, so the button must work from the
            // returned view.
            auto frame = PageFrame::build({ .viewName = "BarFrame" }, std::move(owner));
            frame.addBackBarButton("PressReturn", "返回", { 5, 22, 50, 30 }, std::move(pressed));
            return std::pair { frame.view, std::string("PressReturn") };
        } },
    { "arrow back button",
        [](qk::Owner owner, std::function<void()> pressed) {
            auto frame = PageFrame::build({ .viewName = "MemoFrame", .pane = false }, std::move(owner));
            frame.addBackButton("PressBack", std::move(pressed));
            return std::pair { frame.view, std::string("PressBack") };
        } },
    { "back button built in",
        [](qk::Owner owner, std::function<void()> pressed) {
            auto frame
                = PageFrame::build({ .viewName = "BackFrame",
                                       .back = PageFrame::BarButton { "back", "返回", { 5, 22, 50, 30 }, pressed } },
                    std::move(owner));
            return std::pair { frame.view, std::string("back") };
        } },
    { "right button built in",
        [](qk::Owner owner, std::function<void()> pressed) {
            auto frame = PageFrame::build(
                { .viewName = "RightFrame",
                    .right = PageFrame::BarButton { "save", "保存", { 265, 22, 50, 30 }, std::move(pressed) } },
                std::move(owner));
            return std::pair { frame.view, std::string("save") };
        } },
    { "red bar",
        [](qk::Owner owner, std::function<void()> pressed) {
            // No rectangle is given for this button, yet the test still expects a tap by name to
            // reach it.
            auto frame
                = PageFrame::build({ .viewName = "RedFrame",
                                       .bar = PageFrame::Bar::Red,
                                       .back = PageFrame::BarButton { "redBack", "返回", {}, std::move(pressed) } },
                    std::move(owner));
            return std::pair { frame.view, std::string("redBack") };
        } },
};

// A page's view can stay on screen after the page is gone (an opener or a running reveal still
// holds it); a tap on one of its frame's buttons must then not call into the freed page.
TEST(PageFrameOwner, ButtonsStopActingOnceTheirPageIsGone)
{
    for (const FrameCase& each : kFrames) {
        SCOPED_TRACE(each.frame);
        qk::SandboxGuard sandbox;
        auto app = std::make_shared<BareApp>();
        qk::testing::AppHarness harness { [&] { return app; } };
        ASSERT_TRUE(harness.launch());

        // This shared_ptr must stay the sole strong reference. If qk::Owner kept the page alive,
        // the reset below would free nothing and the second tap would still count.
        auto page = std::make_shared<qk::ViewController>();
        int presses = 0;
        auto [view, button] = each.build(qk::Owner(page), [&presses] { ++presses; });
        qk::Window::keyWindow()->addSubview(view);

        // Proves that the button works at all; without it, a button that was never wired up would
        // pass the check after the reset.
        ASSERT_TRUE(harness.tap(button));
        EXPECT_EQ(presses, 1);

        page.reset();
        // The tap itself must still succeed, because the view and its button remain in the window.
        // The count staying at 1 shows that just the action was dropped.
        ASSERT_TRUE(harness.tap(button));
        EXPECT_EQ(presses, 1);
        view->removeFromSuperview();
    }
}

} // namespace
