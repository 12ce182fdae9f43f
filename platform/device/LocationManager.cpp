#include "platform/device/LocationManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"

#include <cmath>
#include <sstream>

namespace qk {

LocationManager::LocationManager() = default;

LocationManager::~LocationManager()
{
    stopUpdatingHeading();
}

std::string LocationManager::headingFile()
{
    return files::join(Sandbox::device(), "heading.txt");
}

std::optional<std::vector<double>> LocationManager::readings()
{
    auto text = files::read(headingFile());
    if (!text)
        return std::nullopt;
    std::vector<double> values;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream field(line);
        double degrees = 0;
        if (field >> degrees && std::isfinite(degrees))
            values.push_back(degrees);
        else
            NSLog("heading.txt: skipped \"" + line + "\"");
    }
    return values;
}

bool LocationManager::headingAvailable()
{
    return files::exists(headingFile());
}

void LocationManager::startUpdatingHeading()
{
    if (m_updating)
        return;
    auto values = readings();
    if (!values)
        return;
    m_updating = true;
    m_readings = std::move(*values);
    m_next = 0;
    if (m_readings.empty())
        return;
    m_timer = performAfterDelay(Owner(m_alive), Seconds(0), [this] { report(); });
}

void LocationManager::stopUpdatingHeading()
{
    m_updating = false;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void LocationManager::report()
{
    if (!m_updating || m_next >= m_readings.size())
        return;
    double degrees = std::fmod(m_readings[m_next++], 360.0);
    if (degrees < 0)
        degrees += 360;
    if (m_next < m_readings.size())
        m_timer = performAfterDelay(Owner(m_alive), readingInterval, [this] { report(); });
    if (m_delegate)
        m_delegate->didUpdateHeading(*this, Heading { degrees, degrees });
}

} // namespace qk
