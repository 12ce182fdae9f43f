#include "weather/TestDataBase.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/MyAlertView.h"
#include "pages/Presentations.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "weather/CityGridLayout.h"
#include "weather/DataBase.h"
#include "weather/RegularlyCityViewController.h"
#include "weather/WeatherCitySlots.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherPageLink.h"
#include "weather/WeatherViewController.h"
#include "weather/WeatherViews.h"

#include <cstdio>

namespace {

constexpr double kMoveDuration = 0.2;
constexpr double kRevealDuration = 0.4;
constexpr double kPickerHeight = 216;
constexpr double kBarHeight = 44;
constexpr double kCloseDistance = 20;
constexpr int kMaxCities = 9;
constexpr int kChosen = 250;
constexpr const char* kSuite = "group.quillfen.QKCanlendarRurEdurExtension";

CityGridLayout gridLayout()
{
    qk::Rect screen = qk::Screen::main().bounds();
    return CityGridLayout(screen.width(), screen.height());
}

void moveTo(qk::View& view, qk::Point origin)
{
    auto frame = view.frame();
    view.setFrame({ origin.x, origin.y, frame.width(), frame.height() });
}

std::string format(const char* pattern, double a, double b)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

TestDataBase::TestDataBase() = default;

TestDataBase::~TestDataBase()
{
    if (picker) {
        picker->setDataSource(nullptr);
        picker->setDelegate(nullptr);
    }
    for (auto& item : gridItems)
        item->setDelegate(nullptr);
}

void TestDataBase::loadView()
{
    auto root = std::make_shared<qk::View>(qk::Screen::main().bounds());
    root->setName("TestDataBaseView");
    root->setClipsToBounds(true);
    setView(root);
    buildLayout();
}

void TestDataBase::buildLayout()
{
    auto& root = *view();
    qk::Rect bounds = root.bounds();
    backgroundImageView = ViewKit::picture(root, "backgroundImageView", bounds);
    backgroundImageView->setContentMode(qk::ContentMode::AspectFill);
    backgroundImageView->setImage(QKGlobal::setBackGroundImageView());
    backgroundImageView2 = backgroundImageView;
    headerImageView = ViewKit::picture(root, "headerImageView", { 0, 0, bounds.width(), 58 }, "sx_top.png");
    auto title = ViewKit::label(
        root, "titleLabel", { 60, 22, bounds.width() - 120, 30 }, qk::Font::boldSystemFont(18), qk::Color::white());
    title->setText("城市管理");
    title->setTextAlignment(qk::TextAlignment::Center);
    auto button = [&](const char* name, const char* text, qk::Rect frame, std::function<void()> action) {
        auto made = ViewKit::button(root, name, frame, qk::Owner(weak_from_this()), std::move(action));
        made->setTitle(text, qk::Normal);
        made->setTitleColor(qk::Color::white(), qk::Normal);
        return made;
    };
    button("PressBack", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); })->markAsWayBack();
    qk::Rect right { bounds.width() - 55, 22, 50, 30 };
    btnshanchu = button("btnshanchu", "删除", right, [this] { gridItemDidEnterEditingMode(); });
    btnwancheng = button("btnwancheng", "完成", right, [this] { handleSingleTap(); });
    btnshanchu2 = btnshanchu;
    btnwancheng2 = btnwancheng;
}

void TestDataBase::viewDidLoad()
{
    reload();
}

void TestDataBase::reload()
{
    proArray = DataBase::shareDataBase().searchProvinceTableInfo();
    cityArray = DataBase::shareDataBase().searchCityInProvince("select * from T_City WHERE ProID=1;");
    zoneArray = DataBase::shareDataBase().searchZoneInCity("select * from T_Zone WHERE CityID=101;");
    _tf = "北京市";
    btnwancheng->setHidden(true);
    btnshanchu->setHidden(false);
    view()->setBackgroundColor(qk::Color::black());
    rebuildGrid();
}

void TestDataBase::chongxinLoadView()
{
    rebuildGrid();
}

