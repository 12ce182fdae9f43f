#include "weather/WeatherViewController.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "pages/DelegateSwitches.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/ViewKit.h"
#include "pages/arguments/AWTableViewControllerArguments.h"
#include "pages/arguments/TestDataBaseArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "weather/DataBase.h"
#include "weather/ForecastChart.h"
#include "weather/QKWeatherDateView.h"
#include "weather/WeatherCache.h"
#include "weather/WeatherCity.h"
#include "weather/WeatherForecast.h"
#include "weather/WeatherPageLink.h"

namespace {

constexpr double kRevealDuration = 0.4;
constexpr double kWordWidth = 76;
constexpr double kCaptionWidth = 50;

// The word labels and pictures (img_title / imagetianqi numbers) and the temperature labels of
// each column; column 1 is yesterday, column k the forecast day k − 2.
struct ColumnCells {
    int dayWord, nightWord, high, low;
};
constexpr std::array<ColumnCells, 10> kColumns { {
    { 1, 7, 1, 7 },
    { 2, 8, 2, 8 },
    { 3, 9, 3, 9 },
    { 4, 10, 4, 10 },
    { 5, 11, 5, 11 },
    { 6, 12, 6, 12 },
    { 13, 17, 13, 17 },
    { 14, 18, 14, 18 },
    { 15, 19, 15, 19 },
    { 16, 20, 16, 20 },
} };

std::size_t dayOfColumn(int column)
{
    return column == 1 ? WeatherForecast::yesterday : std::size_t(column - 2);
}

// Where the captions and words of a column lie on a 320-point screen.
double wordX(int column, bool day)
{
    static constexpr std::array<double, 10> dayX { -16, 42, 96, 149, 205, 263, 314, 373, 429, 489 };
    static constexpr std::array<double, 10> nightX { -16, 42, 93, 149, 205, 263, 314, 373, 429, 489 };
    return (day ? dayX : nightX)[std::size_t(column - 1)];
}

// The page's words: white and centred, in the system font of `size`.
std::shared_ptr<qk::Label> makeLabel(qk::View& parent, const std::string& name, const qk::Rect& frame, double size)
{
    auto label = ViewKit::label(parent, name, frame, qk::Font::systemFont(size), qk::Color::white());
    label->setTextAlignment(qk::TextAlignment::Center);
    return label;
}

} // namespace

WeatherViewController::WeatherViewController() = default;

WeatherViewController::~WeatherViewController() = default;

std::vector<std::string> WeatherViewController::settingTexts(const char* key) const
{
    std::vector<std::string> texts;
    qk::Plist values = QKGlobal::GetQKSettingsValue(key);
    for (const auto& item : values.items())
        texts.push_back(item.string());
    return texts;
}

void WeatherViewController::loadView()
{
    double width = qk::Screen::main().bounds().width();
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, width, QKWeatherDateView::kHeight + kPanelHeight });
    root->setName("WeatherView");
    imagediwen = ViewKit::picture(*root, "imagediwen", root->bounds());
    imagetaitou = ViewKit::picture(*root, "imagetaitou", { 0, 0, width, 58 });
    m_qkweatherdateview = std::make_shared<QKWeatherDateView>(qk::Rect { 0, 0, 320, QKWeatherDateView::kHeight });
    m_qkweatherdateview->setName("qkweatherdateview");
    root->addSubview(m_qkweatherdateview);
    lineLabel = makeLabel(*root, "lineLabel", { 0, 0, 320, 1 }, 10);
    lineLabel->setBackgroundColor(qk::Color { 1, 1, 1, 0.5 });
    city = makeLabel(*root, "city", { 0, QKWeatherDateView::kHeight, 320, 1 }, 10);
    city->setBackgroundColor(qk::Color { 1, 1, 1, 0.5 });
    setView(root);
    buildCells();
    buildIndexPanel(QKWeatherDateView::kHeight + 1);
}

