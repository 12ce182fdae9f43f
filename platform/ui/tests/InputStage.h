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
    void tap(Point at)
    {
        window->sendTouch(TouchPhase::Began, at);
        window->sendTouch(TouchPhase::Ended, at);
    }
};

} // namespace qk::testing