void TestDataBase::rebuildGrid()
{
    isEditing = false;
    for (auto& item : gridItems)
        item->View::removeFromSuperview();
    gridItems.clear();
    m_tileIds.clear();
    addbutton = BJGridItem::initWithTitle("", "jiahaochengshi.png", 0, false);
    addbutton->setName("addbutton");
    moveTo(*addbutton, { 20, CityGridLayout::kTop });
    addbutton->setDelegate(this);
    view()->addSubview(addbutton);
    gridItems.push_back(addbutton);
    if (!singletap) {
        singletap = std::make_shared<qk::TapGestureRecognizer>(
            qk::Owner(weak_from_this()), [this](qk::GestureRecognizer& recognizer) {
                // Only taps on the page's own background end delete mode, not taps on tiles.
                qk::View* hit = view()->hitTest(recognizer.locationInView(view().get()));
                if (hit == view().get() || hit == backgroundImageView.get() || hit == headerImageView.get())
                    handleSingleTap();
            });
        view()->addGestureRecognizer(singletap);
    }
    WeatherCitySlots slots;
    for (int slot = 0; slot < WeatherCitySlots::kSlots; ++slot) {
        if (!slots.isFilled(slot))
            continue;
        _tf = slots.name(slot);
        Addbutton();
        m_tileIds.back() = slots.cityId(slot);
    }
    if (auto background = WeatherLooks::chosenBackground()) {
        backgroundImageView->setImage(background);
    }
}

void TestDataBase::Addbutton()
{
    if (gridItems.size() >= 10) {
        qk::NSLog("不能创建更多页面");
        return;
    }
    int index = int(gridItems.size()) - 1;
    auto item = BJGridItem::initWithTitle(_tf, "城市框.png", index, true);
    item->setName("city." + _tf);
    item->setAlpha(0.5);
    item->setDelegate(this);
    moveTo(*item, gridLayout().home(index));
    gridItems.insert(gridItems.begin() + index, item);
    m_tileIds.insert(m_tileIds.begin() + index, std::string());
    view()->addSubview(item);
    addbutton->setIndex(index + 1);
    placeAddTile(index + 1, true);
}

void TestDataBase::placeAddTile(int index, bool animated)
{
    if (index >= kMaxCities) {
        addbutton->setHidden(true);
        return;
    }
    addbutton->setHidden(false);
    qk::Point home = gridLayout().home(index);
    auto add = addbutton;
    if (animated)
        qk::animate(kMoveDuration, [add, home] { moveTo(*add, home); });
    else
        moveTo(*add, home);
}

