#include "weather/QKWeatherViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/AQIViewControllerArguments.h"
#include "pages/arguments/TestDataBaseArguments.h"
#include "pages/arguments/YuJingViewControllerArguments.h"
#include "platform/device/AudioSession.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "weather/MessageWindow.h"
#include "weather/PcmPlayer.h"
#include "weather/QKWeatherDateView.h"
#include "weather/SpokenForecast.h"
#include "weather/WeatherCache.h"
#include "weather/WeatherForecast.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherRefresh.h"
#include "weather/WeatherViewController.h"
#include "weather/WeatherViews.h"

#include <variant>

using qk::Rect;

namespace {

constexpr double kBlinkSeconds = 0.3;
constexpr int kOverlayTag = 11;
constexpr int kFirstWarningTag = 21;
constexpr int kSecondWarningTag = 22;
constexpr const char* kNoNetwork = "! 无网络";
constexpr const char* kUnreadable = "! 天气数据读取失败";

std::string nowText(const char* format)
{
    return qk::DateFormatter(format).stringFromDate(qk::Date(qk::now()));
}

} // namespace

// Construction.

QKWeatherViewController::QKWeatherViewController() = default;

QKWeatherViewController::~QKWeatherViewController()
{
    if (m_synthesizer)
        m_synthesizer->setCallbacks({});
}

std::string QKWeatherViewController::synthesizedSpeechPath()
{
    return qk::files::join(qk::Sandbox::caches(), "synthesizeToUri.pcm");
}

// Building the views.

void QKWeatherViewController::loadView()
{
    auto root = std::make_shared<qk::View>(qk::Screen::main().bounds());
    root->setName("QKWeatherViewController");
    root->setBackgroundColor(qk::Color::black());
    setView(root);
}

