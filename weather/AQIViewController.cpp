/*
 * Shows the air quality page: a colour scale with a pointer, seven readings and a line of advice.
 * loadView() builds the views on a 320 by 480 canvas, and viewDidLoad() then fits them to the
 * screen, fills in the texts and places the pointer. The m_str fields are copied into the labels
 * only in viewDidLoad(), so they must be set before it runs. The band is worked out from the text
 * of the AQI label, which therefore has to be filled first. Both the back button and the swipe end
 * in pressBack().
 */
#include "weather/AQIViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageFrame.h"
#include "pages/PageLayout.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "weather/AirQualityPage.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherViews.h"

using qk::Rect;

namespace {

// Shifts relative to the current frame and keeps the size, so calling it twice moves the view
// twice.
void moveBy(const std::shared_ptr<qk::View>& view, double dx, double dy)
{
    auto frame = view->frame();
    view->setFrame({ frame.x() + dx, frame.y() + dy, frame.width(), frame.height() });
}

} // namespace

// Creates the views and their stacking order only; the readings stay blank and the frames are
// provisional until viewDidLoad().
void AQIViewController::loadView()
{
    auto root = std::make_shared<qk::View>(Rect { 0, 0, 320, 480 });
    root->setName("AQIViewController");
    root->setBackgroundColor(qk::Color::black());
    setView(root);

    imagebeijing = WeatherViews::image("imagebeijing", { 0, 0, 320, 480 }, "天气背景.jpg");
    imageheise = WeatherViews::image("imageheise", { 0, 0, 320, 480 });
    imageheise->setBackgroundColor(qk::Color::black().withAlpha(0.3));
    imageviewtaitou = WeatherViews::image("imageviewtaitou", { 0, 0, 320, 60 });
    imageviewtaitou->setBackgroundColor(qk::Color::black().withAlpha(0.35));
    labelTitle = WeatherViews::label("labelTitle", { 60, 20, 200, 40 }, 18, qk::TextAlignment::Center, "");
    btnBack = std::make_shared<qk::Button>(Rect { 0, 20, 50, 40 });
    btnBack->setName("btnBack");
    btnBack->markAsWayBack();
    btnBack->setImage(qk::Image::named("taitou_left"));
    fabuLabel = WeatherViews::label("fabuLabel", { 186, 61, 70, 16 }, 12, qk::TextAlignment::Right, "发布时间");
    labelTime = WeatherViews::label("labelTime", { 258, 61, 50, 16 }, 12);

    // The colour scale with its pointer and captions.
    imagezhishi = WeatherViews::image("imagezhishi", { 0, 0, 14, 12 }, "zhishi");
    kongQiZhiLiangImageView = WeatherViews::image("kongQiZhiLiangImageView", { 20, 82, 280, 10 }, "kongqizhiliang");
    youLabel = WeatherViews::label("youLabel", { 20, 94, 41, 16 }, 11, qk::TextAlignment::Center, "优");
    liangLabel = WeatherViews::label("liangLabel", { 58, 94, 41, 16 }, 11, qk::TextAlignment::Center, "良");
    weiLabel = WeatherViews::label("weiLabel", { 112, 94, 45, 16 }, 11, qk::TextAlignment::Center, "微污染");
    zhongLabel = WeatherViews::label("zhongLabel", { 178, 94, 45, 16 }, 11, qk::TextAlignment::Center, "中污染");
    zhongWuRanLabel
        = WeatherViews::label("zhongWuRanLabel", { 245, 94, 45, 16 }, 11, qk::TextAlignment::Center, "重污染");
    zhiLiangLable = WeatherViews::label("zhiLiangLable", { 30, 122, 90, 24 }, 16, qk::TextAlignment::Left, "空气质量");
    labelyou = WeatherViews::label("labelyou", { 120, 122, 120, 24 }, 16);

    // The readings: a caption and its value on each row.
    struct Row {
        // Pointers to the member fields let one table both create the labels and, further down,
        // add them to the page. A new reading needs an entry here and also a place in the list of
        // moved views in setViewFrame().
        std::shared_ptr<qk::Label>* caption;
        const char* captionName;
        const char* captionText;
        std::shared_ptr<qk::Label>* value;
        const char* valueName;
    };
    const Row rows[] {
        { &aqiTextLabel, "aqiTextLabel", "AQI", &labelaqi, "labelaqi" },
        { &pm25TextLabel, "pm25TextLabel", "PM2.5", &labelpm25, "labelpm25" },
        { &pm1oTextLabel, "pm1oTextLabel", "PM10", &labelpm10, "labelpm10" },
        { &so2TextLabel, "so2TextLabel", "SO2", &labelso2, "labelso2" },
        { &no2TextLabel, "no2TextLabel", "NO2", &labelno2, "labelno2" },
        { &o3TextLabel, "o3TextLabel", "O3", &labelo3, "labelo3" },
        { &coTextLabel, "coTextLabel", "CO", &labelco, "labelco" },
    };
    // Seven rows, 32 apart, start at 156, 188 and so on to 348. The last ends at 376, above the
    // advice icon at 396.
    double y = 156;
    for (const auto& row : rows) {
        *row.caption
            = WeatherViews::label(row.captionName, { 40, y, 100, 28 }, 15, qk::TextAlignment::Left, row.captionText);
        *row.value = WeatherViews::label(row.valueName, { 170, y, 110, 28 }, 15, qk::TextAlignment::Right);
        y += 32;
    }

    imageZhiLiangMan = WeatherViews::image("imageZhiLiangMan", { 27, 396, 26, 33 }, "zhiliangman");
    imageviewchuanyizhinann = WeatherViews::image("imageviewchuanyizhinann", { 18, 420, 290, 43 });
    imageviewchuanyizhinann->setBackgroundColor(qk::Color::white().withAlpha(0.2));
    imageviewchuanyizhinann->setCornerRadius(8);
    labelzhinan = WeatherViews::label("labelzhinan", { 53, 425, 240, 33 }, 13);
    labelzhinan->setNumberOfLines(2);

    // Later subviews are drawn over earlier ones, so the background picture and its dark tint must
    // come first or they would cover the rest.
    for (const auto& item : std::initializer_list<std::shared_ptr<qk::View>> { imagebeijing, imageheise,
             imageviewtaitou, labelTitle, btnBack, fabuLabel, labelTime, kongQiZhiLiangImageView, imagezhishi, youLabel,
             liangLabel, weiLabel, zhongLabel, zhongWuRanLabel, zhiLiangLable, labelyou })
        root->addSubview(item);
    for (const auto& row : rows) {
        root->addSubview(*row.caption);
        root->addSubview(*row.value);
    }
    // The translucent panel goes in before the icon and the text, which lie over it.
    for (const auto& item :
        std::initializer_list<std::shared_ptr<qk::View>> { imageviewchuanyizhinann, imageZhiLiangMan, labelzhinan })
        root->addSubview(item);
    // The lambda holds a plain this and so adds no ownership; a shared pointer here would form a
    // cycle, as the page owns the button.
    btnBack->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) { pressBack(); });
}

