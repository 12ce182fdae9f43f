#include "tools/CompassViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/SwipeBack.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <array>
#include <numbers>

namespace {

constexpr qk::Size kDialSize { 210, 207 };
constexpr double kGodViewHeight = 88;

struct Direction {
    std::array<const char*, 2> names; // simplified, traditional
    CompassViewController::Place place;
};

constexpr double kPi = std::numbers::pi;
// Each direction sits on a ring around the dial's centre (105, 103.5), its icon facing outwards.
const std::array<Direction, 8> kDirections { {
    { { "正北", "正北" }, { { 105, -25 }, 0 } },
    { { "东北", "東北" }, { { 200, 15 }, kPi / 4 } },
    { { "正东", "正東" }, { { 235, 105 }, kPi / 2 } },
    { { "东南", "東南" }, { { 200, 193 }, 3 * kPi / 4 } },
    { { "正南", "正南" }, { { 105, 232 }, kPi } },
    { { "西南", "西南" }, { { 15, 193 }, 5 * kPi / 4 } },
    { { "正西", "正西" }, { { -20, 105 }, 3 * kPi / 2 } },
    { { "西北", "西北" }, { { 15, 15 }, 7 * kPi / 4 } },
} };

struct GodButton {
    int tag;
    const char* name;
    const char* title;
};
constexpr std::array<GodButton, 3> kGodButtons { {
    { 101, "caiShenButton", "财神" },
    { 102, "fuShenButton", "福神" },
    { 103, "xiShenButton", "喜神" },
} };

} // namespace

std::optional<CompassViewController::Place> CompassViewController::placeForDirection(const std::string& name)
{
    for (const auto& direction : kDirections) {
        if (name == direction.names[0] || name == direction.names[1])
            return direction.place;
    }
    return std::nullopt;
}

void CompassViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "CompassView" }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText("罗盘");
    m_frame.addBackBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
    setView(m_frame.view);
}

std::shared_ptr<qk::ImageView> CompassViewController::makeIcon(const char* picture, const char* name, qk::Size size)
{
    auto icon = std::make_shared<qk::ImageView>(qk::Image::named(picture));
    icon->setName(name);
    icon->setBounds({ 0, 0, size.width, size.height });
    icon->setHidden(true);
    arrowImageView->addSubview(icon);
    return icon;
}

void CompassViewController::viewDidLoad()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    double width = bounds.width(), height = bounds.height();

    arrowImageView = std::make_shared<qk::ImageView>(qk::Image::named("罗盘.png"));
    arrowImageView->setName("arrowImageView");
    arrowImageView->setBounds({ 0, 0, kDialSize.width, kDialSize.height });
    godView = std::make_shared<qk::View>();
    godView->setName("godView");
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        arrowImageView->setCenter({ 160 + (width - 320) / 2, 258 + (height - 568) / 2 });
        godView->setFrame({ 0, height - 127, width, kGodViewHeight });
    } else if (QKGlobal::isIPhone5()) {
        arrowImageView->setCenter({ 160, 258 });
        godView->setFrame({ 0, 441, 320, kGodViewHeight });
    } else {
        arrowImageView->setCenter({ 160, 200 });
        godView->setFrame({ 0, 353, 320, kGodViewHeight });
    }
    view()->addSubview(arrowImageView);

    // Wealth and joy come at half their picture's size; fortune has a size of its own.
    qk::Size cai = qk::Image::named("财神.png").size(), xi = qk::Image::named("喜神.png").size();
    caiImageView = makeIcon("财神.png", "caiImageView", { cai.width / 2, cai.height / 2 });
    fuImageView = makeIcon("福神.png", "fuImageView", { 39, 55 });
    xiImageView = makeIcon("喜神.png", "xiImageView", { xi.width / 2, xi.height / 2 });

    double step = godView->bounds().width() / double(kGodButtons.size());
    for (std::size_t i = 0; i < kGodButtons.size(); ++i) {
        const auto& god = kGodButtons[i];
        auto button = std::make_shared<qk::Button>(qk::Rect { step * double(i) + (step - 80) / 2, 22, 80, 44 });
        button->setName(god.name);
        button->setTag(god.tag);
        button->setTitle(god.title);
        button->setTitleColor(qk::Color::white());
        button->setTitleFont(qk::Font::boldSystemFont(17));
        button->setBackgroundColor(qk::Color { 0.72, 0.16, 0.12, 0.9 });
        button->setCornerRadius(6);
        button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this, tag = god.tag](qk::Control&) { godButtonAction(tag); });
        godView->addSubview(button);
    }
    view()->addSubview(godView);

    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressBack(); });

    locationManager = std::make_unique<qk::LocationManager>();
    locationManager->setDelegate(this);
    if (qk::LocationManager::headingAvailable()) {
        locationManager->setDesiredAccuracy(-1); // the best there is
        locationManager->setHeadingFilter(-1); // every change
        locationManager->startUpdatingHeading();
    }
}

qk::ImageView* CompassViewController::iconFor(int tag, std::string& direction, int*& turned)
{
    // The almanac lists wealth, joy, fortune; the buttons are wealth, fortune, joy.
    std::size_t index = 0;
    qk::ImageView* icon = nullptr;
    switch (tag) {
    case 101:
        index = 0, icon = caiImageView.get(), turned = &m_caiFlag;
        break;
    case 102:
        index = 2, icon = fuImageView.get(), turned = &m_fuFlag;
        break;
    case 103:
        index = 1, icon = xiImageView.get(), turned = &m_xiFlag;
        break;
    default:
        return nullptr;
    }
    direction = index < m_godArray.size() ? m_godArray[index] : std::string();
    return icon;
}

void CompassViewController::locationManagerDidUpdateHeading(const qk::Heading& heading)
{
    if (!arrowImageView)
        return;
    arrowImageView->setTransform(qk::AffineTransform::identity());
    arrowImageView->setTransform(
        qk::AffineTransform::rotation(double(float(heading.magneticHeading * -std::numbers::pi / 180))));
    std::string direction;
    int* turned = nullptr;
    if (auto* icon = iconFor(m_flag, direction, turned)) {
        if (auto place = placeForDirection(direction))
            icon->setCenter(place->center);
    }
}

void CompassViewController::godButtonAction(int tag)
{
    std::string direction;
    int* turned = nullptr;
    auto* icon = iconFor(tag, direction, turned);
    if (!icon)
        return;
    m_flag = tag;
    for (auto* each : { caiImageView.get(), fuImageView.get(), xiImageView.get() })
        each->setHidden(each != icon);
    auto place = placeForDirection(direction);
    if (!place)
        return;
    icon->setCenter(place->center);
    if (*turned == 0) {
        *turned = 1;
        icon->setTransform(qk::AffineTransform::rotation(place->angle));
    }
}

void CompassViewController::pressBack()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
