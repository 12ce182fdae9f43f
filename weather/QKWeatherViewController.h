#pragma once

#include "platform/device/SpeechSynthesizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "weather/AirQualityFile.h"
#include "weather/WeatherCity.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherPageLink.h"
#include "weather/getYuJingData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class RequestQueue;
class TextView;
class View;
struct HTTPResult;
} // namespace qk

class MessageWindow;
class PcmPlayer;
class WeatherForecast;
class WeatherViewController;

// The weather page: the current weather city's weather, today's range, wind, humidity, the time
// of the last answer and what to wear, the air quality and up to two warnings, a refresh button
// and the spoken forecast; below, in the same scroll view, the forecast sub-view behind a blur.
// It draws itself from the page-text cache first and fetches when the city was switched or the
// last fetch at load is four hours old.
class QKWeatherViewController : public qk::ViewController, public qk::ScrollViewDelegate, public WeatherPageLink {
public:
    QKWeatherViewController();
    ~QKWeatherViewController() override;

    // The city pages ask for a reload after a switch: "1" fetches at once on the next load.
    const std::string& qiehuanchengshi() const { return m_qiehuanchengshi; }
    void setQiehuanchengshi(const std::string& value) override { m_qiehuanchengshi = value; }
    // What the forecast view and the city pages ask of the page behind them. reload() loads the
    // page again for the current city: its data, then its views, then the fetches that are due.
    void reload() override;
    // Shows the background's pictures: at once when they were decoded before, else once the
    // worker pool has decoded them (the page keeps what it shows meanwhile). A later call wins
    // over a decode still running for an earlier one. A first picture shows without its twin
    // until the page's first scroll asks for that (showTwinBackground).
    void showBackground(WeatherLooks::Background background);
    void removeForecastView() override;
    void scrollBackScrollView() override;
    void setRootcontroller(std::weak_ptr<qk::ViewController> root) { m_rootcontroller = std::move(root); }

    // The weather's data side.
    const std::string& cityIdentifier() const { return m_cityIdentifier; }
    int usualCityFlag() const { return m_usualCityFlag; }
    const std::string& usualCityUrl() const { return m_usualCityUrl; }
    // The address every request of the page goes to, for the city resolved last.
    const std::string& requestURL() const { return m_requestURL; }
    void shuaxin();
    void downloadWeatherDataFinishedd(const qk::HTTPResult& result);
    void downloadWeatherDataFailed(const qk::HTTPResult* result);
    // What the failure notice says for a failed request, or for an answer that could not be read.
    static const char* failureNotice(const qk::HTTPResult* result);
    void setWenDuForFuture(const WeatherForecast& forecast);
    void setViewHidden();
    void downloadAllDataFinished() { }
    void chengshi();
    const std::shared_ptr<MessageWindow>& window() const { return m_window; }

    // What to wear, from today's high and low of the last answer.
    void setChuanYiContent();
    // The background class by the condition, without pictures (a load after a city switch).
    void setBackImage();
    void setViewFrame();
    void removeSubviewsFrombackScorllView();
    const std::shared_ptr<WeatherViewController>& weatherviewcontroller() const { return m_weatherviewcontroller; }
    // The sub-page opened last (city manager, forecast, warning or air-quality page).
    const std::shared_ptr<qk::ViewController>& openedPage() const { return m_openedPage; }

    // Navigation and gestures.
    void Openchengshi();
    void OpenWeather();
    void scrollViewDidScroll(qk::ScrollView& scrollView) override;
    void touchesBegan(const qk::Touches& touches) override;
    void touchesMoved(const qk::Touches& touches) override;
    void panHandle(qk::GestureRecognizer& recognizer);

    // Air quality and warnings.
    void getWeatherDate();
    void onGetResponse1(const std::optional<std::vector<AirQualityReading>>& readings);
    void downloadWeatherDataFinishedPM();
    void onGetResponse(const std::optional<std::vector<WarningItem>>& items);
    void yujingAction();
    void yujingFenLei(const std::string& name);
    void yujingFenLei1(const std::string& name);
    void yujingChengDu(const std::string& name);
    void yujingChengDu1(const std::string& name);
    void pressYuJing(int tag);
    void turnToPM();
    // The positions (in the feed's linked items) of the city's warnings.
    const std::vector<std::string>& YujingID() const { return m_YujingID; }
    const std::vector<WarningItem>& feedItems() const { return m_feedItems; }
    const std::string& Str_aqi() const { return m_Str_aqi; }
    const std::string& Str_time() const { return m_Str_time; }

    // The spoken forecast.
    enum class SpeakingState { Idle = 0, Speaking = 2, Paused = 4 };
    void onStart();
    SpeakingState state() const { return m_state; }
    bool isCanceled() const { return m_isCanceled; }
    const std::shared_ptr<PcmPlayer>& pcmPlayer() const { return m_pcmPlayer; }
    const std::shared_ptr<qk::SpeechSynthesizer>& synthesizer() const { return m_synthesizer; }
    // The synthesizer's reports.
    void onSpeakBegin();
    void onSpeakPaused();
    void onSpeakResumed();
    void onCompleted(int code, const std::string& description);
    void onSpeakCancel();
    // The synthesized speech has been heard to its end.
    void onSpeechPlayed();
    // Where the synthesizer writes the speech: Caches/synthesizeToUri.pcm.
    static std::string synthesizedSpeechPath();

    void PressBack();