void WeatherViewController::buildCells()
{
    auto& strip = *m_qkweatherdateview;
    static const std::array<const char*, 3> firstCaptions { "昨天", "今天", "明天" };
    for (int column = 1; column <= 10; ++column) {
        double captionX = column == 1 ? 2 : ForecastChart({}, 320).weekCaptionX(column);
        auto week = makeLabel(strip, "week" + std::to_string(column), { captionX, 8, kCaptionWidth, 18 }, 13);
        if (column <= 3)
            week->setText(firstCaptions[std::size_t(column - 1)]);
        auto date = makeLabel(strip, "day" + std::to_string(column),
            { column == 1 ? 2 : ForecastChart({}, 320).dateCaptionX(column), 26, kCaptionWidth, 16 }, 11);
        weekLabels[std::size_t(column - 1)] = week;
        dayLabels[std::size_t(column - 1)] = date;
        const auto& cells = kColumns[std::size_t(column - 1)];
        img_title[std::size_t(cells.dayWord - 1)] = makeLabel(
            strip, "img_title" + std::to_string(cells.dayWord), { wordX(column, true), 50, kWordWidth, 20 }, 12);
        img_title[std::size_t(cells.nightWord - 1)] = makeLabel(
            strip, "img_title" + std::to_string(cells.nightWord), { wordX(column, false), 360, kWordWidth, 20 }, 12);
        for (int number : { cells.dayWord, cells.nightWord }) {
            auto picture = ViewKit::picture(strip, "imagetianqi" + std::to_string(number), { 0, 0, 30, 27 });
            picture->setContentMode(qk::ContentMode::AspectFit);
            imagetianqi[std::size_t(number - 1)] = picture;
        }
        for (int number : { cells.high, cells.low })
            temp[std::size_t(number - 1)] = makeLabel(strip, "temp" + std::to_string(number), { 0, 0, 42, 30 }, 14);
    }
    imagewushuju = ViewKit::picture(strip, "imagewushuju", { 100, 185, 120, 40 }, "无数据.png");
    imagewushuju->setHidden(true);
}

void WeatherViewController::buildIndexPanel(double top)
{
    m_zhiShuView = std::make_shared<qk::View>(qk::Rect { 0, top, 320, kPanelHeight });
    m_zhiShuView->setName("zhiShuView");
    view()->addSubview(m_zhiShuView);
    // Cells two to a row: ultraviolet and car washing, travel and flu, sport and the
    // recommended apps.
    static constexpr std::array<qk::Rect, 6> frames { {
        { 5, 10, 150, 55 },
        { 164, 10, 150, 55 },
        { 5, 148, 150, 55 },
        { 164, 148, 150, 55 },
        { 5, 81, 150, 55 },
        { 164, 81, 150, 55 },
    } };
    for (std::size_t n = 0; n < hengViews.size(); ++n) {
        hengViews[n] = std::make_shared<qk::View>(frames[n]);
        hengViews[n]->setName("hengView" + std::to_string(n + 1));
        m_zhiShuView->addSubview(hengViews[n]);
    }
    struct Cell {
        std::shared_ptr<qk::Label>* label;
        std::shared_ptr<qk::ImageView>* icon;
        const char* labelName;
        const char* iconName;
        const char* picture;
        std::size_t heng;
    };
    const std::array<Cell, 6> cells { {
        { &ziWaiXianLabel, &ziWaiXianImageView, "ziWaiXianLabel", "ziWaiXianImageView", "zhishu_ziwaixian", 0 },
        { &xiChenLabel, &xiChenImageView, "xiChenLabel", "xiChenImageView", "zhishu_xiche", 1 },
        { &lvXingLabel, &lvXingImageView, "lvXingLabel", "lvXingImageView", "zhishu_lvxing", 4 },
        { &ganMaoLable, &ganMaoImageView, "ganMaoLable", "ganMaoImageView", "zhishu_ganmao", 5 },
        { &sportLabel, &sportImageView, "sportLabel", "sportImageView", "zhishu_yundong", 2 },
        { &jingPinWuLabel, &jingPinWuImageView, "jingPinWuLabel", "jingPinWuImageView", "zhishu_jingpin", 3 },
    } };
    for (const auto& cell : cells) {
        auto& heng = *hengViews[cell.heng];
        *cell.icon
            = ViewKit::picture(heng, cell.iconName, { 8, 12, 33, 30 }, (std::string(cell.picture) + ".png").c_str());
        *cell.label = makeLabel(heng, cell.labelName, { 45, 12, 102, 30 }, 12);
        (*cell.label)->setTextAlignment(qk::TextAlignment::Left);
        (*cell.label)->setNumberOfLines(2);
    }
    jingPingButton = ViewKit::button(
        *hengViews[3], "pressjingpin", hengViews[3]->bounds(), qk::Owner(weak_from_this()), [this] { pressjingpin(); });
}

void WeatherViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double w = screen.width();
    if (!PageLayout::current().wide)
        return;
    view()->setFrame({ view()->frame().x(), view()->frame().y(), w, view()->frame().height() });
    auto& panel = *m_zhiShuView;
    double f = (w - 320) / 5;
    m_qkweatherdateview->setFrame({ m_qkweatherdateview->frame().x(), m_qkweatherdateview->frame().y(), w,
        m_qkweatherdateview->frame().height() });
    // The two separators run across the whole screen, whatever its width.
    for (auto* separator : { lineLabel.get(), city.get() }) {
        auto frame = separator->frame();
        separator->setFrame({ 0, frame.y(), w, frame.height() });
    }
    double right = (w - 320) / 2;
    if (PageLayout::current().is(qk::DeviceClass::Phone47)) {
        panel.setFrame({ f, panel.frame().y(), w, panel.frame().height() });
        for (std::size_t n : { 1u, 3u, 5u }) {
            auto frame = hengViews[n]->frame();
            hengViews[n]->setFrame({ right + 164, frame.y(), frame.width(), frame.height() });
        }
        return;
    }
    panel.setFrame({ 0, panel.frame().y(), w, panel.frame().height() });
    const std::array<qk::Rect, 6> frames { {
        { 10, hengViews[0]->frame().y(), 190, 55 },
        { right + 167, hengViews[1]->frame().y(), 190, 55 },
        { 10, 148, 190, 55 },
        { right + 167, 148, 190, 55 },
        { 10, 81, 190, 55 },
        { right + 167, 81, 190, 55 },
    } };
    for (std::size_t n = 0; n < hengViews.size(); ++n)
        hengViews[n]->setFrame(frames[n]);
    const std::array<std::pair<qk::Label*, double>, 6> labels { { { ziWaiXianLabel.get(), 128 },
        { xiChenLabel.get(), 125 }, { jingPinWuLabel.get(), 137 }, { lvXingLabel.get(), 125 },
        { ganMaoLable.get(), 126 }, { sportLabel.get(), 127 } } };
    // The wider cells put the text right of the centre; the icons keep the left edge.
    for (auto [label, x] : labels) {
        auto frame = label->frame();
        label->setFrame({ x - 80, 9, frame.width(), frame.height() });
    }
    for (auto* icon : { ziWaiXianImageView.get(), xiChenImageView.get(), lvXingImageView.get(), ganMaoImageView.get(),
             sportImageView.get(), jingPinWuImageView.get() })
        icon->setFrame({ 10, 13, 33, 30 });
    jingPingButton->setFrame(hengViews[3]->bounds());
}

void WeatherViewController::viewDidLoad()
{
    reload();
}

