#pragma once

#include <optional>
#include <string>

// A row of the city database: a province, a city or a district, as the query that read it fills
// it. Names stay none when their column is NULL.
class ProvinceObject {
public:
    int proId() const { return m_proId; }
    void setProId(int id) { m_proId = id; }
    const std::optional<std::string>& proName() const { return m_proName; }
    void setProName(std::optional<std::string> name) { m_proName = std::move(name); }
    int cityId() const { return m_cityId; }
    void setCityId(int id) { m_cityId = id; }
    int zoneId() const { return m_zoneId; }
    void setZoneId(int id) { m_zoneId = id; }
    const std::optional<std::string>& zonename() const { return m_zonename; }
    void setZonename(std::optional<std::string> name) { m_zonename = std::move(name); }

private:
    int m_proId { 0 };
    std::optional<std::string> m_proName;
    int m_cityId { 0 };
    int m_zoneId { 0 };
    std::optional<std::string> m_zonename;
};