    // Outlets.
    std::shared_ptr<qk::Label> city;
    std::shared_ptr<qk::Label> wendu;
    std::shared_ptr<qk::Label> qing;
    std::shared_ptr<qk::Label> wendu2;
    std::shared_ptr<qk::Label> nanfeng;
    std::shared_ptr<qk::Label> jiji;
    std::shared_ptr<qk::Label> fengxiangdengjiLabel;
    std::shared_ptr<qk::Label> labelshidu;
    std::shared_ptr<qk::Label> shidu;
    std::shared_ptr<qk::Label> date;
    std::shared_ptr<qk::Label> time;
    std::shared_ptr<qk::TextView> textViewchuanyi;
    std::shared_ptr<qk::Button> btnshuaxin;
    std::shared_ptr<qk::Button> addPlayBtn;
    std::shared_ptr<qk::ImageView> addPlayImage;
    std::shared_ptr<qk::Button> addCityBtn;
    std::shared_ptr<qk::ImageView> addCityImageView;
    std::shared_ptr<qk::ActivityIndicatorView> activityView;
    std::shared_ptr<qk::ImageView> imagediwen;
    std::shared_ptr<qk::ImageView> tianQiBeiJingImageView;
    std::shared_ptr<qk::ImageView> imageheise;
    std::shared_ptr<qk::ScrollView> backScrollView;
    std::shared_ptr<qk::View> transformView;
    std::shared_ptr<qk::Label> hengXianLable1;
    std::shared_ptr<qk::Label> kongqiname;
    std::shared_ptr<qk::Label> kongqiLabel;
    std::shared_ptr<qk::ImageView> imageKongQiZhiLiang;
    std::shared_ptr<qk::Label> labelKongQiZhiLiang;
    std::shared_ptr<qk::Button> pmButton;
    std::shared_ptr<qk::ImageView> yujingImageView;
    std::shared_ptr<qk::ImageView> imageViewYuJingFenLei;
    std::shared_ptr<qk::Label> labelYuJingShuoMing;
    std::shared_ptr<qk::Button> yujingButton;
    std::shared_ptr<qk::ImageView> imageViewYuJing1;
    std::shared_ptr<qk::ImageView> imageViewYuJingFenLei1;
    std::shared_ptr<qk::Label> labelYuJingShuoMing1;
    std::shared_ptr<qk::Button> yujingButton1;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(qk::Animated animated) override;
    void viewDidAppear(qk::Animated animated) override;
    void viewWillDisappear(qk::Animated animated) override;

private:
    void buildViews();
    void setUpSpeech();
    // The used id, its row and where its weather comes from.
    void resolveCity();
    void drawFromCache();
    void fetchAtLoad();
    void sendRequest();
    void changeAudioSessionWithPlayback(bool playback);
    // Whether the air quality shows: a weather answer then keeps its slots in the cache.
    bool airQualityShown() const;
    void setAirQualityHidden(bool hidden);
    void setWarningRowHidden(int row, bool hidden);
    void storeBackground(WeatherLooks::Background background);
    void setBackgroundPictures(const WeatherLooks::BackgroundPictures& pictures);
    // Shows the background's first picture alone, its twin not yet decoded.
    void showFirstBackground(const qk::Image& first);
    // Decodes the first picture of the shown background on the worker pool and shows it, unless
    // another background or the twin was asked for meanwhile.
    void decodeFirstBackground();
    // Decodes the shown background's twin, once, and shows it when the pool is done.
    void showTwinBackground();
    // Decodes both pictures of the shown background on the worker pool and shows them, unless
    // another background was asked for meanwhile.
    void decodeBackground();
    void buildLowerPart();
    // Where the forecast sub-view begins in the scroll view.
    static double forecastTop();
    // Adds `page`'s view over the page and slides it in from the right.
    void slideIn(const std::shared_ptr<qk::ViewController>& page);

    std::string m_qiehuanchengshi { "2" };
    std::weak_ptr<qk::ViewController> m_rootcontroller;
    std::string m_cityIdentifier;
    std::optional<WeatherCityRow> m_cityRow;
    int m_usualCityFlag { 0 };
    std::string m_usualCityUrl;
    std::string m_requestURL;
    std::shared_ptr<qk::RequestQueue> m_queue;
    // The air-quality file and the warning feed.
    std::shared_ptr<qk::RequestQueue> m_feedQueue;
    std::shared_ptr<MessageWindow> m_window;
    // Today's high and low of the last answer, for the dressing advice.
    long m_todayHigh { 100 };
    long m_todayLow { 100 };

    std::shared_ptr<qk::SpeechSynthesizer> m_synthesizer;
    std::shared_ptr<PcmPlayer> m_pcmPlayer;
    SpeakingState m_state { SpeakingState::Idle };
    bool m_isCanceled { false };

    std::shared_ptr<WeatherViewController> m_weatherviewcontroller;
    std::shared_ptr<qk::View> m_blurOverlay;
    std::shared_ptr<qk::ViewController> m_openedPage;
    std::weak_ptr<qk::ViewController> m_cityManager;
    qk::Point m_gestureStartPoint;
    bool m_openedByDrag { false };
    double m_panStartX { 0 };
    double m_panViewX { 0 };

    std::string m_Str_aqi, m_Str_pm25, m_Str_pm10, m_Str_no2, m_Str_so2, m_Str_o3, m_Str_co, m_Str_time;
    std::vector<WarningItem> m_feedItems;
    std::vector<std::string> m_YujingID;
    // Counts the backgrounds asked for: a decode that finishes after a later ask is dropped.
    std::uint64_t m_backgroundAsk { 0 };
    WeatherLooks::Background m_background { WeatherLooks::Background::Other };
    bool m_twinAsked { false }; // the twin of m_background is shown or on its way
};
