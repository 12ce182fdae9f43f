#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "userdata/QKGlobalDatabase.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class Label;
} // namespace qk

class BJGridItem;
class TestDataBase;
class WeatherViewController;

// The hot-city chooser over the city grid: 35 well-known cities four to a row and "更多", which
// brings back the grid's picker. A tap on a city adds it to the first empty slot and returns to
// the rebuilt grid; the buttons of the grid's first eight cities make a city current at once.
class RegularlyCityViewController : public qk::ViewController,
                                    public qk::TableViewDataSource,
                                    public qk::TableViewDelegate {
public:
    RegularlyCityViewController();
    ~RegularlyCityViewController() override;

    void viewDidLoad() override;

    // A hot-city button's title.
    void selectcity(const std::string& title);
    // A grid-city button, tags 1 to 8 (any other tag counts as 1).
    void ClickCity(int tag);
    void changNowCity(const std::string& cityId);
    void chengshixuanz();
    void chengshixuanzid();
    void dianji();
    void PressBack();

    void setTestdatabase(std::weak_ptr<TestDataBase> grid) { m_testdatabase = grid; }
    void setGriditem(std::weak_ptr<BJGridItem> item) { m_griditem = item; }
    void setQkweatherviewcontroller(std::weak_ptr<qk::ViewController> page) { m_qkweatherviewcontroller = page; }
    void setWeatherviewcontroller(std::weak_ptr<qk::ViewController> page) { m_weatherviewcontroller = page; }
    const std::vector<std::string>& cityArray() const { return m_cityArray; }

    // Table.
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;

    static const std::vector<std::string>& hotCities();

    std::shared_ptr<qk::TableView> citytableView;
    std::array<std::shared_ptr<qk::Label>, 8> cityLabels; // cityLabel1 … cityLabel8
    std::array<std::shared_ptr<qk::Button>, 8> cityBtns; // cityBtn1 … cityBtn8

protected:
    void loadView() override;

private:
    void makeCurrent(const std::string& cityId);
    void revealOut();

    PageFrame m_frame;
    std::vector<std::string> m_cityArray;
    std::string choseCity;
    QKGlobal::Row aryData;
    std::weak_ptr<TestDataBase> m_testdatabase;
    std::shared_ptr<TestDataBase> m_ownGrid; // made when no grid opened this page
    std::weak_ptr<BJGridItem> m_griditem;
    std::weak_ptr<qk::ViewController> m_qkweatherviewcontroller;
    std::weak_ptr<qk::ViewController> m_weatherviewcontroller;
    std::shared_ptr<WeatherViewController> m_freshForecast;
};