void QKWeatherViewController::buildViews()
{
    const Rect screen = qk::Screen::main().bounds();
    const double w = screen.width();
    const double h = screen.height();
    const double right = w - 320; // the right-hand controls keep their distance from the edge
    auto& root = *view();

    imagediwen = WeatherViews::image("imagediwen", screen);
    tianQiBeiJingImageView = WeatherViews::image("tianQiBeiJingImageView", screen);
    imageheise = WeatherViews::image("imageheise", screen);
    root.addSubview(imagediwen);
    root.addSubview(tianQiBeiJingImageView);
    root.addSubview(imageheise);

    backScrollView = std::make_shared<qk::ScrollView>(Rect { 0, 60, w, h - 60 });
    backScrollView->setName("backScrollView");
    backScrollView->setDelegate(this);
    root.addSubview(backScrollView);

    transformView = std::make_shared<qk::View>(Rect { 0, -68, w, 480 });
    transformView->setName("transformView");
    backScrollView->addSubview(transformView);
    auto& block = *transformView;

    city = WeatherViews::label("city", { 80, 76, 170, 28 }, 20, qk::TextAlignment::Left);
    wendu = WeatherViews::label("wendu", { 80, 104, 110, 70 }, 56, qk::TextAlignment::Left);
    qing = WeatherViews::label("qing", { 190, 112, 80, 24 }, 18, qk::TextAlignment::Left);
    wendu2 = WeatherViews::label("wendu2", { 190, 140, 120, 22 }, 15, qk::TextAlignment::Left);
    nanfeng = WeatherViews::label("nanfeng", { 80, 180, 60, 20 }, 14, qk::TextAlignment::Left);
    jiji = WeatherViews::label("jiji", { 140, 180, 60, 20 }, 14, qk::TextAlignment::Left);
    fengxiangdengjiLabel
        = WeatherViews::label("fengxiangdengjiLabel", { 80, 180, 120, 20 }, 14, qk::TextAlignment::Left);
    labelshidu = WeatherViews::label("labelshidu", { 200, 180, 36, 20 }, 14, qk::TextAlignment::Left);
    shidu = WeatherViews::label("shidu", { 236, 180, 70, 20 }, 14, qk::TextAlignment::Left);
    date = WeatherViews::label("date", { 80, 204, 110, 18 }, 12, qk::TextAlignment::Left);
    time = WeatherViews::label("time", { 200, 204, 60, 18 }, 12, qk::TextAlignment::Left);
    for (const auto& label :
        { city, wendu, qing, wendu2, nanfeng, jiji, fengxiangdengjiLabel, labelshidu, shidu, date, time })
        block.addSubview(label);

    // The air quality, at the left of the block.
    imageKongQiZhiLiang = WeatherViews::image("imageKongQiZhiLiang", { 13, 82, 59, 66 });
    labelKongQiZhiLiang
        = WeatherViews::label("labelKongQiZhiLiang", { 14, 128, 56, 18 }, 13, qk::TextAlignment::Center);
    labelKongQiZhiLiang->setShadowColor(qk::Color::darkGray());
    labelKongQiZhiLiang->setShadowOffset({ 1, 1 });
    kongqiname = WeatherViews::label("kongqiname", { 8, 170, 70, 16 }, 11, qk::TextAlignment::Center);
    kongqiname->setText("PM2.5");
    kongqiLabel = WeatherViews::label("kongqiLabel", { 8, 186, 70, 16 }, 12, qk::TextAlignment::Center);
    pmButton = WeatherViews::button("pmButton", { 8, 96, 70, 110 });
    for (const auto& item : std::initializer_list<std::shared_ptr<qk::View>> {
             imageKongQiZhiLiang, labelKongQiZhiLiang, kongqiname, kongqiLabel, pmButton })
        block.addSubview(item);

    // Two warning rows: colour picture, type picture, label, and a button over them.
    auto warningRow = [&](double x, const char* colour, const char* type, const char* label, const char* button,
                          int tag) {
        auto colourView = WeatherViews::image(colour, { x + 4, 230, 22, 22 });
        auto typeView = WeatherViews::image(type, { x + 28, 230, 22, 22 });
        auto text = WeatherViews::label(label, { x + 54, 230, 92, 22 }, 13, qk::TextAlignment::Left);
        auto press = WeatherViews::button(button, { x, 226, 150, 30 });
        press->setTag(tag);
        for (const auto& item : std::initializer_list<std::shared_ptr<qk::View>> { colourView, typeView, text, press })
            block.addSubview(item);
        return std::make_tuple(colourView, typeView, text, press);
    };
    std::tie(yujingImageView, imageViewYuJingFenLei, labelYuJingShuoMing, yujingButton) = warningRow(
        10, "yujingImageView", "imageViewYuJingFenLei", "labelYuJingShuoMing", "yujingButton", kFirstWarningTag);
    std::tie(imageViewYuJing1, imageViewYuJingFenLei1, labelYuJingShuoMing1, yujingButton1) = warningRow(
        160, "imageViewYuJing1", "imageViewYuJingFenLei1", "labelYuJingShuoMing1", "yujingButton1", kSecondWarningTag);

    btnshuaxin = WeatherViews::button("btnshuaxin", { 262 + right, 198, 30, 30 });
    btnshuaxin->setImage(qk::Image::named("shuaxin"));
    activityView = std::make_shared<qk::ActivityIndicatorView>();
    activityView->setName("activityView");
    activityView->setFrame({ 267 + right, 203, 20, 20 });
    activityView->setHidesWhenStopped(true);
    addPlayImage = WeatherViews::image("addPlayImage", { 278 + right, 112, 32, 32 }, "播音1");
    addPlayBtn = WeatherViews::button("addPlayBtn", { 274 + right, 108, 40, 40 });
    addCityImageView = WeatherViews::image("addCityImageView", { 270 + right, 74, 36, 32 }, "chengshi");
    addCityBtn = WeatherViews::button("addCityBtn", { 264 + right, 70, 48, 40 });
    for (const auto& item : std::initializer_list<std::shared_ptr<qk::View>> {
             btnshuaxin, activityView, addPlayImage, addPlayBtn, addCityImageView, addCityBtn })
        block.addSubview(item);

    hengXianLable1 = WeatherViews::label("hengXianLable1", { 10, 262, w - 20, 1 }, 1, qk::TextAlignment::Left);
    hengXianLable1->setBackgroundColor(qk::Color::white().withAlpha(0.5));
    block.addSubview(hengXianLable1);
    textViewchuanyi = std::make_shared<qk::TextView>(Rect { 10, 266, w - 20, 80 });
    textViewchuanyi->setName("textViewchuanyi");
    textViewchuanyi->setEditable(false);
    textViewchuanyi->setBackgroundColor(qk::Color::clear());
    textViewchuanyi->setTextColor(qk::Color::white());
    block.addSubview(textViewchuanyi);

    auto owner = qk::Owner(weak_from_this());
    btnshuaxin->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { shuaxin(); });
    addPlayBtn->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { onStart(); });
    addCityBtn->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { Openchengshi(); });
    pmButton->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { turnToPM(); });
    for (const auto& button : { yujingButton, yujingButton1 }) {
        button->addTarget(
            qk::ControlEvent::TouchUpInside, owner, [this](qk::Control& pressed) { pressYuJing(pressed.tag()); });
    }

    // The gestures are made once: a reload for another city must not add more.
    addSwipeBack(*backScrollView, qk::Owner(weak_from_this()), [this] { PressBack(); });
    auto left = std::make_shared<qk::SwipeGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) { Openchengshi(); });
    left->setDirection(qk::SwipeGestureRecognizer::Left);
    backScrollView->addGestureRecognizer(left);
    // A drag to the right carries the page away; an upward or downward one stays the scroll's
    // and a leftward one opens the city manager.
    auto pan = std::make_shared<qk::PanGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer& r) { panHandle(r); });
    pan->setDirections(qk::PanGestureRecognizer::Right);
    root.addGestureRecognizer(pan);
}

// The load.

void QKWeatherViewController::viewDidLoad()
{
    buildViews();
    m_pcmPlayer = std::make_shared<PcmPlayer>();
    m_pcmPlayer->setPlayedToTheEnd([weak = std::weak_ptr<qk::ViewController>(weak_from_this())] {
        if (auto page = std::dynamic_pointer_cast<QKWeatherViewController>(weak.lock()))
            page->onSpeechPlayed();
    });
    reload();
}

