#pragma once

#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"
#include "userdata/QKGlobalDatabase.h"
#include "weather/BJGridItem.h"
#include "weather/ProvinceObject.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class TapGestureRecognizer;
class Toolbar;
} // namespace qk

class RegularlyCityViewController;

// The city manager over the weather page: up to nine city tiles (the filled slots of
// QKSettings_CSDZ / QKSettings_CSDZID in slot order) and an add tile. A tap makes a city current
// and returns to the weather page; the add tile opens the hot-city chooser, whose "更多" brings
// back this page's province, city and district picker. Delete mode removes cities; a long press
// drags a tile onto another place, and the stored slots follow the tiles' order on the drop.
class TestDataBase : public qk::ViewController,
                     public BJGridItemDelegate,
                     public qk::PickerViewDataSource,
                     public qk::PickerViewDelegate {
public:
    TestDataBase();
    ~TestDataBase() override;

    // The picker's lists from the city database, then the buttons and the city tiles.
    void reload();
    void chongxinLoadView();

    // BJGridItemDelegate.
    void gridItemDidClicked(BJGridItem& item) override;
    void gridItemDidDeleted(BJGridItem& item, int index) override;
    void gridItemDidMoved(BJGridItem& item, qk::Point location, qk::GestureRecognizer& recognizer) override;
    void gridItemDidEndMoved(BJGridItem& item, qk::Point location, qk::GestureRecognizer& recognizer) override;

    // Delete mode on (the "delete" buttons) and off (a tap on the background, the "done" buttons).
    void gridItemDidEnterEditingMode();
    void handleSingleTap();

    void hiddenPicker();
    void toolbarItemDonePressed();
    void toolbarItemCancelPressed();
    void changyongchengshifanhui();
    void Addbutton();
    void chengshixuanz();
    void chengshixuanzid();
    void chengshixuanzid250();
    void dianji();
    void PressBack();
    // Nothing in the program sends these three.
    void chengshi();
    void shuxinshuz();
    void shuxianchengshi();

    // Picker.
    int numberOfComponentsInPickerView(qk::PickerView&) override;
    int numberOfRowsInComponent(qk::PickerView&, int component) override;
    qk::Text titleForRow(qk::PickerView&, int row, int component) override;
    std::shared_ptr<qk::View> viewForRow(
        qk::PickerView&, int row, int component, std::shared_ptr<qk::View> reusing) override;
    void didSelectRow(qk::PickerView&, int row, int component) override;

    void touchesBegan(const qk::Touches& touches) override;
    void touchesMoved(const qk::Touches& touches) override;

    void setWeatherviewcontroller(std::weak_ptr<qk::ViewController> page) { m_weatherviewcontroller = page; }
    std::weak_ptr<qk::ViewController> weatherviewcontroller() const { return m_weatherviewcontroller; }
    void setQkweatherviewcontroller(std::weak_ptr<qk::ViewController> page) { m_qkweatherviewcontroller = page; }
    std::weak_ptr<qk::ViewController> qkweatherviewcontroller() const { return m_qkweatherviewcontroller; }
    void setGengduoString(std::string value) { gengduoString = std::move(value); }
    const std::string& getGengduoString() const { return gengduoString; }
    void setChangyongchengshiBack(std::string value) { changyongchengshiBack = std::move(value); }
    RegularlyCityViewController* regularlyCityViewController() const { return m_regularlyCityViewController.get(); }

    const std::vector<std::shared_ptr<BJGridItem>>& items() const { return gridItems; }
    BJGridItem* addItem() const { return addbutton.get(); }
    bool editing() const { return isEditing; }
    const std::string& chosenName() const { return _tf; }

    std::shared_ptr<qk::PickerView> picker;
    std::vector<ProvinceObject> proArray, cityArray, zoneArray;
    std::shared_ptr<qk::Toolbar> selectdateToolbar;
    std::shared_ptr<qk::Button> btnwancheng, btnwancheng2, btnshanchu, btnshanchu2;
    std::shared_ptr<qk::ImageView> backgroundImageView, backgroundImageView2, headerImageView;

protected:
    void loadView() override;

protected:
    void viewDidLoad() override;

private:
    void buildLayout();
    // Takes every view and gesture recognizer off the page and lays it out afresh.
    void clearAndBuildLayout();
    void rebuildGrid();
    void placeAddTile(int index, bool animated);
    void showCityExists();
    void writeSettings();
    void rebuildPage();
    void chooseZone(const ProvinceObject& zone);
    void storeTileOrder();

    std::string _tf; // the name the next new tile bears
    QKGlobal::Row aryData;
    int queding = 0;
    std::vector<std::shared_ptr<BJGridItem>> gridItems;
    std::vector<std::string> m_tileIds; // the weather id of each city tile, in gridItems order
    std::shared_ptr<BJGridItem> addbutton;
    bool isEditing = false;
    std::shared_ptr<qk::TapGestureRecognizer> singletap;
    std::string gengduoString;
    std::string changyongchengshiBack;
    qk::Point gestureStartPoint;
    bool bIsActioned = false;
    std::weak_ptr<qk::ViewController> m_weatherviewcontroller;
    std::weak_ptr<qk::ViewController> m_qkweatherviewcontroller;
    std::shared_ptr<RegularlyCityViewController> m_regularlyCityViewController;
    std::shared_ptr<qk::View> shuaxinview;
};