void TestDataBase::gridItemDidClicked(BJGridItem& item)
{
    if (&item == gridItems.back().get()) {
        if (gengduoString == "100") {
            gengduoString.clear();
            hiddenPicker();
            return;
        }
        m_regularlyCityViewController = std::make_shared<RegularlyCityViewController>();
        m_regularlyCityViewController->setTestdatabase(std::static_pointer_cast<TestDataBase>(shared_from_this()));
        m_regularlyCityViewController->setGriditem(addbutton);
        m_regularlyCityViewController->setQkweatherviewcontroller(m_qkweatherviewcontroller);
        m_regularlyCityViewController->setWeatherviewcontroller(m_weatherviewcontroller);
        Presentations::slideIn(
            *view(), m_regularlyCityViewController->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
        return;
    }
    QKGlobal::SetQKSettingsValue("YuJingTime", "");
    QKGlobal::SetQKSettingsValue("YuJingContents", "");
    WeatherCitySlots slots;
    auto slot = slots.slotOfTile(item.index());
    if (!slot)
        return;
    slots.makeCurrent(*slot);
    auto& suite = qk::UserDefaults::suite(kSuite);
    suite.setObject("WeatherCity", slots.cityId(*slot));
    suite.synchronize();
    WeatherCitySlots::save();
    dianji();
}

void TestDataBase::dianji()
{
    Presentations::revealAway(view(), kRevealDuration);
    if (auto page = m_qkweatherviewcontroller.lock()) {
        if (auto* link = dynamic_cast<WeatherPageLink*>(page.get())) {
            link->setQiehuanchengshi("1");
            link->removeForecastView();
            link->reload();
            link->scrollBackScrollView();
        }
    }
}

void TestDataBase::PressBack()
{
    Presentations::revealAway(view(), kRevealDuration);
}

void TestDataBase::touchesBegan(const qk::Touches& touches)
{
    if (touches.empty())
        return;
    gestureStartPoint = touches.front().locationInView(view().get());
    bIsActioned = false;
}

void TestDataBase::touchesMoved(const qk::Touches& touches)
{
    if (touches.empty() || bIsActioned)
        return;
    qk::Point now = touches.front().locationInView(view().get());
    if (now.x - gestureStartPoint.x > kCloseDistance) {
        bIsActioned = true;
        PressBack();
    }
}

void TestDataBase::gridItemDidEnterEditingMode()
{
    btnwancheng->setHidden(false);
    btnshanchu->setHidden(true);
    qk::NSLog("gridItems count:" + std::to_string(gridItems.size()));
    for (auto& item : gridItems) {
        qk::NSLog(std::to_string(item->index()));
        item->enableEditing();
    }
    isEditing = true;
}

void TestDataBase::handleSingleTap()
{
    btnwancheng->setHidden(true);
    btnshanchu->setHidden(false);
    if (isEditing) {
        for (auto& item : gridItems)
            item->disableEditing();
        addbutton->disableEditing();
    }
    isEditing = false;
}

void TestDataBase::gridItemDidDeleted(BJGridItem& item, int index)
{
    qk::NSLog("grid at index " + std::to_string(item.index()) + " did deleted");
    WeatherCitySlots slots;
    auto slot = slots.slotOfTile(item.index());
    if (!slot || index < 0 || index >= int(gridItems.size()) - 1)
        return;
    bool wasFull = int(gridItems.size()) - 1 == kMaxCities;
    slots.removeSlot(*slot);
    WeatherCitySlots::save();
    auto removed = gridItems[std::size_t(index)];
    gridItems.erase(gridItems.begin() + index);
    m_tileIds.erase(m_tileIds.begin() + index);
    std::vector<std::pair<std::shared_ptr<BJGridItem>, qk::Point>> moves;
    for (int position = index; position < int(gridItems.size()); ++position) {
        gridItems[std::size_t(position)]->setIndex(position);
        moves.emplace_back(gridItems[std::size_t(position)], gridLayout().home(position));
    }
    qk::animate(kMoveDuration, [moves] {
        for (const auto& [tile, home] : moves)
            moveTo(*tile, home);
    });
    if (wasFull)
        placeAddTile(int(gridItems.size()) - 1, false);
    removed->removeFromSuperviewAnimated();
}

void TestDataBase::gridItemDidMoved(BJGridItem& item, qk::Point location, qk::GestureRecognizer& recognizer)
{
    qk::Point touch = recognizer.locationInView(view().get());
    moveTo(item, { touch.x - location.x, touch.y - location.y });
    qk::NSLog(format("gridItemframe:%f,%f", item.frame().x(), item.frame().y()));
    qk::NSLog(format("move to point(%f,%f)", touch.x, touch.y));
    int cities = int(gridItems.size()) - 1;
    auto target = gridLayout().indexAt(touch, cities);
    int from = item.index();
    qk::NSLog("fromIndex:" + std::to_string(from) + " toIndex:" + std::to_string(target.value_or(-1)));
    if (!target || *target == from || from < 0 || from >= cities)
        return;
    auto other = gridItems[std::size_t(*target)];
    view()->sendSubviewToBack(other.get());
    view()->sendSubviewToBack(headerImageView.get());
    view()->sendSubviewToBack(backgroundImageView.get());
    qk::Point home = gridLayout().home(from);
    qk::animate(kMoveDuration, [other, home] { moveTo(*other, home); });
    other->setIndex(from);
    item.setIndex(*target);
    std::swap(gridItems[std::size_t(from)], gridItems[std::size_t(*target)]);
    std::swap(m_tileIds[std::size_t(from)], m_tileIds[std::size_t(*target)]);
}

void TestDataBase::gridItemDidEndMoved(BJGridItem& item, qk::Point, qk::GestureRecognizer&)
{
    qk::Point home = gridLayout().home(item.index());
    auto* tile = &item;
    auto keep = std::static_pointer_cast<BJGridItem>(item.shared_from_this());
    qk::animate(kMoveDuration, [keep, tile, home] { moveTo(*tile, home); });
    storeTileOrder();
}

void TestDataBase::storeTileOrder()
{
    // A tap and a deletion find a tile's city through the stored slot order, so the slots take
    // the order the tiles now show.
    WeatherCitySlots slots;
    if (slots.tileIds() == m_tileIds)
        return;
    slots.arrangeFilled(m_tileIds);
    WeatherCitySlots::save();
}

void TestDataBase::hiddenPicker()
{
    qk::Rect bounds = view()->bounds();
    if (!picker) {
        picker = std::make_shared<qk::PickerView>(
            qk::Rect { 0, bounds.height() - kPickerHeight, bounds.width(), kPickerHeight });
        picker->setName("picker");
        picker->setBackgroundColor(qk::Color::white());
    }
    picker->setHidden(false);
    picker->setDelegate(this);
    picker->setDataSource(this);
    view()->addSubview(picker);
    picker->reloadAllComponents();
    if (!selectdateToolbar || selectdateToolbar->isHidden()) {
        selectdateToolbar = std::make_shared<qk::Toolbar>(
            qk::Rect { 0, bounds.height() - kPickerHeight - kBarHeight, bounds.width(), kBarHeight });
        selectdateToolbar->setName("selectdateToolbar");
        selectdateToolbar->setBarStyle(qk::BarStyle::Default);
        auto cancel = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"),
            qk::BarButtonItemStyle::Bordered, [this](qk::BarButtonItem&) { toolbarItemCancelPressed(); });
        auto space = std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace);
        auto done = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"),
            qk::BarButtonItemStyle::Done, [this](qk::BarButtonItem&) { toolbarItemDonePressed(); });
        selectdateToolbar->setItems({ cancel, space, done });
        if (cancel->button())
            cancel->button()->setName("toolbarItemCancelPressed");
        if (done->button())
            done->button()->setName("toolbarItemDonePressed");
    }
    selectdateToolbar->setHidden(false);
    view()->addSubview(selectdateToolbar);
}

