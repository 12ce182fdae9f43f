#include "tools/QKUnitConversionViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/SwipeBack.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tools/QKUnitChangeViewController.h"
#include "tools/UnitConversion.h"

#include <cmath>

namespace {

std::shared_ptr<QKUnitChangeViewController> makePage(int tag)
{
    switch (tag) {
    case 11:
        return std::make_shared<QKlengthChangeViewController>();
    case 12:
        return std::make_shared<QKweightChangeViewController>();
    case 13:
        return std::make_shared<QKCapacityChangeViewController>();
    case 14:
        return std::make_shared<QKareaChangeViewController>();
    case 15:
        return std::make_shared<QKRAMChangeViewController>();
    case 16:
        return std::make_shared<QKtemperatureChangeViewController>();
    default:
        return nullptr;
    }
}

} // namespace

void QKUnitConversionViewController::loadView()
{
    m_frame = PageFrame::build(
        { .viewName = "QKUnitConversionView", .background = qk::Image() }, qk::Owner(weak_from_this()));
    m_frame.titleLabel->setText("单位换算");
    m_frame.addBackBarButton("back", "返回", { 5, 22, 50, 30 }, [this] { back(); });
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    imageViewbeijing = std::make_shared<qk::ImageView>(m_frame.view->bounds());
    imageViewbeijing->setName("imageViewbeijing");
    imageViewbeijing->setHidden(true);
    m_frame.view->insertSubview(imageViewbeijing, 0);

    double width = m_frame.view->bounds().width();
    double height = m_frame.view->bounds().height();
    // Six rows spread down the pane, closer on the short screen.
    double step = std::min(64.0, (height - 58 - 28 - 20) / 6);
    for (int i = 0; i < 6; ++i) {
        int tag = 11 + i;
        qk::Rect frame { (width - 280) / 2, 58 + 16 + step * i, 280, 48 };
        auto picture = std::make_shared<qk::ImageView>(frame);
        picture->setName("imageViewdanwei" + std::to_string(i + 1));
        picture->setImage(qk::Image::named("未选中长.png"));
        m_frame.view->addSubview(picture);
        imageViewdanwei[std::size_t(i)] = picture;
        auto button = std::make_shared<qk::Button>(frame);
        button->setName("selectPress" + std::to_string(tag));
        button->setTag(tag);
        button->setTitle(UnitConversion::table(UnitConversion::Quantity(i)).title);
        button->setTitleColor(qk::Color { 0.2, 0.2, 0.2, 1 });
        button->setTitleFont(qk::Font::systemFont(18));
        button->addTarget(
            qk::ControlEvent::TouchUpInside, m_frame.owner, [this](qk::Control& sender) { selectPress(sender.tag()); });
        m_frame.view->addSubview(button);
        entries[std::size_t(i)] = button;
    }
    setView(m_frame.view);
}

void QKUnitConversionViewController::viewDidLoad()
{
    initBackgroundView();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { back(); });
}

void QKUnitConversionViewController::initBackgroundView()
{
    imageView->setImage(QKGlobal::setBackGroundImageView());
}

void QKUnitConversionViewController::selectPress(int tag)
{
    auto page = makePage(tag);
    if (!page)
        return;
    for (int i = 0; i < 6; ++i)
        imageViewdanwei[std::size_t(i)]->setImage(qk::Image::named(11 + i == tag ? "选中长.png" : "未选中长.png"));
    auto* navigation = navigationController();
    if (!navigation)
        return;
    // The push owns the page; its view only slides in from just right of the screen.
    navigation->pushViewController(page, qk::Animated::Yes);
    auto pageView = page->view();
    double width = std::floor(pageView->frame().width());
    qk::performWithoutAnimation([&] {
        pageView->setTransform(qk::AffineTransform::translation(width, 0));
        pageView->setHidden(false);
    });
    qk::animate(QKGlobal::GetAnimationTime(), [&] { pageView->setTransform(qk::AffineTransform::translation(0, 0)); });
}

void QKUnitConversionViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
