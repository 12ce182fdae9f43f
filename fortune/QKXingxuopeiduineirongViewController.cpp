#include "fortune/QKXingxuopeiduineirongViewController.h"

#include "engine/QKGlobalDevice.h"
#include "fortune/FortuneViews.h"
#include "fortune/XingzuoViews.h"
#include "pages/PageFrame.h"
#include "pages/SwipeBack.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "userdata/QKGlobalDatabase.h"

using XingzuoViews::addLabel;

QKXingxuopeiduineirongViewController::~QKXingxuopeiduineirongViewController() = default;

void QKXingxuopeiduineirongViewController::loadView()
{
    double W = qk::Screen::main().bounds().width();
    auto frame = PageFrame::build(
        { .viewName = "QKXingxuopeiduineirongViewController",
            .bar = PageFrame::Bar::Red,
            .back = PageFrame::BarButton { "peiduiPressBackk", "返回", {}, [this] { PressBackk(); } } },
        qk::Owner(weak_from_this()));
    frame.setTitle("速配结果");
    statusLabel = frame.statusLabel;
    auto root = frame.view;

    scrollImageView = std::make_shared<qk::ScrollView>(qk::Rect { 0, 70, 320, 410 });
    scrollImageView->setName("scrollImageView");
    root->addSubview(scrollImageView);
    auto& scroll = *scrollImageView;
    labeltaitou = addLabel(scroll, "labeltaitou", { 15, 8, W - 30, 28 }, 18);
    labeltaitou->setFont(qk::Font::boldSystemFont(18));
    labelpingfen = addLabel(scroll, "labelpingfen", { 15, 42, W - 30, 22 });
    labelbizhong = addLabel(scroll, "labelbizhong", { 15, 68, W - 30, 22 });
    txtviewContent = XingzuoViews::addReading(scroll, "txtviewContent", { 15, 111, W - 35, 30 });
    auto notes = XingzuoViews::Section::add(
        scroll, "linezhuyi", "labelzhuyishixiang", "imagezhuyishixiang", "txtviewContentzhuyi", "注意事项");
    linezhuyi = notes.line;
    labelzhuyishixiang = notes.caption;
    imagezhuyishixiang = notes.picture;
    txtviewContentzhuyi = notes.text;
    setView(root);
}

void QKXingxuopeiduineirongViewController::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    scrollImageView->setScrollEnabled(true);
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(screen);
        scrollImageView->setFrame({ 0, 80, W, H - 80 });
    } else if (QKGlobal::isIPhone5()) {
        view()->setFrame({ 0, 0, 320, 568 });
        scrollImageView->setFrame({ 0, 80, 320, 488 });
    } else {
        view()->setFrame({ 0, 0, 320, 480 });
        scrollImageView->setFrame({ 0, 70, 320, 410 });
    }
    peidui();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBackk(); });
}

void QKXingxuopeiduineirongViewController::peidui()
{
    auto rows = QKGlobal::SelectDataBySql("select * from peidui where name = ?1", 6, { m_strKey });
    // A key without a row shows empty texts.
    QKGlobal::Row row = rows.empty() ? QKGlobal::Row(6) : rows.front();
    labeltaitou->setText(row[1]);
    labelpingfen->setText(row[2]);
    labelbizhong->setText(row[3]);
    double W = qk::Screen::main().bounds().width();
    double bottom = XingzuoViews::placeReading(*txtviewContent, row[4], 15, 111, W - 35);
    XingzuoViews::Section notes { linezhuyi, labelzhuyishixiang, imagezhuyishixiang, txtviewContentzhuyi };
    bottom = notes.place(bottom, row[5], linezhuyi->frame().width(), W);
    scrollImageView->setContentSize({ 320, bottom + 20 });
}

void QKXingxuopeiduineirongViewController::PressBackk()
{
    if (view()->isHidden())
        return;
    XingzuoViews::slideOut(*view());
}