void TestDataBase::toolbarItemCancelPressed()
{
    selectdateToolbar->setHidden(true);
    picker->setHidden(true);
}

void TestDataBase::showCityExists()
{
    WeatherViews::showCityNotice("cityExists", "城市已存在");
}

void TestDataBase::toolbarItemDonePressed()
{
    selectdateToolbar->setHidden(true);
    picker->setHidden(true);
    WeatherCitySlots slots;
    std::string candidate = aryData.size() > 3 ? aryData[3] : std::string();
    if (!candidate.empty() && slots.containsId(candidate)) {
        showCityExists();
        return;
    }
    if (queding == kChosen) {
        if (candidate.empty()) {
            // The weather service knows no such district: say so rather than add a dead tile.
            qk::NSLog("城市没有天气代码: " + _tf);
            WeatherViews::showCityWithoutWeather();
            return;
        }
        Addbutton();
        chengshixuanz();
        chengshixuanzid();
    } else {
        if (slots.containsId(WeatherCitySlots::kDefaultId)) {
            showCityExists();
            return;
        }
        _tf = "北京";
        chengshixuanz();
        chengshixuanzid250();
        Addbutton();
    }
    rebuildPage();
}

void TestDataBase::clearAndBuildLayout()
{
    for (const auto& child : std::vector(view()->subviews()))
        child->removeFromSuperview();
    picker.reset();
    selectdateToolbar.reset();
    singletap.reset();
    for (const auto& recognizer : std::vector(view()->gestureRecognizers()))
        view()->removeGestureRecognizer(recognizer.get());
    buildLayout();
}

void TestDataBase::rebuildPage()
{
    clearAndBuildLayout();
    if (!shuaxinview)
        shuaxinview = std::make_shared<qk::View>(view()->bounds());
    shuaxinview->setName("shuaxinview");
    shuaxinview->setUserInteractionEnabled(false);
    view()->addSubview(shuaxinview);
    if (QKGlobal::isDeviceVersion() > 8.0)
        chongxinLoadView();
    else
        reload();
}

void TestDataBase::changyongchengshifanhui()
{
    clearAndBuildLayout();
    reload();
}

void TestDataBase::chengshixuanz()
{
    WeatherCitySlots slots;
    slots.chengshixuanz(_tf);
    WeatherCitySlots::save();
}