void QKWeatherViewController::reload()
{
    // The data: the speech, the stored background, the city and where its weather comes from.
    setUpSpeech();
    m_requestURL.clear();
    storeBackground(WeatherLooks::Background::Sunny);
    if (m_qiehuanchengshi == "1")
        setBackImage();
    resolveCity();
    auto& defaults = qk::UserDefaults::standard();
    if (defaults.stringForKey("zhishuFlag").empty()) {
        WeatherCache::update(
            [&](qk::Plist& huancun) { WeatherCache::set(huancun, WeatherCache::IndexCity, city->text()); });
        defaults.setObject("zhishuFlag", qk::Plist("zhishuFlag"));
    }
    // The views, from the cache; then the fetches.
    nanfeng->setHidden(true);
    jiji->setHidden(true);
    setAirQualityHidden(true);
    setWarningRowHidden(0, true);
    setWarningRowHidden(1, true);
    imageheise->setHidden(true);
    removeSubviewsFrombackScorllView();
    buildLowerPart();
    drawFromCache();
    setViewFrame();
    tianQiBeiJingImageView->setFrame(imagediwen->frame());
    tianQiBeiJingImageView->setAlpha(0);
    fetchAtLoad();
    getWeatherDate();
}

void QKWeatherViewController::removeSubviewsFrombackScorllView()
{
    // The old overlay and sub-view go; the new ones replace them.
    if (m_blurOverlay)
        m_blurOverlay->removeFromSuperview();
    if (m_weatherviewcontroller)
        m_weatherviewcontroller->view()->removeFromSuperview();
    m_blurOverlay.reset();
    m_weatherviewcontroller.reset();
}

void QKWeatherViewController::buildLowerPart()
{
    const double w = qk::Screen::main().bounds().width();
    auto style = QKGlobal::deviceString() == "iPhone 4" || QKGlobal::isDeviceVersion() < 7 ? qk::BlurView::Style::Dark
                                                                                           : qk::BlurView::Style::Light;
    m_weatherviewcontroller = std::make_shared<WeatherViewController>();
    m_weatherviewcontroller->setQkweatherviewcontroller(weak_from_this());
    auto subview = m_weatherviewcontroller->view();
    const Rect forecast { 0, forecastTop(), w, subview->frame().height() };
    // The blur lies behind the forecast and no further: above it the upper block stands on the
    // background, and a blur there or below the life indexes is an empty pale band.
    m_blurOverlay = std::make_shared<qk::BlurView>(forecast, style);
    m_blurOverlay->setName("blurOverlay");
    m_blurOverlay->setTag(kOverlayTag);
    backScrollView->addSubview(m_blurOverlay);
    backScrollView->sendSubviewToBack(m_blurOverlay.get());
    if (QKGlobal::isDeviceVersion() > 7) {
        auto line = hengXianLable1->frame();
        hengXianLable1->setFrame({ line.x(), line.y(), line.width(), 0.5 });
    }
    subview->setFrame(forecast);
    backScrollView->addSubview(subview);
    // The page scrolls as far as the forecast's end.
    backScrollView->setContentSize({ view()->frame().width(), forecast.maxY() });
}

double QKWeatherViewController::forecastTop()
{
    // Just below the first screen.
    const double h = qk::Screen::main().bounds().height();
    return h < 500 ? 430 : h - 50;
}

void QKWeatherViewController::setViewFrame()
{
    const Rect screen = qk::Screen::main().bounds();
    view()->setFrame(screen);
    for (const auto& picture : { imagediwen, imageheise })
        picture->setFrame(screen);
    backScrollView->setFrame({ 0, 60, screen.width(), screen.height() - 60 });
    transformView->setFrame({ 0, -68, screen.width(), 480 });
}

void QKWeatherViewController::resolveCity()
{
    m_cityIdentifier = WeatherCity::usedWeatherId(WeatherCity::storedWeatherId());
    m_cityRow = WeatherCity::row(m_cityIdentifier);
    if (!m_cityRow)
        qk::NSLog("no weather city " + m_cityIdentifier);
    city->setText(m_cityRow ? m_cityRow->name : std::string());
    m_usualCityFlag = m_cityRow && m_cityRow->fromContentServer() ? 1 : 0;
    m_requestURL = WeatherCity::requestURL(m_cityRow, m_cityIdentifier);
    if (m_usualCityFlag == 1)
        m_usualCityUrl = m_requestURL;
}

void QKWeatherViewController::drawFromCache()
{
    using namespace WeatherCache;
    const std::string cached = text(City);
    if (!city->text().empty() && cached.starts_with(city->text())) {
        labelshidu->setText("湿度");
        wendu2->setText(text(Range));
        nanfeng->setText(text(WindDirection));
        jiji->setText(text(WindScale));
        shidu->setText(text(Humidity));
        wendu->setText(text(Temperature));
        qing->setText(text(Condition));
        fengxiangdengjiLabel->setText(nanfeng->text() + "  " + jiji->text());
        date->setText(text(DateText));
        time->setText(text(TimeText));
        if (auto background = WeatherLooks::backgroundOfCachedPage(qing->text()))
            showBackground(*background);
        m_todayHigh = curveValue(1);
        m_todayLow = curveValue(11);
        setChuanYiContent();
        labelshidu->setHidden(false);
        btnshuaxin->setHidden(false);
        return;
    }
    btnshuaxin->setHidden(false);
    for (const auto& label : { wendu2, fengxiangdengjiLabel, nanfeng, jiji, shidu, wendu, qing, time })
        label->setText("");
    textViewchuanyi->setText("");
}