// Adjusts the frames made by loadView() for wide screens, for Phone4 and for other phones. The
// wide branch adds offsets to the current frames, so it must run just once for each loadView(); a
// second call would push the labels further away.
void AQIViewController::setViewFrame()
{
    const Rect screen = qk::Screen::main().bounds();
    const double w = screen.width();
    const double h = screen.height();
    const bool seven = QKGlobal::isDeviceVersion() >= 7;
    if (PageLayout::current().wide) {
        for (const auto& fill : std::initializer_list<std::shared_ptr<qk::View>> { view(), imagebeijing, imageheise })
            fill->setFrame(screen);
        // dx centres the 320-point column, and dy lowers the advice by a quarter of the height
        // beyond 568. On a 768 by 1024 screen dx is 224 and dy is 114, which puts the panel at
        // 242, 620.
        const double dx = (w - 320) / 2;
        const double dy = (h - 568) / 4;
        imageviewtaitou->setFrame({ 0, 0, w, 60 });
        imageviewchuanyizhinann->setFrame({ dx + 18, dy + 506, 290, 43 });
        labelzhinan->setFrame({ dx + 53, dy + 511, 240, 33 });
        imageZhiLiangMan->setFrame({ dx + 27, dy + 482, 26, 33 });
        // The icon's bottom edge, dy + 515, reaches 9 points into the panel that starts at dy +
        // 506, so it has to be in front, as does the text lying wholly on the panel.
        view()->bringSubviewToFront(imageZhiLiangMan.get());
        view()->bringSubviewToFront(labelzhinan.get());
        // Moving by the full extra width, not half of it, keeps the time 12 points from the right
        // edge: 258 + 50 is 308 of 320, and on a 768-point screen 706 + 50 is 756.
        moveBy(labelTime, w - 320, 15);
        moveBy(fabuLabel, w - 320, 15);
        // The band word moves with its caption "空气质量", or it would sit on the scale's captions.
        for (const auto& moved : std::initializer_list<std::shared_ptr<qk::View>> { kongQiZhiLiangImageView, youLabel,
                 liangLabel, weiLabel, zhongLabel, zhongWuRanLabel, zhiLiangLable, labelyou, aqiTextLabel,
                 pm25TextLabel, pm1oTextLabel, so2TextLabel, no2TextLabel, o3TextLabel, coTextLabel, labelaqi,
                 labelpm25, labelpm10, labelso2, labelno2, labelo3, labelco })
            moveBy(moved, dx, 20);
        return;
    }
    if (PageLayout::current().is(qk::DeviceClass::Phone4)) {
        imagebeijing->setFrame({ 0, 0, 320, 548 });
        imageheise->setFrame({ 0, 0, 320, 548 });
        imageviewchuanyizhinann->setFrame({ 18, 476, 290, 46 });
        labelzhinan->setFrame({ 61, 481, 250, 33 });
        // From version 7 on, these frames replace the ones set just above, so a change to the
        // advice panel or its text has to be made in both sets.
        if (seven) {
            for (const auto& fill :
                std::initializer_list<std::shared_ptr<qk::View>> { view(), imagebeijing, imageheise })
                fill->setFrame({ 0, 0, 320, 568 });
            imageviewtaitou->setFrame({ 0, 0, 320, 60 });
            imageZhiLiangMan->setFrame({ 27, 482, 26, 33 });
            imageviewchuanyizhinann->setFrame({ 18, 506, 290, 43 });
            labelzhinan->setFrame({ 53, 511, 240, 33 });
        }
        return;
    }
    if (seven) {
        for (const auto& fill : std::initializer_list<std::shared_ptr<qk::View>> { view(), imagebeijing, imageheise })
            fill->setFrame({ 0, 0, 320, 480 });
        imageviewtaitou->setFrame({ 0, 0, 320, 60 });
    }
}

