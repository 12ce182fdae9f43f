#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace qk {

// The four phone sizes the application lays itself out for.
enum class DeviceClass { Phone35, Phone4, Phone47, Phone55 };

// The main screen: its size in points and how many pixels make a point.
class Screen {
public:
    static Screen& main();

    Rect bounds() const { return { 0, 0, m_size.width, m_size.height }; }
    double scale() const { return m_scale; }
    DeviceClass deviceClass() const { return m_deviceClass; }
    void setDeviceClass(DeviceClass deviceClass);
    // A screen of another size in points (a widget host's strip), keeping the class's scale.
    void setPointSize(Size size);

    // "320x480", "320x568", "375x667", "414x736" (or "3.5", "4", "4.7", "5.5").
    static std::optional<DeviceClass> parseDeviceClass(std::string_view text);
    static Size pointSize(DeviceClass deviceClass);
    static double nativeScale(DeviceClass deviceClass);

private:
    DeviceClass m_deviceClass = DeviceClass::Phone4;
    Size m_size { 320, 568 };
    double m_scale = 2;
};

} // namespace qk