void WeatherViewController::reload()
{
    setViewFrame();
    if (QKGlobal::isDeviceVersion() > 7.0) {
        for (auto* separator : { city.get(), lineLabel.get() }) {
            auto frame = separator->frame();
            separator->setFrame({ frame.x(), frame.y(), frame.width(), 0.5 });
        }
    }
    view()->setBackgroundColor(qk::Color::clear());
    for (auto& heng : hengViews) {
        heng->setBackgroundColor(qk::Color { 198 / 255.0, 198 / 255.0, 198 / 255.0, 0.3 });
        heng->setCornerRadius(4);
        heng->setClipsToBounds(true);
    }
    updateWeaterInfo();

    m_cityIdentifier = WeatherCity::usedWeatherId(WeatherCity::storedWeatherId());
    // A city without a row has no name: its cache is never taken for it.
    auto row = WeatherCity::row(m_cityIdentifier);
    std::string cityName = row ? row->name : std::string();

    if (cityName != WeatherCache::text(WeatherCache::IndexCity))
        m_zhiShuView->setHidden(true);
    m_haveForecast = ForecastTexts::cacheBelongsTo(WeatherCache::text(WeatherCache::City), cityName);
    // The badge says there is nothing to show; a reload after the answer takes it away again.
    imagewushuju->setHidden(m_haveForecast);
    if (m_haveForecast) {
        // Decoded in one go on the worker pool where this process never showed them.
        std::vector<std::pair<std::shared_ptr<qk::ImageView>, std::string>> pictures;
        for (int column = 1; column <= 10; ++column) {
            const auto& cells = kColumns[std::size_t(column - 1)];
            std::size_t day = dayOfColumn(column);
            for (auto [number, slot, daytime] : { std::tuple { cells.dayWord, WeatherCache::daySlot(day), true },
                     std::tuple { cells.nightWord, WeatherCache::nightSlot(day), false } }) {
                auto& label = *img_title[std::size_t(number - 1)];
                label.setText(returnWeatherString(WeatherCache::text(slot)));
                std::string picture = daytime ? getimageday(label.text()) : getimagenight(label.text());
                pictures.emplace_back(imagetianqi[std::size_t(number - 1)], picture + ".png");
            }
        }
        qk::ImageView::setImagesNamed(std::move(pictures));
    }

    qk::CFGregorianDate today = qk::gregorianDate(qk::Date(qk::now()));
    auto weeks = ForecastTexts::weekCaptions(QKGlobal::getWeekday(today));
    auto days = ForecastTexts::dateCaptions(today.year, today.month, today.day);
    for (std::size_t n = 0; n < weeks.size(); ++n) {
        weekLabels[n + 3]->setText(weeks[n]);
        dayLabels[n + 3]->setText(days[n]);
    }
    wendu();
    wenduweizhi();
}

void WeatherViewController::viewDidAppear(qk::Animated)
{
    imagediwen->setHidden(true);
    imagetaitou->setHidden(true);
}

void WeatherViewController::updateWeaterInfo()
{
    bool traditional = QKGlobal::GetJTType() != 0;
    const std::array<qk::Label*, 5> labels { ziWaiXianLabel.get(), xiChenLabel.get(), lvXingLabel.get(),
        ganMaoLable.get(), sportLabel.get() };
    for (std::size_t row = 0; row < labels.size(); ++row)
        labels[row]->setText(
            ForecastTexts::lifeIndexText(int(row), WeatherCache::text(WeatherCache::FirstIndex + row), traditional));
    jingPinWuLabel->setText(ForecastTexts::recommendedText(traditional));
}

ForecastChart WeatherViewController::chart(double width) const
{
    // The curve data is the last answer's; before any answer it holds the stored defaults, which
    // are no temperatures. Without a forecast of this city the chart has no figures to draw.
    return ForecastChart(m_haveForecast ? settingTexts("QKSettings_QXT") : std::vector<std::string> {}, width);
}

void WeatherViewController::wendu()
{
    ForecastChart chart = this->chart(qk::Screen::main().bounds().width());
    for (int column = 1; column <= 10; ++column) {
        const auto& cells = kColumns[std::size_t(column - 1)];
        temp[std::size_t(cells.high - 1)]->setText(chart.highLabel(column));
        temp[std::size_t(cells.low - 1)]->setText(chart.lowLabel(column));
    }
}

