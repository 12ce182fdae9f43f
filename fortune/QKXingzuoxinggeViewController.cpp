#include "fortune/QKXingzuoxinggeViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "fortune/FortuneViews.h"
#include "fortune/QKXingzuotanmiViewController.h"
#include "fortune/XingzuoFortune.h"
#include "pages/SwipeBack.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

using XingzuoViews::addLabel;

QKXingzuoxinggeViewController::~QKXingzuoxinggeViewController() = default;

void QKXingzuoxinggeViewController::loadView()
{
    // Laid out for a 320 x 480 screen; viewDidLoad fits it to the device.
    auto frame = FortuneViews::Frame::build(
        "QKXingzuoxinggeViewController", "xinggePressBackk", qk::Owner(weak_from_this()), [this] { PressBackk(); });
    auto root = frame.view;
    headView = frame.headView;
    statusLabel = frame.statusLabel;
    auto title = FortuneViews::titleButton(
        *headView, "xinggeShowxingzuo", qk::Owner(weak_from_this()), [this] { showxingzuo(); });
    titleLabel = title.label;

    scrollImageView = std::make_shared<qk::ScrollView>(qk::Rect { 0, 70, 320, 403 });
    scrollImageView->setName("scrollImageView");
    root->addSubview(scrollImageView);
    auto& scroll = *scrollImageView;
    imagexingzuo = std::make_shared<qk::ImageView>();
    imagexingzuo->setName("imagexingzuo");
    imagexingzuo->setFrame({ 15, 12, 80, 80 });
    scroll.addSubview(imagexingzuo);
    labelname = addLabel(scroll, "labelname", { 110, 6, 195, 30 }, 20);
    labelname->setFont(qk::Font::boldSystemFont(20));
    labeltime = addLabel(scroll, "labeltime", { 110, 38, 195, 22 });
    luckyColorLabel = addLabel(scroll, "luckyColorLabel", { 110, 62, 75, 22 });
    luckyColorLabel->setText("幸运颜色：");
    labelcolor = addLabel(scroll, "labelcolor", { 185, 62, 120, 22 });
    addLabel(scroll, "luckyNumberLabel", { 110, 86, 75, 22 })->setText("幸运数字：");
    labelnumber = addLabel(scroll, "labelnumber", { 185, 86, 120, 22 });
    addLabel(scroll, "supeiCaption", { 15, 112, 75, 22 })->setText("速配星座：");
    labelsupei = addLabel(scroll, "labelsupei", { 90, 112, 215, 22 });
    auto line = addLabel(scroll, "line", { 10, 141, 300, 0.5 });
    line->setBackgroundColor(qk::Color { 0.72, 0.09, 0.09, 1 });
    auto caption = addLabel(scroll, "characterCaption", { 15, 146, 150, 26 }, 17);
    caption->setFont(qk::Font::boldSystemFont(17));
    caption->setText("性格特点");
    txtviewContent = XingzuoViews::addReading(scroll, "txtviewContent", { 15, 175, 291, 100 });
    setView(root);
}

void QKXingzuoxinggeViewController::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    scrollImageView->setScrollEnabled(true);
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(screen);
        scrollImageView->setFrame({ 0, 70, W, H - 69 });
        qk::Rect time = labeltime->frame();
        labeltime->setFrame({ luckyColorLabel->frame().x(), time.y(), time.width(), time.height() });
    } else if (QKGlobal::isIPhone5()) {
        view()->setFrame({ 0, 0, 320, 568 });
        scrollImageView->setFrame({ 0, 70, 320, 498 });
    } else {
        view()->setFrame({ 0, 0, 320, 480 });
        scrollImageView->setFrame({ 0, 70, 320, 403 });
    }
    if (!m_xingzuo.empty())
        strKey = m_xingzuo;
    else
        changeXingZuo();
    LoadData();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBackk(); });
}

void QKXingzuoxinggeViewController::changeXingZuo()
{
    year = XingzuoFortune::chosenSign();
    strKey = XingzuoFortune::shownName(year);
}

void QKXingzuoxinggeViewController::LoadData()
{
    dataAry.clear();
    for (const auto& item : QKGlobal::GetXingzuoDescaption().get(strKey).items())
        dataAry.push_back(item.string());
    // A sign without texts leaves the labels and the text empty.
    if (dataAry.size() < 6)
        dataAry.assign(6, std::string());
    titleLabel->setText(strKey);
    labelname->setText(dataAry[0]);
    labeltime->setText(dataAry[1]);
    labelcolor->setText(dataAry[2]);
    labelnumber->setText(dataAry[3]);
    labelsupei->setText(dataAry[4]);
    std::string picture = QKGlobal::GetResourcesFilePath(strKey, "png");
    imagexingzuo->setImage(picture.empty() ? qk::Image {} : qk::Image::fromFile(picture));
    double W = qk::Screen::main().bounds().width();
    double bottom = XingzuoViews::placeReading(*txtviewContent, dataAry[5], 15, 175, W - 29);
    scrollImageView->setContentSize({ 320, bottom + 10 });
}

void QKXingzuoxinggeViewController::showxingzuo()
{
    chooser.show(
        *view(), qk::Owner(weak_from_this()), [this] { toolbarItemCancelPressed(); },
        [this] { toolbarItemDonePressed(); });
}

void QKXingzuoxinggeViewController::toolbarItemCancelPressed()
{
    chooser.hide();
}

void QKXingzuoxinggeViewController::toolbarItemDonePressed()
{
    chooser.hide();
    year = chooser.selectedSign();
    strKey = XingzuoFortune::nameOf(year);
    LoadData();
    // The choice is the user's sign everywhere, also when the page was pushed for another one.
    XingzuoFortune::storeChosenSign(year);
}

void QKXingzuoxinggeViewController::PressBackk()
{
    if (!m_xingzuo.empty()) {
        if (auto* navigation = navigationController())
            navigation->popViewController(qk::Animated::Yes);
        return;
    }
    if (view()->isHidden())
        return;
    XingzuoViews::slideOut(*view());
    if (auto hub = m_qkxingzuotanmiViewController.lock())
        hub->reload();
}
