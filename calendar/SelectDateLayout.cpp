#include "calendar/SelectDateLayout.h"

#include "engine/QKGlobalDevice.h"

SelectDateLayout::Device SelectDateLayout::currentDevice()
{
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        return Device::Wide;
    return QKGlobal::isIPhone5() ? Device::FourInch : Device::ThreePointFiveInch;
}

SelectDateLayout SelectDateLayout::forDevice(Device device, qk::Size screen)
{
    double w = screen.width, h = screen.height;
    switch (device) {
    case Device::Wide:
        return { { 0, 0, w, h }, { 0, 62, w, h - 66 }, { 0, 0, w, 58 }, { 0, 58, w, h - 28 }, { 0, 0, w, h } };
    case Device::FourInch:
        return { { 0, 0, 320, 568 }, { 0, 62, 320, 502 }, { 0, 0, 320, 58 }, { 0, 58, 320, 540 }, { 0, 0, 320, 568 } };
    case Device::ThreePointFiveInch:
        // The list starts under the title bar, as on the other classes; from y = 20 its first
        // rows would lie under the bar's title and back button.
        return { { 0, 0, 320, 480 }, { 0, 62, 320, 414 }, { 0, 0, 320, 58 }, { 0, 58, 320, 442 }, { 0, 62, 320, 480 } };
    }
    return {};
}