void QKWeatherViewController::fetchAtLoad()
{
    const qk::Date now(qk::now());
    if (m_qiehuanchengshi == "1") {
        sendRequest();
        WeatherRefresh::stamp(now);
        m_qiehuanchengshi = "2";
    } else if (WeatherRefresh::isDue(now)) {
        sendRequest();
        WeatherRefresh::stamp(now);
    }
}

// The weather's data side.

void QKWeatherViewController::sendRequest()
{
    activityView->startAnimating();
    if (!m_queue)
        m_queue = qk::RequestQueue::create();
    m_queue->reset();
    m_queue->setOwner(qk::Owner(weak_from_this()));
    m_queue->setQueueFinished([this] { downloadAllDataFinished(); });
    m_queue->setRequestFinished([this](const qk::HTTPResult& result) { downloadWeatherDataFinishedd(result); });
    m_queue->setRequestFailed([this](const qk::HTTPResult& result) { downloadWeatherDataFailed(&result); });
    auto request = qk::HTTPRequest::get(m_requestURL);
    request.timeout = qk::Seconds(20.0);
    m_queue->addRequest(std::move(request));
    m_queue->go();
}

void QKWeatherViewController::shuaxin()
{
    for (const auto& label : { wendu, qing, wendu2, fengxiangdengjiLabel, shidu, labelshidu, time })
        label->setHidden(true);
    resolveCity();
    sendRequest();
    qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(kBlinkSeconds), [this] { setViewHidden(); });
}

void QKWeatherViewController::setViewHidden()
{
    for (const auto& label : { wendu, qing, wendu2, fengxiangdengjiLabel, shidu, labelshidu, time })
        label->setHidden(false);
}

void QKWeatherViewController::downloadWeatherDataFinishedd(const qk::HTTPResult& result)
{
    activityView->stopAnimating();
    auto reading = WeatherForecast::read(result.response.body);
    if (std::holds_alternative<WeatherForecast::Problem>(reading)) {
        // Nothing of a broken answer is shown or stored; the notice says it could not be read.
        if (std::get<WeatherForecast::Problem>(reading) == WeatherForecast::Problem::Malformed)
            qk::NSLog("出现异常");
        downloadWeatherDataFailed(nullptr);
        return;
    }
    const auto& forecast = std::get<WeatherForecast>(reading);
    const auto& now = forecast.now();
    qing->setText(now.text);
    wendu->setText(now.temperature);
    nanfeng->setText(now.windDirectionText());
    jiji->setText(now.windScaleText());
    fengxiangdengjiLabel->setText(nanfeng->text() + "  " + jiji->text());
    labelshidu->setText("湿度");
    shidu->setText(now.humidityText());
    time->setText(nowText("HH:mm"));
    auto background = WeatherLooks::backgroundAfterAnswer(now.text);
    showBackground(background);
    storeBackground(background);
    setWenDuForFuture(forecast);
    WeatherRefresh::fetchAnswered();
    WeatherCache::update([&](qk::Plist& huancun) {
        WeatherCache::storeAnswer(huancun, forecast, city->text(), time->text(), airQualityShown());
    });
    if (const auto& panel = m_weatherviewcontroller) {
        panel->reload();
        auto frame = panel->view()->frame();
        panel->view()->setFrame({ 0, forecastTop(), qk::Screen::main().bounds().width(), frame.height() });
        if (auto* dates = panel->qkweatherdateview())
            dates->setNeedsDisplay();
        if (const auto& indexes = panel->zhiShuView())
            indexes->setHidden(true);
        if (forecast.indexes() != WeatherForecast::Indexes::Broken) {
            panel->updateWeaterInfo();
            if (const auto& indexes = panel->zhiShuView())
                indexes->setHidden(false);
        }
    }
    if (!QKGlobal::SaveGlobalDictQKSettingsSoon())
        qk::NSLog("QKSettings.plist not written");
    labelshidu->setHidden(false);
    btnshuaxin->setHidden(false);
}

const char* QKWeatherViewController::failureNotice(const qk::HTTPResult* result)
{
    // Only a request that never got an answer is a missing network; an answer that is an error
    // status, empty or unreadable is data that could not be read.
    if (!result)
        return kUnreadable;
    switch (result->error) {
    case qk::HTTPError::ConnectionFailed:
    case qk::HTTPError::TimedOut:
    case qk::HTTPError::Transfer:
        return kNoNetwork;
    default:
        return kUnreadable;
    }
}

void QKWeatherViewController::downloadWeatherDataFailed(const qk::HTTPResult* result)
{
    if (result)
        qk::NSLog("weather request failed: " + result->message);
    // Nothing more will arrive for this request.
    activityView->stopAnimating();
    m_window = MessageWindow::initWithFrame({ 0, 0, PageLayout::current().width(), 40 });
    m_window->makeVisible();
    qk::Plist info = qk::Plist::dictionary();
    info.set("message", qk::Plist(failureNotice(result)));
    qk::NotificationCenter::defaultCenter().post(MessageWindow::notificationName, nullptr, info);
    m_qiehuanchengshi = "1";
    WeatherRefresh::fetchFailed();
    qk::performAfterDelay(qk::Owner(m_window), qk::Seconds(MessageWindow::showSeconds),
        [window = std::weak_ptr<MessageWindow>(m_window)] {
            if (auto shown = window.lock())
                shown->hidden();
        });
}

