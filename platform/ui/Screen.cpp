#include "platform/ui/Screen.h"

#include "platform/foundation/DeviceInfo.h"

namespace qk {

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::setDeviceClass(DeviceClass deviceClass)
{
    m_deviceClass = deviceClass;
    m_scale = nativeScale(deviceClass);
    setPointSize(pointSize(deviceClass));
}

void Screen::setPointSize(Size size)
{
    m_size = size;
    // The engine's device-class checks read the device facts, not the view layer.
    DeviceInfo info = deviceInfo();
    info.screenWidth = m_size.width;
    info.screenHeight = m_size.height;
    info.scale = m_scale;
    setDeviceInfo(info);
}

Size Screen::pointSize(DeviceClass deviceClass)
{
    switch (deviceClass) {
    case DeviceClass::Phone35:
        return { 320, 480 };
    case DeviceClass::Phone4:
        return { 320, 568 };
    case DeviceClass::Phone47:
        return { 375, 667 };
    case DeviceClass::Phone55:
        break;
    }
    return { 414, 736 };
}

double Screen::nativeScale(DeviceClass deviceClass)
{
    return deviceClass == DeviceClass::Phone55 ? 3 : 2;
}

std::optional<DeviceClass> Screen::parseDeviceClass(std::string_view text)
{
    if (text == "320x480" || text == "3.5")
        return DeviceClass::Phone35;
    if (text == "320x568" || text == "4")
        return DeviceClass::Phone4;
    if (text == "375x667" || text == "4.7")
        return DeviceClass::Phone47;
    if (text == "414x736" || text == "5.5")
        return DeviceClass::Phone55;
    return std::nullopt;
}

} // namespace qk
