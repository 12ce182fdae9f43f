#pragma once

// Switches the application delegate learns at launch and pages of other subsystems read, found
// with dynamic_cast on the application's delegate.
class DelegateSwitches {
public:
    virtual ~DelegateSwitches() = default;
    // 1 while the system calendar's events are imported.
    virtual int isSystemCalNum() const = 0;
    // 0 when banner advertisements are on.
    virtual int appleAdID() const = 0;
};
