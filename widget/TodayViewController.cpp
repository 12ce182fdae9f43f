/*
 * Builds the widget's view, fills it once on load with the date, the weather and the day's
 * festivals and memos, and turns taps into URLs for the application. viewDidLoad sets the script
 * first, then fits the frames to the screen, then writes the texts, because captions depend on the
 * script and the weather line is measured against the fitted label. Weather comes from the cache
 * when its city and day match, otherwise from a request whose answer updates the label and the
 * cache later. Festival keys and memo rows travel in one list: getDataArrayWithDate gathers it,
 * getArray filters it, and loadDataForJieRiAndRurEdurAndShengRi composes the line.
 */
#include "widget/TodayViewController.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalScript.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Screen.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/WidgetHandOver.h"
#include "widget/AppExtensionPublic.h"

#include <cstdlib>

namespace {

using qk::Color;
using qk::Font;
using qk::Rect;

// Memo row fields.
constexpr std::size_t kMemoType = 2;
constexpr std::size_t kTitle = 3;
constexpr std::size_t kContent = 4;
// The highest position read here: a row needs at least 33 fields before this one may be used.
constexpr std::size_t kCycle = 32;

const Color kText = Color::white();
const Color kQuietText = Color::rgb255(178, 180, 188);

// A number is written as JSON text, so 23 becomes "23". Null, booleans, arrays and objects give an
// empty string, which weatherLineOf treats like an absent field.
std::string weatherText(const qk::Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
    return {};
}

std::shared_ptr<qk::Label> makeLabel(qk::View& parent, const std::string& name, Rect frame, Font font, Color color)
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setName(name);
    label->setFont(font);
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

} // namespace

TodayViewController::TodayViewController() = default;

TodayViewController::~TodayViewController()
{
    // The script switch belongs to QKGlobal and outlives this object, so what setJTType turned on
    // is turned off here.
    QKGlobal::ShowTextsInScript(false);
}

void TodayViewController::setJTType(std::string type)
{
    // std::atoi below gives 0 for "0" and for text without a leading number, which means
    // simplified; any non-zero number means traditional.
    m_JTType = std::move(type);
    // The widget runs in a process of its own, without the application's settings: the program's
    // words on it (the weekday, the double hour, a leap month, 明天 and 后天) follow the script the
    // application handed over; the user's words stay as written.
    QKGlobal::ShowTextsInScript(std::atoi(m_JTType.c_str()) != 0);
}

// The frames suit screens that are neither 320 nor 414 wide; layoutForScreenWidth shifts them for
// those two.
void TodayViewController::loadView()
{
    auto view = std::make_shared<qk::View>(Rect { 0, 0, 320, 100 });
    view->setName("TodayViewController");

    touchAction = std::make_shared<qk::Button>(Rect { 0, 0, 260, 100 });
    touchAction->setName("touchAction");
    // The action captures this, so it is registered under m_life, as are the other button's action
    // and the weather queue.
    touchAction->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(m_life), [this](qk::Control&) { openURLContainingAPPWithTouch(); });
    view->addSubview(touchAction);

    dayLabel = makeLabel(*view, "dayLabel", { 0, 6, 74, 50 }, Font::boldSystemFont(40), kText);
    dayLabel->setTextAlignment(qk::TextAlignment::Center);
    monthLable = makeLabel(*view, "monthLable", { 0, 60, 74, 18 }, Font::systemFont(12), kQuietText);
    monthLable->setTextAlignment(qk::TextAlignment::Center);
    LineLabel = makeLabel(*view, "LineLabel", { 79, 12, 0.5, 76 }, Font::systemFont(12), kText);
    LineLabel->setBackgroundColor(Color::rgb255(120, 122, 130));
    // The top row is packed: this label ends at 87 + 80 = 167, where timeLabel begins, so widening
    // one means moving the other.
    nongLiLabel = makeLabel(*view, "nongLiLabel", { 87, 8, 80, 22 }, Font::systemFont(15), kText);
    timeLabel = makeLabel(*view, "timeLabel", { 167, 8, 34, 22 }, Font::systemFont(15), kText);
    weekLabel = makeLabel(*view, "weekLabel", { 87, 38, 34, 22 }, Font::systemFont(15), kText);
    weatherLabel = makeLabel(*view, "weatherLabel", { 125, 38, 145, 22 }, Font::systemFont(14), kQuietText);
    contentLabel = makeLabel(*view, "contentLabel", { 87, 70, 210, 27 }, Font::systemFont(14), kQuietText);

    AddButton = std::make_shared<qk::Button>(Rect { 272, 4, 30, 30 });
    AddButton->setName("AddButton");
    AddButton->setTitle("+");
    AddButton->setTitleFont(Font::systemFont(22));
    AddButton->setTitleColor(kText);
    AddButton->setBorderWidth(1);
    AddButton->setBorderColor(kQuietText);
    // Half of the 30 point side, which makes the button a circle.
    AddButton->setCornerRadius(15);
    AddButton->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(m_life), [this](qk::Control&) { openURLContainingAPP(); });
    view->addSubview(AddButton);
    setView(std::move(view));
}

