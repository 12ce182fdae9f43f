#pragma once

// Switches the application delegate learns at launch and pages of other subsystems read, found
// with dynamic_cast on the application's delegate.
class DelegateSwitches {
public:
    virtual ~DelegateSwitches() = default;
    // 1 while the system calendar's events are imported.
    virtual int isSystemCalNum() const = 0;
    // The settings list hands the import switch back when it is left.
    virtual void setIsSystemCalNum(int value) { }
    // 0 when banner advertisements are on.
    virtual int appleAdID() const = 0;
    // 2 when the recommended-apps wall is offered; 0 until the switch file was read.
    virtual int jingPinWallAdID() const { return 0; }
    // YES once the launch-time index of the photo library is stored (the memo pictures' album
    // reads it).
    virtual bool AlbumBool() const { return true; }
};