void QKWeatherViewController::setWenDuForFuture(const WeatherForecast& forecast)
{
    m_todayHigh = forecast.today().high;
    m_todayLow = forecast.today().low;
    // Broken figures give no advice, and an earlier answer's would not fit this one.
    if (forecast.today().broken)
        textViewchuanyi->setText("");
    else
        setChuanYiContent();
    wendu2->setText(forecast.rangeText());
    WeatherCache::storeCurve(forecast);
}

void QKWeatherViewController::chengshi()
{
    qk::Plist curve = QKGlobal::GetQKSettingsValue("QKSettings_QXT");
    if (curve.size() < 24)
        return;
    curve.replaceAt(0, qk::Plist(std::to_string(WeatherCache::curveValue(0))));
    QKGlobal::SetQKSettingsValue("QKSettings_QXT", curve);
    QKGlobal::SaveGlobalDictQKSettings();
}

void QKWeatherViewController::setChuanYiContent()
{
    if (auto advice = WeatherLooks::dressingAdvice(m_todayHigh + m_todayLow))
        textViewchuanyi->setText(*advice);
}

void QKWeatherViewController::setBackImage()
{
    storeBackground(WeatherLooks::backgroundOnAppearing(qing->text()));
    imageheise->setHidden(true);
}

void QKWeatherViewController::viewDidAppear(qk::Animated)
{
    auto background = WeatherLooks::backgroundOnAppearing(qing->text());
    showBackground(background);
    storeBackground(background);
}

void QKWeatherViewController::showBackground(WeatherLooks::Background background)
{
    ++m_backgroundAsk;
    m_background = background;
    m_twinAsked = false;
    auto decoded = WeatherLooks::decodedBackground(background);
    if (decoded && decoded->second) {
        m_twinAsked = true;
        setBackgroundPictures(*decoded);
        return;
    }
    // The first picture decoded ahead shows at once. Its twin fades in only as the page scrolls:
    // it is decoded when the page first scrolls (showTwinBackground), not at every visit.
    if (decoded) {
        showFirstBackground(decoded->first);
        return;
    }
    // A condition whose background was never decoded (an answer whose weather is not the kept
    // one's) would hold the main loop for the decode: its first picture is decoded on the pool,
    // and its twin, as above, when the page first scrolls.
    decodeFirstBackground();
}

void QKWeatherViewController::showFirstBackground(const qk::Image& first)
{
    imagediwen->setImage(first);
    tianQiBeiJingImageView->setImage({});
    imageheise->setHidden(true);
}

void QKWeatherViewController::decodeFirstBackground()
{
    std::uint64_t ask = m_backgroundAsk;
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()),
        [background = m_background] { return WeatherLooks::decodeFirstBackground(background); },
        [this, ask](const qk::Image& first) {
            // A scroll meanwhile asked for both pictures: that decode shows them.
            if (ask == m_backgroundAsk && !m_twinAsked)
                showFirstBackground(first);
        });
}

void QKWeatherViewController::showTwinBackground()
{
    if (!m_twinAsked)
        decodeBackground();
}

void QKWeatherViewController::decodeBackground()
{
    m_twinAsked = true;
    std::uint64_t ask = m_backgroundAsk;
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()), [background = m_background] { return WeatherLooks::decodeBackground(background); },
        [this, ask](const WeatherLooks::BackgroundPictures& pictures) {
            if (ask == m_backgroundAsk)
                setBackgroundPictures(pictures);
        });
}

void QKWeatherViewController::setBackgroundPictures(const WeatherLooks::BackgroundPictures& pictures)
{
    imagediwen->setImage(pictures.first);
    tianQiBeiJingImageView->setImage(pictures.second);
    imageheise->setHidden(true);
}

void QKWeatherViewController::storeBackground(WeatherLooks::Background background)
{
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject("beijingFlag", qk::Plist(WeatherLooks::backgroundFlag(background)));
    defaults.synchronize();
}

void QKWeatherViewController::scrollViewDidScroll(qk::ScrollView& scrollView)
{
    auto [first, second] = WeatherLooks::fadeAlphas(scrollView.contentOffset().y);
    imagediwen->setAlpha(first);
    tianQiBeiJingImageView->setAlpha(second);
    if (second > 0)
        showTwinBackground();
}

// Sub-pages.

void QKWeatherViewController::slideIn(const std::shared_ptr<qk::ViewController>& page)
{
    if (!page)
        return;
    m_openedPage = page;
    Presentations::slideIn(*view(), page->view(), view()->frame().width(), 0, QKGlobal::GetAnimationTime());
}

