#include "weather/WeatherPageFrame.h"

#include "pages/SwipeBack.h"

#include "engine/QKGlobalTheme.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "weather/WeatherLooks.h"

namespace {
constexpr double kBottomMargin = 28;
constexpr double kHeaderHeight = 60;
} // namespace

WeatherPageFrame WeatherPageFrame::build(const std::string& viewName, qk::Owner owner, std::function<void()> back)
{
    WeatherPageFrame frame;
    qk::Rect bounds = qk::Screen::main().bounds();
    frame.view = std::make_shared<qk::View>(bounds);
    frame.view->setName(viewName);
    frame.view->setClipsToBounds(true);
    frame.view->setBackgroundColor(qk::Color::white());

    frame.backgroundImageVIew = std::make_shared<qk::ImageView>(bounds);
    frame.backgroundImageVIew->setName("backgroundImageVIew");
    frame.backgroundImageVIew->setContentMode(qk::ContentMode::AspectFill);
    frame.backgroundImageVIew->setImage(QKGlobal::setBackGroundImageView());
    frame.view->addSubview(frame.backgroundImageVIew);

    frame.imagesxMiddle = std::make_shared<qk::ImageView>(
        qk::Rect { 0, kBarHeight, bounds.width(), bounds.height() - kBarHeight - kBottomMargin });
    frame.imagesxMiddle->setName("imagesxMiddle");
    frame.imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.85 });
    frame.view->addSubview(frame.imagesxMiddle);

    frame.imageviewyoumengtaitou = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, bounds.width(), kHeaderHeight });
    frame.imageviewyoumengtaitou->setName("imageviewyoumengtaitou");
    frame.view->addSubview(frame.imageviewyoumengtaitou);

    frame.imagesxTop = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, bounds.width(), kBarHeight });
    frame.imagesxTop->setName("imagesxTop");
    frame.imagesxTop->setImage(qk::Image::named("sx_top.png"));
    frame.view->addSubview(frame.imagesxTop);

    frame.titleLabel = std::make_shared<qk::Label>(qk::Rect { 60, 22, bounds.width() - 120, 30 });
    frame.titleLabel->setName("titleLabel");
    frame.titleLabel->setTextColor(qk::Color::white());
    frame.titleLabel->setFont(qk::Font::boldSystemFont(18));
    frame.titleLabel->setTextAlignment(qk::TextAlignment::Center);
    frame.view->addSubview(frame.titleLabel);

    frame.backButton = std::make_shared<qk::Button>(qk::Rect { 5, 22, 50, 30 });
    frame.backButton->setName("back");
    frame.backButton->setTitle("返回", qk::Normal);
    frame.backButton->setTitleColor(qk::Color::white(), qk::Normal);
    frame.backButton->addTarget(qk::ControlEvent::TouchUpInside, owner, [back](qk::Control&) { back(); });
    frame.view->addSubview(frame.backButton);

    addSwipeBack(*frame.view, owner, back);
    return frame;
}

qk::Rect WeatherPageFrame::content() const
{
    qk::Rect bounds = view->bounds();
    return { 0, kBarHeight + 6, bounds.width(), bounds.height() - kBarHeight - 6 - kBottomMargin };
}

qk::Image WeatherPageFrame::weatherBackground()
{
    auto background = WeatherLooks::backgroundOfFlag(qk::UserDefaults::standard().stringForKey("beijingFlag"));
    if (!background)
        return {};
    return qk::Image::named(WeatherLooks::backgroundPictures(*background).first);
}
