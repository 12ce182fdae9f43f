#include "weather/QKWeatherViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "pages/Presentations.h"
#include "platform/device/AudioSession.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "weather/MessageWindow.h"
#include "weather/PcmPlayer.h"
#include "weather/SpokenForecast.h"
#include "weather/WeatherCache.h"
#include "weather/WeatherForecast.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherRefresh.h"

#include <variant>

using qk::Rect;

namespace {

constexpr double kBlinkSeconds = 0.3;
constexpr const char* kNoNetwork = "! 无网络";

std::shared_ptr<qk::Label> makeLabel(const char* name, Rect frame, double size, qk::TextAlignment alignment)
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setName(name);
    label->setFont(qk::Font::systemFont(size));
    label->setTextColor(qk::Color::white());
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<qk::Button> makeButton(const char* name, Rect frame)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(name);
    return button;
}

std::shared_ptr<qk::ImageView> makeImage(const char* name, Rect frame, const char* picture = nullptr)
{
    auto image = std::make_shared<qk::ImageView>(frame);
    image->setName(name);
    if (picture)
        image->setImage(qk::Image::named(picture));
    return image;
}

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

    imagediwen = makeImage("imagediwen", screen);
    tianQiBeiJingImageView = makeImage("tianQiBeiJingImageView", screen);
    imageheise = makeImage("imageheise", screen);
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

    city = makeLabel("city", { 20, 90, 200, 30 }, 22, qk::TextAlignment::Left);
    wendu = makeLabel("wendu", { 20, 124, 150, 76 }, 60, qk::TextAlignment::Left);
    qing = makeLabel("qing", { 170, 138, 140, 24 }, 18, qk::TextAlignment::Left);
    wendu2 = makeLabel("wendu2", { 170, 166, 140, 22 }, 15, qk::TextAlignment::Left);
    nanfeng = makeLabel("nanfeng", { 20, 204, 70, 20 }, 14, qk::TextAlignment::Left);
    jiji = makeLabel("jiji", { 90, 204, 60, 20 }, 14, qk::TextAlignment::Left);
    fengxiangdengjiLabel = makeLabel("fengxiangdengjiLabel", { 20, 206, 150, 20 }, 14, qk::TextAlignment::Left);
    labelshidu = makeLabel("labelshidu", { 170, 206, 40, 20 }, 14, qk::TextAlignment::Left);
    shidu = makeLabel("shidu", { 210, 206, 80, 20 }, 14, qk::TextAlignment::Left);
    date = makeLabel("date", { 20, 232, 150, 18 }, 12, qk::TextAlignment::Left);
    time = makeLabel("time", { 170, 232, 60, 18 }, 12, qk::TextAlignment::Left);
    for (const auto& label :
        { city, wendu, qing, wendu2, nanfeng, jiji, fengxiangdengjiLabel, labelshidu, shidu, date, time })
        block.addSubview(label);

    btnshuaxin = makeButton("btnshuaxin", { 246 + right, 226, 30, 30 });
    btnshuaxin->setImage(qk::Image::named("shuaxin"));
    activityView = std::make_shared<qk::ActivityIndicatorView>();
    activityView->setName("activityView");
    activityView->setFrame({ 251 + right, 231, 20, 20 });
    activityView->setHidesWhenStopped(true);
    addPlayImage = makeImage("addPlayImage", { 278 + right, 134, 32, 32 }, "播音1");
    addPlayBtn = makeButton("addPlayBtn", { 274 + right, 130, 40, 40 });
    addCityImageView = makeImage("addCityImageView", { 270 + right, 88, 36, 32 }, "chengshi");
    addCityBtn = makeButton("addCityBtn", { 264 + right, 84, 48, 40 });
    for (const auto& item : std::initializer_list<std::shared_ptr<qk::View>> {
             btnshuaxin, activityView, addPlayImage, addPlayBtn, addCityImageView, addCityBtn })
        block.addSubview(item);

    hengXianLable1 = makeLabel("hengXianLable1", { 10, 262, w - 20, 1 }, 1, qk::TextAlignment::Left);
    hengXianLable1->setBackgroundColor(qk::Color::white().withAlpha(0.5));
    block.addSubview(hengXianLable1);
    textViewchuanyi = std::make_shared<qk::TextView>(Rect { 10, 268, w - 20, 70 });
    textViewchuanyi->setName("textViewchuanyi");
    textViewchuanyi->setEditable(false);
    textViewchuanyi->setBackgroundColor(qk::Color::clear());
    textViewchuanyi->setTextColor(qk::Color::white());
    block.addSubview(textViewchuanyi);

    auto owner = qk::Owner(weak_from_this());
    btnshuaxin->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { shuaxin(); });
    addPlayBtn->addTarget(qk::ControlEvent::TouchUpInside, owner, [this](qk::Control&) { onStart(); });
}

// The load.

void QKWeatherViewController::viewDidLoad()
{
    if (!m_built) {
        buildViews();
        m_built = true;
        m_pcmPlayer = std::make_shared<PcmPlayer>();
    }
    setUpSpeech();
    m_requestURL.clear();
    nanfeng->setHidden(true);
    jiji->setHidden(true);
    imageheise->setHidden(true);
    resolveCity();
    drawFromCache();
    tianQiBeiJingImageView->setFrame(imagediwen->frame());
    tianQiBeiJingImageView->setAlpha(0);
    fetchAtLoad();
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
        if (std::get<WeatherForecast::Problem>(reading) == WeatherForecast::Problem::NoWeather) {
            downloadWeatherDataFailed(nullptr);
        } else {
            // Nothing of a broken answer is shown or stored.
            qk::NSLog("出现异常");
        }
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
    setWenDuForFuture(forecast);
    WeatherCache::update([&](qk::Plist& huancun) {
        WeatherCache::storeAnswer(huancun, forecast, city->text(), time->text(), airQualityShown());
    });
    if (!QKGlobal::SaveGlobalDictQKSettings())
        qk::NSLog("QKSettings.plist not written");
    labelshidu->setHidden(false);
    btnshuaxin->setHidden(false);
}

void QKWeatherViewController::downloadWeatherDataFailed(const qk::HTTPResult* result)
{
    if (result)
        qk::NSLog("weather request failed: " + result->message);
    // Nothing more will arrive for this request.
    activityView->stopAnimating();
    m_window = MessageWindow::initWithFrame({ 0, 0, 320, 40 });
    m_window->makeVisible();
    qk::Plist info = qk::Plist::dictionary();
    info.set("message", qk::Plist(kNoNetwork));
    qk::NotificationCenter::defaultCenter().post(MessageWindow::notificationName, nullptr, info);
    m_qiehuanchengshi = "1";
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
    addPlayImage->stopAnimating();
    qk::NSLog("onCompleted error=" + std::to_string(code));
    if (!m_isCanceled && code != 0)
        qk::NSLog("发生错误：" + std::to_string(code) + " " + description);
    // Whatever the code, the button works again.
    m_state = SpeakingState::Idle;
    if (code == 0 && !m_isCanceled) {
        m_pcmPlayer->stop();
        m_pcmPlayer->setAudioData(synthesizedSpeechPath());
        m_pcmPlayer->play();
    }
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
    Presentations::revealOut(*view(), view()->superview(), 0.4, {});
}
