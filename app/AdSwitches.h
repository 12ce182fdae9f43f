#pragma once

// The two remote switches that the application delegate learns from the server and the main
// screen reads: which entry it shows (jingPinWallAdID: 1 the recommended-apps entry, 2 the
// native-ad strip) and whether the strip and the red dot come back each day (appleAdID).
class AdSwitches {
public:
    virtual ~AdSwitches() = default;
    virtual int appleAdID() const = 0;
    virtual int jingPinWallAdID() const = 0;
};
