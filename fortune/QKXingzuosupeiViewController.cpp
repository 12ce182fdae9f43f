#include "fortune/QKXingzuosupeiViewController.h"

#include "engine/QKGlobalDevice.h"
#include "fortune/FortuneViews.h"
#include "fortune/QKXingxuopeiduineirongViewController.h"
#include "fortune/XingzuoFortune.h"
#include "fortune/XingzuoViews.h"
#include "pages/PageFrame.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr int kVirgo = 5;
// The wheel is drawn at the platform's smallest wheel height, so that rows above and below the
// chosen one show.
constexpr double kWheelHeight = 162;

// The sign's name with its final 座 replaced.
std::string withEnding(const std::string& sign, const char* ending)
{
    std::string stem = qk::hasSuffix(sign, "座") ? sign.substr(0, sign.size() - std::string("座").size()) : sign;
    return stem + ending;
}

} // namespace

using XingzuoViews::addLabel;

QKXingzuosupeiViewController::~QKXingzuosupeiViewController() = default;

std::string QKXingzuosupeiViewController::manForm(const std::string& sign)
{
    return withEnding(sign, "男");
}

std::string QKXingzuosupeiViewController::womanForm(const std::string& sign)
{
    return withEnding(sign, "女");
}

void QKXingzuosupeiViewController::loadView()
{
    auto frame = PageFrame::build(
        { .viewName = "QKXingzuosupeiViewController",
            .bar = PageFrame::Bar::Red,
            .back = PageFrame::BarButton { "supeiPressBackk", "返回", {}, [this] { PressBackk(); } } },
        qk::Owner(weak_from_this()));
    frame.setTitle("星座速配");
    statusLabel = frame.statusLabel;
    auto root = frame.view;
    setView(root);
}

void QKXingzuosupeiViewController::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width();
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        view()->setFrame(screen);
    else if (QKGlobal::isIPhone5())
        view()->setFrame({ 0, 0, 320, 568 });
    else
        view()->setFrame({ 0, 0, 320, 480 });

    double y = QKGlobal::isIPhone5() ? 140 : 120;
    double half = (W - 40) / 2;
    auto man = addLabel(*view(), "manCaption", { 20, y - 30, half, 24 }, 17);
    man->setText("男方星座");
    auto woman = addLabel(*view(), "womanCaption", { 20 + half, y - 30, half, 24 }, 17);
    woman->setText("女方星座");
    for (auto* caption : { man.get(), woman.get() }) {
        caption->setFont(qk::Font::boldSystemFont(17));
        caption->setTextAlignment(qk::TextAlignment::Center);
    }
    selectdatePickerview = std::make_shared<qk::PickerView>(qk::Rect { 20, y, W - 40, kWheelHeight });
    selectdatePickerview->setName("selectdatePickerview");
    selectdatePickerview->setDataSource(this);
    selectdatePickerview->setDelegate(this);
    selectdatePickerview->setShowsSelectionIndicator(true);
    selectdatePickerview->setBackgroundColor(qk::Color { 1, 1, 1, 0.85 });
    view()->addSubview(selectdatePickerview);
    selectdatePickerview->selectRow(kVirgo, 0, qk::Animated::No);
    selectdatePickerview->selectRow(kVirgo, 1, qk::Animated::No);

    supeiButton = std::make_shared<qk::Button>(qk::Rect { (W - 140) / 2, y + kWheelHeight + 24, 140, 40 });
    supeiButton->setName("presssupei");
    supeiButton->setTitle("速配");
    supeiButton->setTitleColor(qk::Color::white());
    supeiButton->setTitleFont(qk::Font::boldSystemFont(18));
    supeiButton->setBackgroundColor(qk::Color { 0.72, 0.09, 0.09, 1 });
    supeiButton->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this](qk::Control&) { presssupei(); });
    view()->addSubview(supeiButton);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBackk(); });
}

qk::Text QKXingzuosupeiViewController::titleForRow(qk::PickerView&, int row, int)
{
    return XingzuoFortune::nameOf(row);
}

std::shared_ptr<qk::View> QKXingzuosupeiViewController::viewForRow(
    qk::PickerView&, int row, int, std::shared_ptr<qk::View> reusing)
{
    auto label = std::dynamic_pointer_cast<qk::Label>(reusing);
    if (!label)
        label = std::make_shared<qk::Label>(qk::Rect { 0, 0, 60, 30 });
    label->setText(XingzuoFortune::nameOf(row));
    label->setBackgroundColor(qk::Color::clear());
    label->setFont(qk::Font::boldSystemFont(16));
    label->setTextAlignment(qk::TextAlignment::Center);
    return label;
}

void QKXingzuosupeiViewController::xingzuonan()
{
    yearnan = selectdatePickerview->selectedRowInComponent(0);
    strKeynan = manForm(XingzuoFortune::nameOf(yearnan));
}

void QKXingzuosupeiViewController::xingzuonv()
{
    yearnv = selectdatePickerview->selectedRowInComponent(1);
    strKeynv = womanForm(XingzuoFortune::nameOf(yearnv));
}

void QKXingzuosupeiViewController::presssupei()
{
    xingzuonan();
    xingzuonv();
    if (pairing && pairing->isViewLoaded())
        pairing->view()->removeFromSuperview();
    pairing = std::make_shared<QKXingxuopeiduineirongViewController>();
    pairing->setStrKey(strKeynan + "和" + strKeynv);
    Presentations::slideIn(*view(), pairing->view(), view()->frame().width(), 0, QKGlobal::GetAnimationTime());
}

void QKXingzuosupeiViewController::PressBackk()
{
    if (view()->isHidden())
        return;
    XingzuoViews::slideOut(*view());
}
