#pragma once

#include "platform/graphics/Geometry.h"

// Where the two screens of the auspicious-day search put their views on each device class.
struct SelectDateLayout {
    enum class Device { Wide, FourInch, ThreePointFiveInch };

    qk::Rect view; // also the background
    qk::Rect list;
    qk::Rect top;
    qk::Rect middle;
    qk::Rect beijing;
    bool beijingHidden = true;

    static Device currentDevice();
    static SelectDateLayout forDevice(Device device, qk::Size screen);
};
