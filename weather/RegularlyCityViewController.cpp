/*
 * Fills a page with two ways to choose the weather city: buttons for the first eight saved slots
 * and a table of well-known cities. A table tap looks the city up in the database, turns away one
 * without a weather id or already saved, and stores its name and id; a slot button only makes its
 * saved id current. Both ways save the slots first and then run dianji(), which reloads the
 * weather page, refreshes a forecast, rebuilds the grid and takes this view away. The name and row
 * of the last pick are kept in members, which the storing steps read.
 */
#include "weather/RegularlyCityViewController.h"

#include "engine/QKGlobalSettings.h"
#include "pages/MyAlertView.h"
#include "pages/Presentations.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "weather/CityCellTableViewCell.h"
#include "weather/TestDataBase.h"
#include "weather/WeatherCitySlots.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherPageLink.h"
#include "weather/WeatherViewController.h"
#include "weather/WeatherViews.h"

namespace {
constexpr const char* kCell = "CityCellTableViewCell";
// Serves both as the last entry of hotCities() and as the title selectcity() tests for, so a tap
// on it never reaches the database lookup.
constexpr const char* kMore = "更多";
constexpr double kRevealDuration = 0.4;
} // namespace

const std::vector<std::string>& RegularlyCityViewController::hotCities()
{
    static const std::vector<std::string> cities { "北京", "上海", "广州", "深圳", "香港", "重庆", "南京", "武汉",
        "杭州", "苏州", "西安", "郑州", "成都", "东莞", "沈阳", "天津", "长沙", "福州", "无锡", "哈尔滨", "济南",
        "大连", "佛山", "厦门", "南昌", "太原", "长春", "合肥", "浦东", "青岛", "汕头", "石家庄", "昆明", "南宁",
        "台北", kMore };
    return cities;
}

RegularlyCityViewController::RegularlyCityViewController() = default;

// The table was given this page as a plain pointer and is shared, so it may outlive the page;
// clearing both pointers keeps it from calling a destroyed object. The table is null if loadView()
// never ran.
RegularlyCityViewController::~RegularlyCityViewController()
{
    if (citytableView) {
        citytableView->setDataSource(nullptr);
        citytableView->setDelegate(nullptr);
    }
}

// The page must already be held by a shared_ptr when this runs, since weak_from_this() would
// otherwise be empty for the button targets.
void RegularlyCityViewController::loadView()
{
    m_frame = PageFrame::build(
        { .viewName = "RegularlyCityView",
            .back = PageFrame::BarButton { "back", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); } },
            .swipeBack = true },
        qk::Owner(weak_from_this()));
    qk::Rect content = m_frame.content();
    double width = content.width();
    // The grid's first eight cities, two rows of four.
    for (std::size_t n = 0; n < cityBtns.size(); ++n) {
        // Integer division gives the row and the remainder the column: n = 5 lands in column 1 of
        // row 1, 36 below the first row. The second row ends at 28 + 36 + 30 = 94, above the
        // heading at 102.
        qk::Rect frame { 10 + double(n % 4) * (width - 20) / 4, content.y() + 28 + double(n / 4) * 36,
            (width - 20) / 4 - 8, 30 };
        cityLabels[n] = std::make_shared<qk::Label>(frame);
        cityLabels[n]->setName("cityLabel" + std::to_string(n + 1));
        cityLabels[n]->setTextAlignment(qk::TextAlignment::Center);
        cityLabels[n]->setBackgroundColor(qk::Color { 1, 1, 1, 0.6 });
        cityLabels[n]->setCornerRadius(4);
        m_frame.view->addSubview(cityLabels[n]);
        // The button has the label's frame and is added after it, so it lies on top and takes the
        // tap while the label shows the name.
        cityBtns[n] = std::make_shared<qk::Button>(frame);
        cityBtns[n]->setName("cityBtn" + std::to_string(n + 1));
        int tag = int(n) + 1;
        cityBtns[n]->setTag(tag);
        cityBtns[n]->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this, tag](qk::Control&) { ClickCity(tag); });
        m_frame.view->addSubview(cityBtns[n]);
    }
    auto mine = std::make_shared<qk::Label>(qk::Rect { 10, content.y(), width - 20, 24 });
    mine->setText("我的城市");
    mine->setTextColor(qk::Color::gray());
    m_frame.view->addSubview(mine);
    auto hot = std::make_shared<qk::Label>(qk::Rect { 10, content.y() + 102, width - 20, 24 });
    hot->setText("热门城市");
    hot->setTextColor(qk::Color::gray());
    m_frame.view->addSubview(hot);
    double top = content.y() + 128;
    citytableView = std::make_shared<qk::TableView>(qk::Rect { 0, top, width, content.maxY() - top });
    citytableView->setName("citytableView");
    citytableView->setDataSource(this);
    citytableView->setDelegate(this);
    m_frame.view->addSubview(citytableView);
    setView(m_frame.view);
}

void RegularlyCityViewController::viewDidLoad()
{
    m_frame.titleLabel->setText("添加城市");
    citytableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    citytableView->setBackgroundColor(qk::Color::clear());
    // The row count and the cells are worked out from this array, so it has to be filled before
    // reloadData().
    m_cityArray = hotCities();
    WeatherCitySlots slots;
    for (std::size_t n = 0; n < cityBtns.size(); ++n) {
        bool filled = slots.isFilled(int(n));
        cityLabels[n]->setText(filled ? slots.name(int(n)) : std::string());
        // An empty slot hides its label and its button together, so it can't be tapped.
        cityLabels[n]->setHidden(!filled);
        cityBtns[n]->setHidden(!filled);
    }
    if (auto background = WeatherLooks::chosenBackground())
        m_frame.imageView->setImage(background);
    citytableView->reloadData();
}

