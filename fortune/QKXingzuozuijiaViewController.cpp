#include "fortune/QKXingzuozuijiaViewController.h"

#include "engine/QKGlobalDevice.h"
#include "fortune/FortuneViews.h"
#include "fortune/QKXingzuotanmiViewController.h"
#include "fortune/XingzuoFortune.h"
#include "pages/PageFrame.h"
#include "pages/SwipeBack.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "userdata/QKGlobalDatabase.h"

using XingzuoViews::addLabel;

QKXingzuozuijiaViewController::~QKXingzuozuijiaViewController() = default;

void QKXingzuozuijiaViewController::loadView()
{
    double W = qk::Screen::main().bounds().width();
    auto frame = PageFrame::build(
        { .viewName = "QKXingzuozuijiaViewController",
            .bar = PageFrame::Bar::Red,
            .back = PageFrame::BarButton { "zuijiaPressBackk", "返回", {}, [this] { PressBackk(); } } },
        qk::Owner(weak_from_this()));
    auto root = frame.view;
    headView = frame.headView;
    statusLabel = frame.statusLabel;
    titleLabel = FortuneViews::titleButton(*headView, "zuijiaShowxingzuo", qk::Owner(weak_from_this()), [this] {
        showxingzuo();
    }).label;

    scrollImageView = std::make_shared<qk::ScrollView>(qk::Rect { 0, 75, 320, 405 });
    scrollImageView->setName("scrollImageView");
    root->addSubview(scrollImageView);
    auto& scroll = *scrollImageView;
    labeltaitou = addLabel(scroll, "labeltaitou", { 15, 8, W - 30, 28 }, 18);
    labeltaitou->setFont(qk::Font::boldSystemFont(18));
    txtviewContentfirst = XingzuoViews::addReading(scroll, "txtviewContentfirst", { 15, 43, W - 35, 30 });
    auto second = XingzuoViews::Section::add(
        scroll, "linesecond", "labelsecond", "imgaviewsecond", "txtviewContentsecond", "其次相配");
    linesecond = second.line;
    labelsecond = second.caption;
    imgaviewsecond = second.picture;
    txtviewContentsecond = second.text;
    auto third = XingzuoViews::Section::add(
        scroll, "linethird", "labelthird", "imgaviewthird", "txtviewContentthird", "需要磨合");
    linethird = third.line;
    labelthird = third.caption;
    imgaviewthird = third.picture;
    txtviewContentthird = third.text;
    setView(root);
}

void QKXingzuozuijiaViewController::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    scrollImageView->setScrollEnabled(true);
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(screen);
        scrollImageView->setFrame({ 0, 75, W, H - 75 });
    } else if (QKGlobal::isIPhone5()) {
        view()->setFrame({ 0, 0, 320, 568 });
        scrollImageView->setFrame({ 0, 75, 320, 493 });
    } else {
        view()->setFrame({ 0, 0, 320, 480 });
        scrollImageView->setFrame({ 0, 75, 320, 405 });
    }
    changeXingZuo();
    LoadData();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBackk(); });
}

void QKXingzuozuijiaViewController::changeXingZuo()
{
    year = XingzuoFortune::chosenSign();
    strKey = XingzuoFortune::shownName(year);
}

void QKXingzuozuijiaViewController::LoadData()
{
    auto rows = QKGlobal::SelectDataBySql("select * from character where name = ?1", 11, { strKey });
    // A sign without a row shows empty texts.
    QKGlobal::Row row = rows.empty() ? QKGlobal::Row(11) : rows.front();
    double W = qk::Screen::main().bounds().width();
    titleLabel->setText(strKey);
    labeltaitou->setText(rows.empty() ? std::string() : row[2] + "的佳配");
    double bottom = XingzuoViews::placeReading(*txtviewContentfirst, row[8], 15, 43, W - 35);
    XingzuoViews::Section second { linesecond, labelsecond, imgaviewsecond, txtviewContentsecond };
    bottom = second.place(bottom, row[9], W - 17, W);
    XingzuoViews::Section third { linethird, labelthird, imgaviewthird, txtviewContentthird };
    bottom = third.place(bottom, row[10], W - 17, W);
    scrollImageView->setContentSize({ W, bottom + 30 });
}

void QKXingzuozuijiaViewController::showxingzuo()
{
    chooser.show(
        *view(), qk::Owner(weak_from_this()), [this] { toolbarItemCancelPressed(); },
        [this] { toolbarItemDonePressed(); });
}

void QKXingzuozuijiaViewController::toolbarItemCancelPressed()
{
    chooser.hide();
}

void QKXingzuozuijiaViewController::toolbarItemDonePressed()
{
    chooser.hide();
    year = chooser.selectedSign();
    strKey = XingzuoFortune::nameOf(year);
    LoadData();
    XingzuoFortune::storeChosenSign(year);
}

void QKXingzuozuijiaViewController::PressBackk()
{
    if (view()->isHidden())
        return;
    XingzuoViews::slideOut(*view());
    if (auto hub = m_qkxingzuotanmiViewController.lock())
        hub->reload();
}
