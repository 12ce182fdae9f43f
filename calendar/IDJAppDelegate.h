#pragma once

#include "platform/ui/Application.h"

// The wheel pickers' own demonstration delegate. The program runs QKCalendarAppDelegate; this one
// launches and does nothing else.
class IDJAppDelegate : public qk::ApplicationDelegate {
public:
    bool didFinishLaunching(qk::Application&) override { return true; }
};