void TodayViewController::viewDidLoad()
{
    setPreferredContentSize({ view()->frame().width(), 100 });
    std::string type = qk::UserDefaults::suite(WidgetHandOver::kAppGroup).stringForKey("JTTYPE");
    setJTType(type.empty() ? "0" : type);
    // Has to come before loadWeather, which may compare a cached line with the label's width at
    // once.
    layoutForScreenWidth(qk::Screen::main().bounds().width());

    // One moment serves all the date texts and the content line, so a load around midnight can't
    // mix two days.
    qk::Date now = qk::now();
    int year = QKGlobal::getYear(now), month = QKGlobal::getMonth(now), day = QKGlobal::getDay(now);
    dayLabel->setText(std::to_string(day));
    monthLable->setText(std::to_string(year) + "年" + std::to_string(month) + "月");
    weekLabel->setText(QKGlobal::FormatZhouText(QKGlobal::getWeekday(year, month, day)));
    timeLabel->setText(AppExtensionPublic::getShiChen(now));
    // A non-zero hour in the lunar date marks a leap month here. Dropping five characters turns
    // 2020年四月初一 into 四月初一. Without a lunar date the label stays empty.
    if (auto lunar = QKGlobal::GetNLDate(year, month, day)) {
        // A day of a leap month is named with its leap month: the plain name would be a month off.
        std::string text = lunar->hour ? AppExtensionPublic::FormatNLDateTexttt(lunar->year, lunar->month, lunar->day)
                                       : AppExtensionPublic::FormatNLDateTextt(lunar->year, lunar->month, lunar->day);
        // From the sixth character on: the year and its caption are left out.
        nongLiLabel->setText(qk::utf8::substring(text, 5));
    }
    loadWeather(day);
    contentLabel->setAttributedText(loadDataForJieRiAndRurEdurAndShengRi(now));
}

// Most changes are relative to the current frames, so a second call would shift the views again;
// it runs once, after loadView. Widths other than 320 and 414 change nothing but the separator
// line.
void TodayViewController::layoutForScreenWidth(double width)
{
    Rect line = LineLabel->frame();
    // A third of a point is one pixel on a screen of scale 3, half a point one pixel at scale 2.
    LineLabel->setFrame({ line.x(), line.y(), width == 414 ? 1.0 / 3 : 0.5, line.height() });
    auto widen = [](qk::View& view, double by) {
        Rect frame = view.frame();
        view.setFrame({ frame.x(), frame.y(), frame.width() + by, frame.height() });
    };
    auto move = [](qk::View& view, double by) {
        Rect frame = view.frame();
        view.setFrame({ frame.x() + by, frame.y(), frame.width(), frame.height() });
    };
    double viewWidth = view()->frame().width();
    if (width == 320) {
        move(*AddButton, -35);
        setPreferredContentSize({ viewWidth - 50, 100 });
        widen(*weatherLabel, -50);
        widen(*contentLabel, -50);
        // Adding the difference sets the width to exactly 234, which ends before the add button,
        // now at 272 - 35 = 237. On the wide screen the figures are 308 and 317.
        widen(*touchAction, 234 - touchAction->frame().width());
    } else if (width == 414) {
        move(*AddButton, 45);
        setPreferredContentSize({ viewWidth + 39, 100 });
        widen(*weatherLabel, 39);
        contentLabel->setFrame({ 87, 70, 260, 27 });
        widen(*touchAction, 308 - touchAction->frame().width());
    }
}