void QKWeatherViewController::Openchengshi()
{
    // A swipe and a drag of one touch may both ask; one city manager is enough.
    if (auto shown = m_cityManager.lock(); shown && shown->view()->superview() && !shown->view()->isHidden())
        return;
    TestDataBaseArguments arguments;
    arguments.openedByWeatherPage = true;
    arguments.weatherviewcontroller = m_weatherviewcontroller;
    auto manager = PageRegistry::make("TestDataBase", *this, arguments);
    m_cityManager = manager;
    slideIn(manager);
}

void QKWeatherViewController::OpenWeather()
{
    auto page = std::make_shared<WeatherViewController>();
    page->setQkweatherviewcontroller(weak_from_this());
    slideIn(page);
}

void QKWeatherViewController::removeForecastView()
{
    if (m_weatherviewcontroller && m_weatherviewcontroller->isViewLoaded())
        m_weatherviewcontroller->view()->removeFromSuperview();
}

void QKWeatherViewController::scrollBackScrollView()
{
    scrollViewDidScroll(*backScrollView);
}

void QKWeatherViewController::touchesBegan(const qk::Touches& touches)
{
    if (touches.empty())
        return;
    m_gestureStartPoint = touches.front().locationInView(backScrollView.get());
    m_openedByDrag = false;
}

void QKWeatherViewController::touchesMoved(const qk::Touches& touches)
{
    if (touches.empty() || m_openedByDrag)
        return;
    qk::Point here = touches.front().locationInView(transformView.get());
    if (m_gestureStartPoint.x - here.x > 20) {
        m_openedByDrag = true;
        Openchengshi();
    }
}

void QKWeatherViewController::panHandle(qk::GestureRecognizer& recognizer)
{
    using State = qk::GestureRecognizer::State;
    auto* pan = dynamic_cast<qk::PanGestureRecognizer*>(&recognizer);
    const double width = qk::Screen::main().bounds().width();
    switch (recognizer.state()) {
    case State::Began:
        m_panStartX = recognizer.locationInView(view().get()).x;
        m_panViewX = view()->frame().x();
        break;
    case State::Changed:
        if (pan) {
            double x = m_panViewX + pan->translationInView(view().get()).x;
            const qk::Size size = qk::Screen::main().bounds().size;
            view()->setFrame({ x, 0, size.width, size.height });
        }
        break;
    case State::Ended: {
        double x = view()->frame().x();
        double target = x;
        if (x >= width / 4)
            target = width;
        else if (x >= 0)
            target = 0;
        else if (x < -width / 2)
            target = -width;
        std::weak_ptr<qk::ViewController> weak = weak_from_this();
        qk::animate(
            0.3,
            [&] {
                view()->setFrame({ target, 0, width, view()->frame().height() });
            },
            [weak, target](bool) {
                // Only a drag that carried the page off the screen closes it.
                auto page = std::dynamic_pointer_cast<QKWeatherViewController>(weak.lock());
                if (page && target != 0)
                    page->PressBack();
            });
        break;
    }
    default:
        qk::NSLog("pan cancelled");
        break;
    }
}

// Air quality and warnings.

bool QKWeatherViewController::airQualityShown() const
{
    return labelKongQiZhiLiang && !labelKongQiZhiLiang->isHidden();
}

void QKWeatherViewController::setAirQualityHidden(bool hidden)
{
    for (const auto& item : std::initializer_list<std::shared_ptr<qk::View>> {
             kongqiname, kongqiLabel, imageKongQiZhiLiang, labelKongQiZhiLiang, pmButton })
        item->setHidden(hidden);
}

void QKWeatherViewController::setWarningRowHidden(int row, bool hidden)
{
    std::vector<std::shared_ptr<qk::View>> views;
    if (row == 0)
        views = { yujingImageView, imageViewYuJingFenLei, labelYuJingShuoMing, yujingButton };
    else
        views = { imageViewYuJing1, imageViewYuJingFenLei1, labelYuJingShuoMing1, yujingButton1 };
    for (const auto& item : views)
        item->setHidden(hidden);
}

void QKWeatherViewController::getWeatherDate()
{
    if (!m_feedQueue) {
        m_feedQueue = qk::RequestQueue::create();
        m_feedQueue->setOwner(qk::Owner(weak_from_this()));
        m_feedQueue->go();
    }
    // The answers of a load before are of no use any more.
    m_feedQueue->cancelAllOperations();
    if (auto request = AirQualityFile::request()) {
        m_feedQueue->addRequest(std::move(*request),
            [this](const qk::HTTPResult& result) { onGetResponse1(AirQualityFile::readAnswer(result)); });
    } else {
        onGetResponse1(std::nullopt);
    }
    if (auto request = getYuJingData::request()) {
        m_feedQueue->addRequest(std::move(*request),
            [this](const qk::HTTPResult& result) { onGetResponse(getYuJingData::readAnswer(result)); });
    } else {
        onGetResponse(std::nullopt);
    }
}