void WeatherViewController::wenduweizhi()
{
    double width = qk::Screen::main().bounds().width();
    ForecastChart chart = this->chart(width);
    for (int column = 1; column <= 10; ++column) {
        const auto& cells = kColumns[std::size_t(column - 1)];
        temp[std::size_t(cells.high - 1)]->setFrame(chart.highLabelFrame(column));
        temp[std::size_t(cells.low - 1)]->setFrame(chart.lowLabelFrame(column));
        imagetianqi[std::size_t(cells.dayWord - 1)]->setFrame(chart.dayPictureFrame(column));
        imagetianqi[std::size_t(cells.nightWord - 1)]->setFrame(chart.nightPictureFrame(column));
        if (width > 320 && column >= 2) {
            auto move = [](qk::View& view, double x) {
                auto frame = view.frame();
                view.setFrame({ x, frame.y(), frame.width(), frame.height() });
            };
            move(*weekLabels[std::size_t(column - 1)], chart.weekCaptionX(column));
            move(*dayLabels[std::size_t(column - 1)], chart.dateCaptionX(column));
            move(*img_title[std::size_t(cells.dayWord - 1)], chart.dayWordX(column));
            move(*img_title[std::size_t(cells.nightWord - 1)], chart.nightWordX(column));
        }
    }
    m_qkweatherdateview->reload(chart);
}

std::string WeatherViewController::returnWeatherString(const std::string& word)
{
    return ForecastTexts::returnWeatherString(word);
}

std::string WeatherViewController::getimageday(const std::string& word)
{
    return ForecastTexts::getimageday(word);
}

std::string WeatherViewController::getimagenight(const std::string& word)
{
    return ForecastTexts::getimagenight(word);
}

std::string WeatherViewController::week(const std::string& digit)
{
    return ForecastTexts::week(digit);
}

int WeatherViewController::getDayCountOfaMonth(int year, int month)
{
    return ForecastTexts::getDayCountOfaMonth(year, month);
}

void WeatherViewController::Openchengshi()
{
    DataBase::shareDataBase().CopyDatabaseIfNeeded();
    // One manager at a time: a fresh one replaces the one the manager itself asked to reopen.
    if (m_cityManager && m_cityManager->isViewLoaded())
        m_cityManager->view()->removeFromSuperview();
    m_cityManager = PageRegistry::make("TestDataBase", *this, TestDataBaseArguments {});
    if (!m_cityManager)
        return;
    Presentations::slideIn(*view(), m_cityManager->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void WeatherViewController::revealOut()
{
    Presentations::revealOut(*view(), view().get(), kRevealDuration, {});
}

void WeatherViewController::shuaxin()
{
    revealOut();
    if (auto page = m_qkweatherviewcontroller.lock()) {
        if (auto* link = dynamic_cast<WeatherPageLink*>(page.get())) {
            link->setQiehuanchengshi("1");
            link->reload();
        }
    }
}

void WeatherViewController::PressBack()
{
    revealOut();
}

void WeatherViewController::pressjingpin()
{
    auto* switches = dynamic_cast<DelegateSwitches*>(qk::Application::shared().delegate());
    // The tile always shows; it opens the list wherever the switch offers it (1, the samples' value,
    // or 2), as the main screen's gift and the tools page's entry do. 0 keeps the list away.
    if (!switches || switches->jingPinWallAdID() == 0)
        return;
    AWTableViewControllerArguments arguments;
    arguments.ruKouFlag = "2";
    auto* window = qk::Application::shared().keyWindow();
    auto* navigation = window ? dynamic_cast<qk::NavigationController*>(window->rootViewController()) : nullptr;
    if (!navigation)
        return;
    if (auto page = PageRegistry::make("AWTableViewController", *this, arguments))
        navigation->pushViewController(page, qk::Animated::Yes);
}