void TodayViewController::loadWeather(int dayOfMonth)
{
    std::string city = qk::UserDefaults::suite(WidgetHandOver::kAppGroup).stringForKey("WeatherCity");
    // Without a chosen city the cache is not consulted: the default city is requested on each
    // load.
    if (city.empty()) {
        updateWeather(kDefaultWeatherCity);
        return;
    }
    std::string cachedCity = AppExtensionPublic::getExtensionPlist("OldCity").string();
    std::string cachedDay = AppExtensionPublic::getExtensionPlist("WeatherDate").string();
    // The stored line is used only for the same city on the same day number. A line stored on the
    // 23rd is shown without a request for the rest of that day; on the 24th a new one is fetched.
    if (cachedCity.empty() || cachedCity != city || cachedDay.empty() || cachedDay != std::to_string(dayOfMonth)) {
        updateWeather(city);
        return;
    }
    showWeatherLine(AppExtensionPublic::getExtensionPlist("WeatherData").string());
}

// Gives no line when the text is not JSON or lacks the first city or its first forecast; single
// missing fields just become empty. City 北京, low 12, high 25 and text 晴 give "北京  12℃/25℃  晴".
std::optional<std::string> TodayViewController::weatherLineOf(const std::string& text)
{
    auto json = qk::parseJson(text, "weather file");
    if (!json || !json->is_object())
        return std::nullopt;
    auto cities = json->find("weather");
    // The order matters: type and emptiness are checked before element 0 is touched. The forecast
    // below is guarded in the same way.
    if (cities == json->end() || !cities->is_array() || cities->empty() || !(*cities)[0].is_object())
        return std::nullopt;
    const qk::Json& city = (*cities)[0];
    auto future = city.find("future");
    if (future == city.end() || !future->is_array() || future->empty() || !(*future)[0].is_object())
        return std::nullopt;
    const qk::Json& today = (*future)[0];
    auto field = [](const qk::Json& object, const char* key) {
        auto found = object.find(key);
        return found == object.end() ? std::string() : weatherText(*found);
    };
    std::string conditions, current;
    // The current reading is optional; without it both strings stay empty and the forecast alone
    // makes the line.
    if (auto now = city.find("now"); now != city.end() && now->is_object()) {
        conditions = field(*now, "text");
        current = field(*now, "temperature");
    }
    std::string low = field(today, "low"), high = field(today, "high");
    // A lone degree reads as the temperature now, so it is the one the weather page shows as now;
    // only a forecast without a current reading shows the half of the day's range it has.
    std::string lone = !current.empty() ? current : low.empty() ? high : low;
    // With both ends known the range is shown and the current reading is left out. With only high
    // 25 and a current 18 the text is "18℃"; without the 18 it is "25℃".
    std::string temperatures = low.empty() || high.empty() ? lone + "℃" : low + "℃/" + high + "℃";
    return field(city, "city_name") + "  " + temperatures + "  " + conditions;
}