void TestDataBase::chengshixuanzid()
{
    WeatherCitySlots slots;
    slots.chengshixuanzid(aryData.size() > 3 ? aryData[3] : std::string());
    WeatherCitySlots::save();
}

void TestDataBase::chengshixuanzid250()
{
    WeatherCitySlots slots;
    slots.chengshixuanzid(WeatherCitySlots::kDefaultId);
    WeatherCitySlots::save();
}

void TestDataBase::chengshi()
{
    if (aryData.size() <= 3)
        return;
    WeatherCitySlots slots;
    slots.makeCurrentId(aryData[3]);
    QKGlobal::SetQKSettingsValue("YuJingTime", "");
    WeatherCitySlots::save();
}

void TestDataBase::shuxinshuz()
{
    PressBack();
    if (auto page = m_weatherviewcontroller.lock()) {
        if (auto* forecast = dynamic_cast<WeatherViewController*>(page.get()))
            forecast->Openchengshi();
    }
}

void TestDataBase::shuxianchengshi()
{
    WeatherCitySlots slots;
    if (slots.isFilled(0))
        slots.removeSlot(0);
}

int TestDataBase::numberOfComponentsInPickerView(qk::PickerView&)
{
    return 3;
}

int TestDataBase::numberOfRowsInComponent(qk::PickerView&, int component)
{
    switch (component) {
    case 0:
        return int(proArray.size());
    case 1:
        return int(cityArray.size());
    default:
        return int(zoneArray.size());
    }
}

qk::Text TestDataBase::titleForRow(qk::PickerView&, int row, int component)
{
    const auto& rows = component == 0 ? proArray : component == 1 ? cityArray : zoneArray;
    return row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)].proName().value_or("") : std::string();
}

std::shared_ptr<qk::View> TestDataBase::viewForRow(
    qk::PickerView& pickerView, int row, int component, std::shared_ptr<qk::View> reusing)
{
    auto label = std::dynamic_pointer_cast<qk::Label>(reusing);
    if (!label) {
        label = std::make_shared<qk::Label>(qk::Rect { 12, 0, pickerView.bounds().width() / 3 - 24, 32 });
        label->setFont(qk::Font::boldSystemFont(16));
        label->setTextAlignment(qk::TextAlignment::Center);
        label->setTextColor(qk::Color::black());
        label->setBackgroundColor(qk::Color::clear());
    }
    label->setText(titleForRow(pickerView, row, component));
    return label;
}

void TestDataBase::didSelectRow(qk::PickerView& pickerView, int row, int component)
{
    auto& base = DataBase::shareDataBase();
    if (component == 0 && row < int(proArray.size())) {
        cityArray = base.searchCityInProvince(
            "select * from T_City WHERE ProID=" + std::to_string(proArray[std::size_t(row)].proId()) + ";");
        zoneArray = cityArray.empty()
            ? std::vector<ProvinceObject> {}
            : base.searchZoneInCity(
                "select * from T_Zone WHERE CityID=" + std::to_string(cityArray.front().cityId()) + ";");
        pickerView.selectRow(0, 1);
        pickerView.selectRow(0, 2);
        pickerView.reloadAllComponents();
    } else if (component == 1 && row < int(cityArray.size())) {
        zoneArray = base.searchZoneInCity(
            "select * from T_Zone WHERE CityID=" + std::to_string(cityArray[std::size_t(row)].cityId()) + ";");
        pickerView.selectRow(0, 2);
        pickerView.reloadComponent(2);
    }
    int zoneRow = component == 2 ? row : 0;
    if (zoneRow < 0 || zoneRow >= int(zoneArray.size()))
        return;
    chooseZone(zoneArray[std::size_t(zoneRow)]);
}

void TestDataBase::chooseZone(const ProvinceObject& zone)
{
    _tf = zone.zonename().value_or("");
    // The id is a number of our own database, bound all the same.
    auto rows
        = QKGlobal::SelectDataBySql("select * from Weather where ZoneID=?1", 4, { std::to_string(zone.zoneId()) });
    aryData = rows.empty() ? QKGlobal::Row {} : rows.front();
    queding = kChosen;
}
