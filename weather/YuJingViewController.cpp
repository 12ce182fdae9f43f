#include "weather/YuJingViewController.h"

#include "engine/QKGlobalDevice.h"
#include "pages/PageFrame.h"
#include "pages/PageLayout.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "weather/WarningPage.h"
#include "weather/WeatherLooks.h"
#include "weather/WeatherViews.h"

using qk::Rect;

namespace {

std::shared_ptr<qk::TextView> makeText(const char* name, Rect frame)
{
    auto text = std::make_shared<qk::TextView>(frame);
    text->setName(name);
    text->setEditable(false);
    text->setBackgroundColor(qk::Color::black().withAlpha(0.25));
    text->setTextColor(qk::Color::white());
    return text;
}

} // namespace

void YuJingViewController::loadView()
{
    auto root = std::make_shared<qk::View>(Rect { 0, 0, 320, 480 });
    root->setName("YuJingViewController");
    root->setBackgroundColor(qk::Color::black());
    setView(root);

    imagebeijing = WeatherViews::image("imagebeijing", { 0, 0, 320, 480 });
    imagebeijing->setImage(qk::Image::named("天气背景.jpg"));
    imageheise = WeatherViews::image("imageheise", { 0, 0, 320, 480 });
    imageheise->setBackgroundColor(qk::Color::black().withAlpha(0.3));
    imageviewtaitou = WeatherViews::image("imageviewtaitou", { 0, 0, 320, 60 });
    imageviewtaitou->setBackgroundColor(qk::Color::black().withAlpha(0.35));
    titleLabel = WeatherViews::label("titleLabel", { 60, 20, 200, 40 }, 18);
    titleLabel->setText("预警信息");
    titleLabel->setTextAlignment(qk::TextAlignment::Center);
    btnBack = std::make_shared<qk::Button>(Rect { 0, 20, 50, 40 });
    btnBack->setName("btnBack");
    btnBack->markAsWayBack();
    btnBack->setImage(qk::Image::named("taitou_left"));
    zaihaiImageView = WeatherViews::image("zaihaiImageView", { 20, 72, 36, 36 });
    zaihaiImageView->setImage(qk::Image::named("黄色预警"));
    zaihaiLabel = WeatherViews::label("zaihaiLabel", { 66, 75, 220, 30 }, 16);
    zaihaiLabel->setText("气象灾害预警");
    yujingfenleiImageView = WeatherViews::image("yujingfenleiImageView", { 20, 120, 40, 40 });
    yujingImageView = WeatherViews::image("yujingImageView", { 68, 120, 40, 40 });
    yujingLabel = WeatherViews::label("yujingLabel", { 118, 125, 180, 30 }, 17);
    yujingTextView = makeText("yujingTextView", { 15, 172, 290, 150 });
    shuomingTextView = makeText("shuomingTextView", { 15, 330, 290, 140 });
    for (const auto& item : std::initializer_list<std::shared_ptr<qk::View>> { imagebeijing, imageheise,
             imageviewtaitou, titleLabel, btnBack, zaihaiImageView, zaihaiLabel, yujingfenleiImageView, yujingImageView,
             yujingLabel, yujingTextView, shuomingTextView })
        root->addSubview(item);
    btnBack->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) { pressBack(); });
}

void YuJingViewController::setViewFrame()
{
    const Rect screen = qk::Screen::main().bounds();
    if (PageLayout::current().is(qk::DeviceClass::Phone4)) {
        imagebeijing->setFrame({ 0, 0, 320, 548 });
        imageheise->setFrame({ 0, 0, 320, 548 });
    }
    if (QKGlobal::isDeviceVersion() < 7)
        return;
    imageviewtaitou->setFrame({ 0, 0, screen.width(), 60 });
    if (PageLayout::current().wide) {
        for (const auto& fill : std::initializer_list<std::shared_ptr<qk::View>> { view(), imagebeijing, imageheise })
            fill->setFrame(screen);
        const double shift = (screen.width() - 320) / 2;
        for (const auto& moved : std::initializer_list<std::shared_ptr<qk::View>> { titleLabel, yujingImageView,
                 yujingfenleiImageView, yujingLabel, yujingTextView, zaihaiImageView, zaihaiLabel, shuomingTextView }) {
            auto frame = moved->frame();
            moved->setFrame({ frame.x() + shift, frame.y(), frame.width(), frame.height() });
        }
        return;
    }
    const Rect page { 0, 0, 320, PageLayout::current().is(qk::DeviceClass::Phone4) ? 568.0 : 480.0 };
    for (const auto& fill : std::initializer_list<std::shared_ptr<qk::View>> { view(), imagebeijing, imageheise })
        fill->setFrame(page);
}

void YuJingViewController::viewDidLoad()
{
    setViewFrame();
    view()->sendSubviewToBack(imageheise.get());
    view()->sendSubviewToBack(imagebeijing.get());
    for (const auto& hidden : std::initializer_list<std::shared_ptr<qk::View>> {
             yujingImageView, yujingLabel, yujingfenleiImageView, zaihaiImageView, zaihaiLabel })
        hidden->setHidden(true);
    onGetResponse();
    if (auto background = WeatherLooks::chosenBackground())
        imagebeijing->setImage(background);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressBack(); });
}

void YuJingViewController::onGetResponse()
{
    auto request = getYuJingData::request();
    if (!request) {
        fill(std::nullopt);
        return;
    }
    if (!m_feedQueue) {
        m_feedQueue = qk::RequestQueue::create();
        m_feedQueue->setOwner(qk::Owner(weak_from_this()));
        m_feedQueue->go();
    }
    m_feedQueue->addRequest(
        std::move(*request), [this](const qk::HTTPResult& result) { fill(getYuJingData::readAnswer(result)); });
}

void YuJingViewController::fill(const std::optional<std::vector<WarningItem>>& items)
{
    for (const auto& shown : std::initializer_list<std::shared_ptr<qk::View>> {
             yujingImageView, yujingLabel, yujingfenleiImageView, zaihaiImageView, zaihaiLabel })
        shown->setHidden(false);
    qk::Plist explanations = WarningPage::explanationList();
    m_dataItems = WarningFeed::linkedItems(items.value_or(std::vector<WarningItem> {}));
    m_yujingTitleArr.clear();
    m_yujingDescription.clear();
    for (const auto& item : m_dataItems) {
        m_yujingTitleArr.push_back(item.title);
        m_yujingDescription.push_back(item.description);
    }
    if (m_yujing.empty())
        return;
    auto content = WarningPage::content(m_dataItems, m_yujing, explanations);
    shuomingTextView->setText(content.explanation);
    yujingTextView->setText(content.description);
    if (content.tail.empty())
        return;
    yujingChengDu(content.tail);
    yujingFenLei(content.tail);
}

void YuJingViewController::yujingFenLei(const std::string& tail)
{
    if (auto look = WarningFeed::typeLook(tail)) {
        yujingfenleiImageView->setImage(qk::Image::named(look->picture));
        yujingLabel->setText(look->line);
    }
}

void YuJingViewController::yujingChengDu(const std::string& tail)
{
    if (auto picture = WarningFeed::colourPicture(tail))
        yujingImageView->setImage(qk::Image::named(*picture));
}

void YuJingViewController::pressBack()
{
    // The page leaves its opener's view when the reveal is over.
    std::weak_ptr<qk::View> weak = view();
    Presentations::revealOut(*view(), view()->superview(), 0.4, [weak] {
        if (auto shown = weak.lock())
            shown->removeFromSuperview();
    });
}