void TodayViewController::updateWeather(const std::string& weatherId)
{
    std::string url = qk::ServiceURLs::url(qk::Service::Content, "/weather/" + weatherId + ".txt");
    // Taken when the request is made, so an answer that arrives after midnight is stored under the
    // day it was asked for.
    int dayOfMonth = QKGlobal::getDay(qk::now());
    // Created at the first request and then reused for later ones.
    if (!m_weatherQueue) {
        m_weatherQueue = qk::RequestQueue::create();
        m_weatherQueue->setOwner(qk::Owner(m_life));
        m_weatherQueue->go();
    }
    // The id is captured by value: the reference may point to loadWeather's local string, which is
    // gone when the answer arrives.
    m_weatherQueue->addRequest(qk::HTTPRequest::get(url), [this, weatherId, dayOfMonth](const qk::HTTPResult& result) {
        auto text = qk::HTTPClient::textOf(result);
        auto line = text ? weatherLineOf(*text) : std::nullopt;
        // A failed request and an unusable answer end alike: the last stored line is shown, and
        // the cached city and date are left alone, so they don't vouch for data that never came.
        if (!line) {
            showWeatherLine(AppExtensionPublic::getExtensionPlist("WeatherData").string());
            return;
        }
        showWeatherLine(*line);
        qk::Plist cache = AppExtensionPublic::getExtensionPlist();
        if (cache.type() != qk::Plist::Type::Dictionary)
            return;
        // City, date and line are stored together, since loadWeather accepts the line only when
        // the other two match.
        cache.set("OldCity", qk::Plist(weatherId));
        cache.set("WeatherDate", qk::Plist(std::to_string(dayOfMonth)));
        cache.set("WeatherData", qk::Plist(weatherLabel->text()));
        AppExtensionPublic::writeDataToExtension(cache);
    });
}

// A line that fits stays beside the weekday. A longer one takes the weekday's place with the
// content label's width, and the weekday goes up to the row of the double hour.
void TodayViewController::showWeatherLine(const std::string& line)
{
    weatherLabel->setText(line);
    weatherLabel->setHidden(false);
    double wide = qk::TextLayout::measure(line, weatherLabel->font()).width;
    if (wide <= weatherLabel->frame().width())
        return;
    // Copied before either label moves, because both new frames are derived from it.
    Rect week = weekLabel->frame();
    weatherLabel->setFrame({ week.x(), week.y(), contentLabel->frame().width(), weatherLabel->frame().height() });
    // timeLabel ends at 167 + 34 = 201, so 202 puts the weekday just after it.
    weekLabel->setFrame({ 202, timeLabel->frame().y(), week.width(), week.height() });
}

// Looks at today, then tomorrow, then the day after, and stops at the first day that has anything;
// if all three are empty it shows the saying stored for today's date.
qk::AttributedString TodayViewController::loadDataForJieRiAndRurEdurAndShengRi(qk::Date date) const
{
    // Returns a copy: getArray hands back a reference to the local list, which ends with this
    // lambda.
    auto itemsOf = [this](qk::Date day) {
        Items items = getDataArrayWithDate(day);
        return getArray(items, QKGlobal::getYear(day), QKGlobal::getMonth(day), QKGlobal::getDay(day));
    };
    // The captions and the sayings come from lists of their own in the traditional script, whose
    // reviewed words the converter would change again (鄰里 to 鄰裏).
    const bool traditional = std::atoi(m_JTType.c_str()) != 0;
    auto inScript = [traditional](std::string text) {
        return traditional ? qk::shownAsIs(std::move(text)) : qk::Text(std::move(text));
    };
    std::string prefix;
    Items items = itemsOf(date);
    // Emptiness is judged after filtering, so a day whose only memos are not due counts as empty.
    if (items.empty()) {
        prefix = "明天：";
        items = itemsOf(date.dateByAddingTimeInterval(86400));
    }
    // The prefix is replaced, not extended: the line starts with 后天 alone.
    if (items.empty()) {
        prefix = "后天：";
        items = itemsOf(date.dateByAddingTimeInterval(172800));
    }
    if (items.empty()) {
        // A table name can't be bound as a parameter, so it is joined into the statement from
        // these two fixed names; the date is bound.
        const char* table = traditional ? "DailyWordsT" : "DailyWords";
        std::string time
            = QKGlobal::FormatMonthOrDay(QKGlobal::getMonth(date)) + QKGlobal::FormatMonthOrDay(QKGlobal::getDay(date));
        auto rows = AppExtensionPublic::SelectExtensionDataBySql(
            std::string("Select * from ") + table + " where time = ?1;", 3, { time });
        return qk::AttributedString(inScript(rows.empty() ? std::string() : rows[0][2]));
    }

    qk::Text text = prefix;
    // Counts characters, not bytes, including the blank after each caption, to match the attribute
    // range below.
    std::size_t festivalLength = 0;
    for (const auto& item : items) {
        // The field count tells the kinds apart: one field is a caption key from GetJrRi, a long
        // row is a memo. Other lengths are skipped.
        if (item.size() == 1) {
            std::string caption = AppExtensionPublic::GetCaptionByKey(item[0]);
            text += inScript(caption) + " ";
            festivalLength += qk::utf8::length(caption) + 1;
        } else if (item.size() >= 31) {
            // The user's words stay as written inside the program's.
            qk::Text title = qk::userText(item[kTitle]);
            qk::Text entry;
            if (item[kMemoType] == "2")
                entry = title + "生日";
            else if (item[kMemoType] == "3")
                entry = title + "纪念日";
            else
                entry = item[kTitle].empty() ? qk::userText(item[kContent]) : title;
            text += entry + "  ";
        }
    }
    qk::AttributedString line(text);
    // One range is enough because captions precede memos in the list. With the prefix 明天： and the
    // caption 端午节 it starts at 3 and is 3 + 1 = 4 long.
    if (festivalLength > 0)
        line.addAttributes(qk::utf8::length(prefix), festivalLength, { .color = Color::white(), .font = {} });
    return line;
}