int RegularlyCityViewController::numberOfRowsInSection(qk::TableView&, int)
{
    // Rounds up to whole rows of four: 36 entries give 39 / 4 = 9 rows, and a 37th would open a
    // tenth.
    return int((m_cityArray.size() + 3) / 4);
}

double RegularlyCityViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return CityCellTableViewCell::kHeight;
}

std::shared_ptr<qk::TableViewCell> RegularlyCityViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    // Each call builds a new cell, so labels and tap targets don't pile up on reused buttons.
    auto cell = std::make_shared<CityCellTableViewCell>(kCell);
    cell->stretchTo(table.bounds().width());
    int column = 0;
    for (auto* button : cell->buttons()) {
        // Row 2, column 3 shows entry 11. Positions past the end of the array hide their button,
        // which matters only when the last row is not full.
        std::size_t entry = std::size_t(4 * indexPath.row + column++);
        if (entry >= m_cityArray.size()) {
            button->setHidden(true);
            continue;
        }
        const std::string& title = m_cityArray[entry];
        button->setName("selectcity." + title);
        button->setTitle(title, qk::Normal);
        // The button's own title is drawn clear because the label added below shows the same text;
        // that label ignores touches so that they reach the button.
        button->setTitleColor(qk::Color::clear(), qk::Normal);
        auto label = std::make_shared<qk::Label>(button->bounds());
        label->setText(title);
        label->setTextColor(qk::Color::lightGray());
        label->setBackgroundColor(qk::Color::clear());
        label->setTextAlignment(qk::TextAlignment::Center);
        label->setUserInteractionEnabled(false);
        button->addSubview(label);
        // The title is captured by value, so the tap doesn't depend on the array entry staying in
        // place.
        button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this, title](qk::Control&) { selectcity(title); });
    }
    return cell;
}

void RegularlyCityViewController::selectcity(const std::string& title)
{
    choseCity = title;
    auto grid = m_testdatabase.lock();
    if (title == kMore) {
        if (grid) {
            grid->setGengduoString("100");
            if (auto* add = grid->addItem())
                grid->gridItemDidClicked(*add);
        }
        view()->setHidden(true);
        return;
    }
    auto rows = QKGlobal::SelectDataBySql("select * from Weather where ZoneName=?1", 4, { title });
    // No match leaves an empty row instead of the previous pick's, so an old id can't be stored
    // under the new name.
    aryData = rows.empty() ? QKGlobal::Row {} : rows.front();
    // The id is the fourth column; a shorter row counts as having no id.
    std::string id = aryData.size() > 3 ? aryData[3] : std::string();
    qk::NSLog(id);
    if (id.empty()) {
        // The weather service knows no such city: say so rather than do nothing.
        qk::NSLog("城市没有天气代码: " + title);
        WeatherViews::showCityWithoutWeather();
        return;
    }
    // Duplicates are recognised by id, not by name, and are turned away before any slot is
    // changed.
    if (WeatherCitySlots().containsId(id)) {
        WeatherViews::showCityNotice("cityExists", "城市已存在");
        return;
    }
    // These two read choseCity and aryData, set above, and each saves the slots. dianji() comes
    // last because the page it reloads draws the current city.
    chengshixuanz();
    chengshixuanzid();
    dianji();
}

void RegularlyCityViewController::ClickCity(int tag)
{
    // Tags start at 1 and slots at 0: tag 3 gives slot 2, while tag 9 falls back to slot 0.
    int slot = tag >= 1 && tag <= 8 ? tag - 1 : 0;
    makeCurrent(WeatherCitySlots().cityId(slot));
}

void RegularlyCityViewController::changNowCity(const std::string& cityId)
{
    makeCurrent(cityId);
}

void RegularlyCityViewController::makeCurrent(const std::string& cityId)
{
    // Unlike a tap on a grid tile, the warning's time and the widget's city stay as they are.
    WeatherCitySlots slots;
    slots.makeCurrentId(cityId);
    WeatherCitySlots::save();
    dianji();
}

void RegularlyCityViewController::chengshixuanz()
{
    WeatherCitySlots slots;
    slots.chengshixuanz(choseCity);
    WeatherCitySlots::save();
}

void RegularlyCityViewController::chengshixuanzid()
{
    WeatherCitySlots slots;
    slots.chengshixuanzid(aryData.size() > 3 ? aryData[3] : std::string());
    WeatherCitySlots::save();
}

void RegularlyCityViewController::dianji()
{
    if (auto page = m_qkweatherviewcontroller.lock()) {
        if (auto* link = dynamic_cast<WeatherPageLink*>(page.get())) {
            // The flag must be set before reload(), because it is what makes that load fetch at
            // once. The cast is needed as the page is held only as a general view controller.
            link->setQiehuanchengshi("1");
            link->reload();
        }
    }
    // Held in a member so that the forecast outlives this call; a later call replaces it.
    m_freshForecast = std::make_shared<WeatherViewController>();
    m_freshForecast->shuaxin();
    auto grid = m_testdatabase.lock();
    if (!grid) {
        // The member keeps the new grid alive after this method returns, which the weak
        // m_testdatabase could not do.
        m_ownGrid = std::make_shared<TestDataBase>();
        grid = m_ownGrid;
    }
    grid->changyongchengshifanhui();
    revealOut();
}

// Leaves without touching the slots or reloading the weather page, unlike dianji(); the grid is
// told only if it still exists.
void RegularlyCityViewController::PressBack()
{
    if (auto grid = m_testdatabase.lock())
        grid->setChangyongchengshiBack("");
    revealOut();
}

void RegularlyCityViewController::revealOut()
{
    Presentations::revealAway(view(), kRevealDuration);
}