void QKWeatherViewController::onGetResponse1(const std::optional<std::vector<AirQualityReading>>& readings)
{
    if (!readings || readings->empty()) {
        setAirQualityHidden(true);
        return;
    }
    const AirQualityReading* reading = AirQualityFile::readingOf(*readings, city->text());
    if (!reading)
        return;
    setAirQualityHidden(false);
    auto take = [](std::string& into, const std::optional<std::string>& value) {
        if (value)
            into = *value;
    };
    take(m_Str_aqi, reading->aqi);
    take(m_Str_no2, reading->no2);
    take(m_Str_pm25, reading->pm25);
    take(m_Str_pm10, reading->pm10);
    take(m_Str_so2, reading->so2);
    take(m_Str_o3, reading->o3);
    take(m_Str_co, reading->co);
    const std::string stamp = reading->timePoint.value_or("");
    m_Str_time = AirQualityFile::timeOf(stamp);
    WeatherCache::update([&](qk::Plist& huancun) {
        WeatherCache::set(huancun, WeatherCache::Pm25, m_Str_pm25);
        WeatherCache::set(huancun, WeatherCache::Aqi, m_Str_aqi);
        WeatherCache::set(huancun, WeatherCache::Stamp, stamp);
    });
    kongqiLabel->setText(m_Str_pm25);
    downloadWeatherDataFinishedPM();
}

void QKWeatherViewController::downloadWeatherDataFinishedPM()
{
    auto band = WeatherLooks::airQualityBand(m_Str_aqi);
    const bool seven = QKGlobal::isDeviceVersion() >= 7;
    labelKongQiZhiLiang->setText(band.word);
    labelKongQiZhiLiang->setFrame({ 14, seven ? 148.0 : 128.0, 56, 18 });
    imageKongQiZhiLiang->setImageNamed(band.picture);
    imageKongQiZhiLiang->setFrame({ 13, seven ? 102.0 : 82.0, 59, 66 });
}

void QKWeatherViewController::onGetResponse(const std::optional<std::vector<WarningItem>>& items)
{
    m_feedItems = WarningFeed::linkedItems(items.value_or(std::vector<WarningItem> {}));
    yujingAction();
}

void QKWeatherViewController::yujingAction()
{
    auto chosen = WarningFeed::chooseWarnings(m_feedItems, m_cityIdentifier);
    m_YujingID.clear();
    for (int position : chosen)
        m_YujingID.push_back(std::to_string(position));
    if (chosen.empty()) {
        setWarningRowHidden(0, true);
        setWarningRowHidden(1, true);
        return;
    }
    const auto& first = m_feedItems[static_cast<std::size_t>(chosen[0])];
    const std::string firstName = WarningFeed::warningName(first.title);
    setWarningRowHidden(0, false);
    std::string secondName;
    if (chosen.size() >= 2)
        secondName = WarningFeed::warningName(m_feedItems[static_cast<std::size_t>(chosen[1])].title);
    WeatherCache::update([&](qk::Plist& huancun) {
        WeatherCache::set(huancun, WeatherCache::FirstWarning, firstName);
        WeatherCache::set(huancun, WeatherCache::Stamp, first.pubDate);
        if (chosen.size() >= 2)
            WeatherCache::set(huancun, WeatherCache::SecondWarning, secondName);
    });
    yujingChengDu(firstName);
    yujingFenLei(firstName);
    setWarningRowHidden(1, chosen.size() < 2);
    if (chosen.size() >= 2) {
        yujingChengDu1(secondName);
        yujingFenLei1(secondName);
    }
}

void QKWeatherViewController::yujingFenLei(const std::string& name)
{
    if (auto look = WarningFeed::typeLook(name)) {
        imageViewYuJingFenLei->setImageNamed(look->picture);
        labelYuJingShuoMing->setText(look->line);
    }
}

void QKWeatherViewController::yujingFenLei1(const std::string& name)
{
    if (auto look = WarningFeed::typeLook(name)) {
        imageViewYuJingFenLei1->setImageNamed(look->picture);
        labelYuJingShuoMing1->setText(look->line);
    }
}

void QKWeatherViewController::yujingChengDu(const std::string& name)
{
    if (auto picture = WarningFeed::colourPicture(name))
        yujingImageView->setImageNamed(*picture);
}

void QKWeatherViewController::yujingChengDu1(const std::string& name)
{
    if (auto picture = WarningFeed::colourPicture(name))
        imageViewYuJing1->setImageNamed(*picture);
}

void QKWeatherViewController::pressYuJing(int tag)
{
    if (m_YujingID.empty())
        return;
    YuJingViewControllerArguments arguments;
    bool second = m_YujingID.size() > 1 && tag == kSecondWarningTag;
    arguments.yujing = qk::Plist(m_YujingID[second ? 1 : 0]);
    slideIn(PageRegistry::make("YuJingViewController", *this, arguments));
}

void QKWeatherViewController::turnToPM()
{
    AQIViewControllerArguments arguments { m_Str_time, m_Str_aqi, m_Str_pm25, m_Str_pm10, m_Str_so2, m_Str_no2,
        m_Str_o3, m_Str_co, city->text() };
    slideIn(PageRegistry::make("AQIViewController", *this, arguments));
}

// The spoken forecast.

