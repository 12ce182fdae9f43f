#pragma once

#include "platform/ui/Keyboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"
#include "testing/VirtualClock.h"

#include <memory>

namespace qk::testing {

// A key window on a virtual clock for tests that type: the keyboard stand-in starts and ends
// each test hidden, with nothing editing.
struct InputStage {
    VirtualClockGuard clock;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });

    InputStage()
    {
        window->makeKeyAndVisible();
        Keyboard::shared().reset();
    }
    ~InputStage()
    {
        if (Responder::firstResponder())
            Responder::firstResponder()->resignFirstResponder();
        // Let every fade end here: the animator would wait for frames the next test's clock drops.
        clock.advance(1);
        Keyboard::shared().reset();
    }
    void tap(Point at, TouchSource source = TouchSource::Finger)
    {
        window->sendTouch(TouchPhase::Began, at, source);
        window->sendTouch(TouchPhase::Ended, at, source);
    }
    // A press at `from` moved to `to` in `steps` even steps, and released there.
    void drag(Point from, Point to, TouchSource source, int steps = 5)
    {
        window->sendTouch(TouchPhase::Began, from, source);
        for (int i = 1; i <= steps; ++i)
            window->sendTouch(TouchPhase::Moved,
                { from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps }, source);
        window->sendTouch(TouchPhase::Ended, to, source);
    }
};

} // namespace qk::testing