TodayViewController::Items TodayViewController::getDataArrayWithDate(qk::Date date) const
{
    int year = QKGlobal::getYear(date), month = QKGlobal::getMonth(date), day = QKGlobal::getDay(date);
    Items items;
    // Keys go in before memo rows; the white range in the composed line relies on this order. Each
    // key is wrapped as an item of one field.
    for (auto& key : AppExtensionPublic::GetJrRi(year, month, day, QKGlobal::getMonthWeekday(year, month)))
        items.push_back({ std::move(key) });
    for (auto& row : AppExtensionPublic::getYiJiRurEdur(year, month, day))
        items.push_back(std::move(row));
    return items;
}

// Filters the caller's list in place and returns that same list, not a new one.
TodayViewController::Items& TodayViewController::getArray(Items& items, int year, int month, int day) const
{
    // Only memos whose cycle field is "1" are put to getDateBool; the rest stay as the query chose
    // them. The size checks come first because a caption item has just one field.
    std::erase_if(items, [&](const Item& item) {
        return item.size() > 29 && item.size() > kCycle && item[kCycle] == "1"
            && !QKGlobal::getDateBool(item, year, month, day);
    });
    return items;
}

void TodayViewController::widgetPerformUpdateWithCompletionHandler(
    std::function<void(qk::NCUpdateResult)> completionHandler)
{
    // Reports new data at once and reloads nothing: the texts were set in viewDidLoad, and a
    // weather request may still be under way.
    if (completionHandler)
        completionHandler(qk::NCUpdateResult::NewData);
}

qk::EdgeInsets TodayViewController::widgetMarginInsetsForProposedMarginInsets(qk::EdgeInsets)
{
    // The proposed margins are ignored in favour of fixed ones.
    return { 0, 43, 20, 0 };
}

void TodayViewController::openURLContainingAPP()
{
    openURL(kNewMemoURL);
}

void TodayViewController::openURLContainingAPPWithTouch()
{
    openURL(kOpenURL);
}

void TodayViewController::openURL(const std::string& url)
{
    auto* context = extensionContext();
    // Without a context nothing is opened, and the log shows the same result 0 as a refused URL.
    if (!context) {
        qk::NSLog("open url result:0");
        return;
    }
    // The callback captures nothing from the controller, so it may run after the controller is
    // gone.
    context->openURL(url, [](bool success) { qk::NSLog(std::string("open url result:") + (success ? "1" : "0")); });
}
