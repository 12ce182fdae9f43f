#pragma once

#include <string>

// One row of the city database: a province, a city or a district. The name a picker wheel shows
// is always proName, whatever the level.
class ProvinceObject {
public:
    int proId() const { return m_proId; }
    void setProId(int value) { m_proId = value; }
    const std::string& proName() const { return m_proName; }
    void setProName(std::string value) { m_proName = std::move(value); }
    int cityId() const { return m_cityId; }
    void setCityId(int value) { m_cityId = value; }
    int zoneId() const { return m_zoneId; }
    void setZoneId(int value) { m_zoneId = value; }
    const std::string& zonename() const { return m_zonename; }
    void setZonename(std::string value) { m_zonename = std::move(value); }

private:
    int m_proId = 0;
    std::string m_proName;
    int m_cityId = 0;
    int m_zoneId = 0;
    std::string m_zonename;
};