void QKWeatherViewController::setUpSpeech()
{
    if (!m_synthesizer)
        m_synthesizer = qk::SpeechSynthesizer::create();
    std::weak_ptr<qk::ViewController> weak = weak_from_this();
    auto with = [weak](auto call) {
        return [weak, call](auto&&... arguments) {
            if (auto page = std::dynamic_pointer_cast<QKWeatherViewController>(weak.lock()))
                call(*page, arguments...);
        };
    };
    qk::SpeechSynthesizer::Callbacks callbacks;
    callbacks.began = with([](QKWeatherViewController& page, const qk::SpeechUtterance&) { page.onSpeakBegin(); });
    callbacks.paused = with([](QKWeatherViewController& page, const qk::SpeechUtterance&) { page.onSpeakPaused(); });
    callbacks.resumed = with([](QKWeatherViewController& page, const qk::SpeechUtterance&) { page.onSpeakResumed(); });
    callbacks.finished
        = with([](QKWeatherViewController& page, const qk::SpeechUtterance&, qk::SpeechSynthesizer::FinishCode code) {
              page.onCompleted(static_cast<int>(code),
                  code == qk::SpeechSynthesizer::FinishCode::Spoken ? "" : "the speech could not be made");
          });
    callbacks.cancelled = with([](QKWeatherViewController& page, const qk::SpeechUtterance&) { page.onSpeakCancel(); });
    m_synthesizer->setCallbacks(std::move(callbacks));
}

void QKWeatherViewController::onStart()
{
    if (m_state != SpeakingState::Idle)
        return;
    m_isCanceled = false;
    qk::SpeechUtterance utterance;
    utterance.text = SpokenForecast::sentenceFromCache();
    utterance.voice
        = SpokenForecast::espeakVoice(SpokenForecast::voiceName(QKGlobal::GetQKSettingsValue("QKSETTINGS_WEATHERLS")));
    utterance.rate = SpokenForecast::espeakRate(SpokenForecast::speed);
    utterance.volume = SpokenForecast::loudness(SpokenForecast::volume);
    m_synthesizer->synthesizeToFile(utterance, synthesizedSpeechPath(), PcmPlayer::sampleRate);
    if (m_synthesizer->isSpeaking())
        m_state = SpeakingState::Speaking;
}

void QKWeatherViewController::onSpeakBegin()
{
    std::vector<qk::Image> frames { qk::Image::named("播音1"), qk::Image::named("播音2"), qk::Image::named("播音3") };
    addPlayImage->setAnimationImages(std::move(frames));
    addPlayImage->setAnimationDuration(0.7);
    addPlayImage->setAnimationRepeatCount(20);
    addPlayImage->startAnimating();
    m_isCanceled = false;
    m_pcmPlayer->stop();
}

void QKWeatherViewController::onSpeakPaused()
{
    m_state = SpeakingState::Paused;
}

void QKWeatherViewController::onSpeakResumed()
{
    m_state = SpeakingState::Speaking;
}

void QKWeatherViewController::onCompleted(int code, const std::string& description)
{
    qk::NSLog("onCompleted error=" + std::to_string(code));
    if (!m_isCanceled && code != 0)
        qk::NSLog("发生错误：" + std::to_string(code) + " " + description);
    if (code == 0 && !m_isCanceled) {
        m_pcmPlayer->stop();
        m_pcmPlayer->setAudioData(synthesizedSpeechPath());
        m_pcmPlayer->play();
        // Synthesised is not yet spoken: the button goes on animating, and ignores taps, until
        // the user has heard the forecast.
        if (const auto& player = m_pcmPlayer->player(); player && player->isPlaying())
            return;
    }
    // Whatever the code, the button works again.
    onSpeechPlayed();
}

void QKWeatherViewController::onSpeechPlayed()
{
    addPlayImage->stopAnimating();
    m_state = SpeakingState::Idle;
}

void QKWeatherViewController::onSpeakCancel()
{
    m_isCanceled = true;
}

void QKWeatherViewController::viewWillAppear(qk::Animated)
{
    // Leaving let go of the synthesizer's reports; coming back takes them again.
    setUpSpeech();
    changeAudioSessionWithPlayback(true);
}

void QKWeatherViewController::viewWillDisappear(qk::Animated)
{
    if (m_synthesizer) {
        m_synthesizer->stop();
        m_synthesizer->setCallbacks({});
    }
    // The forecast may already be playing from the synthesized file: it stops with the page, whose
    // button is ready again when it comes back.
    if (m_pcmPlayer)
        m_pcmPlayer->stop();
    if (addPlayImage)
        onSpeechPlayed();
    changeAudioSessionWithPlayback(false);
}

void QKWeatherViewController::changeAudioSessionWithPlayback(bool playback)
{
    using Category = qk::AudioSession::Category;
    auto status = qk::AudioSession::shared().setCategory(playback ? Category::Playback : Category::PlayAndRecord);
    if (!status) {
        qk::NSLog("changeAudioSessionWithPlayback| AudioSessionSetProperty kAudioSessionProperty_AudioCategory error");
        return;
    }
    qk::NSLog(std::string("route = ") + (playback ? "Speaker" : "ReceiverAndMicrophone"));
}

// Leaving.

void QKWeatherViewController::PressBack()
{
    // Once out of sight the page leaves the main screen, so visits do not pile up hidden pages
    // (each holds its full-screen pictures).
    auto self = shared_from_this();
    Presentations::revealOut(*view(), view()->superview(), 0.4, [self] { self->view()->removeFromSuperview(); });
}
