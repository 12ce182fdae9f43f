#pragma once

#include <functional>
#include <string>
#include <vector>

// The asynchronous fetchers of the warning feed and of the air-quality file, with their item
// records. The application keeps one of each, but nothing starts a request on them: the pages
// read both files synchronously (getYuJingData, AirQualityFile). They hold their state only.
struct DataItem {
    std::string title;
    std::string description;
    std::string link;
    std::string pubDate;
};

struct DataItemPM {
    std::string aqi;
    std::string area;
    std::string co;
    std::string no2;
    std::string o3;
    std::string pm10;
    std::string pm2_5;
    std::string so2;
    std::string time_point;
};

class WebServices {
public:
    std::string webServicesData;
    std::function<void()> successCallBack;
    std::function<void()> errorCallBack;
    std::vector<DataItem> dataItems;
};

class WebServices1 {
public:
    std::string webServicesData;
    std::function<void()> successCallBack;
    std::function<void()> errorCallBack;
    std::vector<DataItemPM> dataItems;
};