// Frames are settled first, then texts, then the band, which depends on the AQI label.
void AQIViewController::viewDidLoad()
{
    setViewFrame();
    labelTime->setText(m_strTime);
    labelaqi->setText(m_strAqi);
    labelpm10->setText(m_strPm10);
    labelpm25->setText(m_strPm25);
    labelso2->setText(m_strSo2);
    labelno2->setText(m_strNo2);
    labelo3->setText(m_strO3);
    labelco->setText(m_strCo);
    labelTitle->setText(m_strTitle + "空气质量");
    // Any non-zero type selects the traditional advice. This must stay below the line that fills
    // labelaqi, since showBand() reads that label.
    if (QKGlobal::GetJTType() != 0)
        airqualityFT();
    else
        airquality();
    if (PageLayout::current().is(qk::DeviceClass::Phone4))
        view()->setFrame({ 0, 0, 320, 548 });
    // Without a chosen background, the picture that loadView() put in stays.
    if (auto background = WeatherLooks::chosenBackground())
        imagebeijing->setImage(background);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressBack(); });
}

void AQIViewController::airquality()
{
    showBand(false);
}

void AQIViewController::airqualityFT()
{
    showBand(true);
}

// Looks up the band for the displayed AQI and updates the three things that depend on it: the
// bracketed word, the advice and the pointer. Only the advice has a traditional variant; the word
// is the same for both.
void AQIViewController::showBand(bool traditional)
{
    // Reads the label, not m_strAqi, so a new reading has to be put in the label before this is
    // called again.
    auto band = AirQualityPage::band(labelaqi->text());
    labelyou->setText("[" + band.word + "]");
    labelzhinan->setText(traditional ? band.adviceFT : band.advice);
    // setViewFrame() does not move the pointer along with the scale, so the screen width, the wide
    // flag and the version test are passed here. If the scale's offsets there change,
    // pointerCentre() has to agree with them or the pointer will miss its colour.
    auto centre = AirQualityPage::pointerCentre(band.pointerX, qk::Screen::main().bounds().width(),
        PageLayout::current().wide, QKGlobal::isDeviceVersion() >= 7);
    imagezhishi->setCenter({ centre.x, centre.y });
}

// The view is removed in the callback and not straight away, because it must still be in its
// superview while it is animated out. The callback holds it weakly, so a pending animation does
// not keep the view alive through this lambda, and if the view is already gone nothing happens.
void AQIViewController::pressBack()
{
    std::weak_ptr<qk::View> weak = view();
    Presentations::revealOut(*view(), view()->superview(), 0.4, [weak] {
        if (auto shown = weak.lock())
            shown->removeFromSuperview();
    });
}
