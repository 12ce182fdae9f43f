#include "fortune/QKXingzuotanmiViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "fortune/FortuneViews.h"
#include "fortune/QKXingzuosupeiViewController.h"
#include "fortune/QKXingzuoxinggeViewController.h"
#include "fortune/QKXingzuozuijiaViewController.h"
#include "pages/EmptyNote.h"
#include "pages/PageFrame.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/XingzuoCardRefresh.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

namespace {

constexpr int kFirstStarTag = 11;
const qk::Color kRed { 0.72, 0.09, 0.09, 1 };
// The day not shown: dark enough to read on the page's pale ground.
const qk::Color kGrey { 110 / 255.0, 110 / 255.0, 110 / 255.0, 1 };
constexpr const char* kTabs[4][2] = { { "星运.png", "星运红.png" }, { "性格.png", "性格红.png" },
    { "速配.png", "速配红.png" }, { "最佳.png", "最佳红.png" } };
constexpr const char* kTabTitles[4] = { "星运", "性格", "速配", "最佳" };

} // namespace

using XingzuoViews::addLabel;

QKXingzuotanmiViewController::~QKXingzuotanmiViewController() = default;

void QKXingzuotanmiViewController::loadView()
{
    double W = qk::Screen::main().bounds().width(), H = qk::Screen::main().bounds().height();
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    root->setName("QKXingzuotanmiViewController");
    backgroudImageView = FortuneViews::background();
    root->addSubview(backgroudImageView);
    auto bar = PageFrame::redBar("PressBackk", qk::Owner(weak_from_this()), [this] { PressBackk(); });
    topImageView = bar.view;
    backBtn = bar.back;
    root->addSubview(topImageView);
    statusLabel = std::make_shared<qk::Label>(qk::Rect { 0, 0, 320, 20 });
    statusLabel->setName("statusLabel");
    auto signButton = FortuneViews::titleButton(
        *topImageView, "showXingZuo", qk::Owner(weak_from_this()), [this] { showXingZuo(); });
    titleButton = signButton.button;
    titleLabel = signButton.label;

    scrollView = std::make_shared<qk::ScrollView>(qk::Rect { 0, 60, 320, 373 });
    scrollView->setName("scrollView");
    root->addSubview(scrollView);
    auto dayButton = [&](const char* name, const char* title, double x, std::shared_ptr<qk::ImageView>& image,
                         void (QKXingzuotanmiViewController::*action)()) {
        image = std::make_shared<qk::ImageView>();
        image->setFrame({ x, 6, 130, 30 });
        scrollView->addSubview(image);
        auto button = std::make_shared<qk::Button>(qk::Rect { x, 6, 130, 30 });
        button->setName(name);
        button->setTitle(title);
        button->setTitleFont(qk::Font::boldSystemFont(15));
        button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this, action](qk::Control&) { (this->*action)(); });
        scrollView->addSubview(button);
        return button;
    };
    double middle = (W - 320) / 2;
    todayButton
        = dayButton("todayAction", "今日运势", 20 + middle / 2, todayImage, &QKXingzuotanmiViewController::todayAction);
    tomorrowButton = dayButton(
        "tomorrowAction", "明日运势", 170 + middle * 1.5, tomorrowImage, &QKXingzuotanmiViewController::tomorrowAction);
    double s = W == 414 ? 10 : 5;
    addLabel(*scrollView, "fortuneCaption", { 14, 44, 48, 20 })->setText("综合：");
    addLabel(*scrollView, "loveCaption", { s + 167 + middle, 44, 48, 20 })->setText("爱情：");
    addLabel(*scrollView, "workCaption", { 14, 73, 48, 20 })->setText("工作：");
    addLabel(*scrollView, "moneyCaption", { s + 167 + middle, 74, 48, 20 })->setText("财运：");
    lineLabelOne = addLabel(*scrollView, "lineLabelOne", { 10, 100, 300, 1 });
    lineLabelOne->setBackgroundColor(kRed);
    struct Row {
        const char* caption;
        const char* name;
        std::shared_ptr<qk::Label>* label;
    };
    const Row rows[] = { { "幸运颜色：", "colorLabel", &colorLabel }, { "幸运数字：", "numLabel", &numLabel },
        { "健康指数：", "helthLabel", &helthLabel }, { "速配星座：", "supeiLabel", &supeiLabel } };
    for (std::size_t i = 0; i < 4; ++i) {
        double y = 106 + 21 * double(i);
        addLabel(*scrollView, std::string(rows[i].name) + "Caption", { 14, y, 80, 20 })->setText(rows[i].caption);
        *rows[i].label = addLabel(*scrollView, rows[i].name, { 94, y, W - 110, 20 });
    }
    lineLabelTwo = addLabel(*scrollView, "lineLabelTwo", { 10, 191, 300, 1 });
    lineLabelTwo->setBackgroundColor(kRed);
    contantText = XingzuoViews::addReading(*scrollView, "contantText", { 11, 195, W - 31, 100 });

    // The four tabs along the bottom.
    std::shared_ptr<qk::View>* tabViews[] = { &xingyunView, &xinggeView, &supeiView, &zuijiaView };
    std::shared_ptr<qk::ImageView>* tabImages[] = { &xingyunImage, &xinggeImage, &supeiImage, &zuijiaImage };
    const char* tabNames[] = { "xingyunView", "xinggeView", "supeiView", "zuijiaView" };
    void (QKXingzuotanmiViewController::*opens[])() = { nullptr, &QKXingzuotanmiViewController::showXingzuoxingge,
        &QKXingzuotanmiViewController::showXingzuosupei, &QKXingzuotanmiViewController::showXingzuozuijia };
    double tabWidth = W / 4;
    for (int i = 0; i < 4; ++i) {
        auto tab = std::make_shared<qk::View>(qk::Rect { tabWidth * i, H - 49, tabWidth, 49 });
        tab->setName(tabNames[i]);
        tab->setBackgroundColor(qk::Color { 1, 1, 1, 0.92 });
        auto image = std::make_shared<qk::ImageView>(qk::Image::named(kTabs[i][0]));
        image->setFrame({ (tabWidth - 26) / 2, 4, 26, 26 });
        tab->addSubview(image);
        auto caption = std::make_shared<qk::Label>(qk::Rect { 0, 30, tabWidth, 16 });
        caption->setText(kTabTitles[i]);
        caption->setFont(qk::Font::systemFont(11));
        caption->setTextColor(kRed);
        caption->setTextAlignment(qk::TextAlignment::Center);
        tab->addSubview(caption);
        auto button = std::make_shared<qk::Button>(tab->bounds());
        button->setName(std::string("tab") + std::to_string(i + 1));
        button->setTag(i + 1);
        button->addTarget(qk::ControlEvent::TouchDown, qk::Owner(weak_from_this()),
            [this, tag = i + 1](qk::Control&) { touchDownAction(tag); });
        if (opens[i]) {
            button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
                [this, open = opens[i]](qk::Control&) { (this->*open)(); });
        }
        tab->addSubview(button);
        root->addSubview(tab);
        *tabViews[i] = tab;
        *tabImages[i] = image;
    }
    setView(root);
}

void QKXingzuotanmiViewController::layOut()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double W = screen.width(), H = screen.height();
    backgroudImageView->setFrame(screen);
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        view()->setFrame(screen);
        scrollView->setFrame({ 0, 60, W, H - 20 });
    } else if (QKGlobal::isIPhone5()) {
        view()->setFrame({ 0, 0, 320, 568 });
        scrollView->setFrame({ 0, 60, 320, 548 });
    } else {
        view()->setFrame({ 0, 0, 320, 480 });
        scrollView->setFrame({ 0, 60, 320, 373 });
    }
    topImageView->setFrame({ 0, 0, W, 64 });
    double thin = W >= 375 ? 1.0 / 3 : 0.5;
    for (auto* line : { lineLabelOne.get(), lineLabelTwo.get() })
        line->setFrame({ line->frame().x(), line->frame().y(), 300 + (W - 320), thin });
}

void QKXingzuotanmiViewController::viewDidLoad()
{
    reload();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBackk(); });
}

void QKXingzuotanmiViewController::reload()
{
    layOut();
    todayArray.reset();
    tomorrowArray.reset();
    buttonTag = 1;
    dayLook(1);
    changeXingZuo();
    xingyunImage->setImage(qk::Image::named("星运红.png"));
}

void QKXingzuotanmiViewController::dayLook(int day)
{
    todayImage->setImage(day == 1 ? qk::Image::named("蓝色块.png") : qk::Image {});
    tomorrowImage->setImage(day == 2 ? qk::Image::named("蓝色块.png") : qk::Image {});
    todayButton->setTitleColor(day == 1 ? qk::Color::white() : kGrey);
    tomorrowButton->setTitleColor(day == 2 ? qk::Color::white() : kGrey);
}

void QKXingzuotanmiViewController::changeXingZuo()
{
    year = XingzuoFortune::chosenSign();
    // A stored index outside the table shows 白羊座's page, fetched as such.
    if (year < 0 || year > 11)
        year = 0;
    strKey = XingzuoFortune::shownName(year);
    // The sign is named before its reading comes, and also when none comes.
    titleLabel->setText(strKey);
    LoadData();
}

void QKXingzuotanmiViewController::LoadData()
{
    buttonTag = 1;
    dayLook(1);
    todayArray.reset();
    tomorrowArray.reset();
    setReadingShown(false);
    // Each load carries its number and sign; an answer for an earlier one is dropped.
    unsigned load = ++m_load;
    long sign = year;
    auto& client = qk::HTTPClient::shared();
    std::string today = qk::ServiceURLs::url(qk::Service::Content, XingzuoFortune::filePath(sign, 1));
    std::string tomorrow = qk::ServiceURLs::url(qk::Service::Content, XingzuoFortune::filePath(sign, 2));
    client.sendForText(
        today, qk::Owner(weak_from_this()), [this, load, sign, tomorrow](std::optional<std::string> body) {
            if (load != m_load || sign != year)
                return;
            auto record = body ? XingzuoFortune::parse(*body) : std::nullopt;
            if (!record) {
                qk::NSLog("网络连接失败！");
                showNoReading();
                return;
            }
            qk::HTTPClient::shared().sendForText(
                tomorrow, qk::Owner(weak_from_this()), [this, load, sign, record](std::optional<std::string> next) {
                    if (load != m_load || sign != year)
                        return;
                    todayArray = record;
                    tomorrowArray = next ? XingzuoFortune::parse(*next) : std::nullopt;
                    refreshDate();
                });
        });
}

void QKXingzuotanmiViewController::removeStars()
{
    auto subviews = scrollView->subviews();
    for (const auto& subview : subviews) {
        if (subview->tag() > 10 && dynamic_cast<qk::ImageView*>(subview.get()))
            subview->removeFromSuperview();
    }
}

int QKXingzuotanmiViewController::starsShown(int tag) const
{
    int count = 0;
    for (const auto& subview : scrollView->subviews())
        count += subview->tag() == tag && dynamic_cast<qk::ImageView*>(subview.get()) ? 1 : 0;
    return count;
}

void QKXingzuotanmiViewController::setReadingShown(bool shown)
{
    for (const auto& subview : scrollView->subviews()) {
        if (subview->name().ends_with("Caption") || subview == lineLabelOne || subview == lineLabelTwo)
            subview->setHidden(!shown);
    }
}

void QKXingzuotanmiViewController::showNoReading()
{
    removeStars();
    setReadingShown(false);
    for (auto* label : { colorLabel.get(), numLabel.get(), helthLabel.get(), supeiLabel.get() })
        label->setText("");
    double W = qk::Screen::main().bounds().width();
    auto why = EmptyNote::whyNothingArrived(qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0);
    double bottom = XingzuoViews::placeReading(*contantText, EmptyNote::text(why), 11, 44, W - 31);
    scrollView->setContentSize({ 320, bottom + 49 });
}

void QKXingzuotanmiViewController::refreshDate()
{
    titleLabel->setText(strKey);
    if (!todayArray)
        return;
    const auto& record = buttonTag == 1 || !tomorrowArray ? *todayArray : *tomorrowArray;
    removeStars();
    double W = qk::Screen::main().bounds().width();
    double s = W == 414 ? 10 : 5;
    struct Row {
        long value;
        int tag;
        double x, y;
    };
    const Row rows[] = { { record.fortune, kFirstStarTag, 62, 48 },
        { record.love, kFirstStarTag + 1, s + 215 + (W - 320) / 2, 48 }, { record.work, kFirstStarTag + 2, 62, 77 },
        { record.money, kFirstStarTag + 3, s + 215 + (W - 320) / 2, 78 } };
    for (const auto& row : rows) {
        for (int i = 0; i < XingzuoFortune::starCount(row.value); ++i) {
            auto star = std::make_shared<qk::ImageView>(qk::Image::named("红星.png"));
            star->setFrame({ row.x + 13 * i, row.y, 13, 14 });
            star->setTag(row.tag);
            scrollView->addSubview(star);
        }
    }
    setReadingShown(true);
    colorLabel->setText(record.color);
    numLabel->setText(record.number);
    helthLabel->setText(record.helth);
    supeiLabel->setText(record.xz);
    double bottom = XingzuoViews::placeReading(*contantText, "        " + record.result_zongj, 11, 195, W - 31);
    // The tabs cover the last 49 points.
    scrollView->setContentSize({ 320, bottom + 49 });
}

void QKXingzuotanmiViewController::todayAction()
{
    dayLook(1);
    buttonTag = 1;
    removeStars();
    refreshDate();
}

void QKXingzuotanmiViewController::tomorrowAction()
{
    if (!tomorrowArray) {
        auto alert = std::make_shared<qk::AlertView>("星座提示", "明日数据暂未更新，请稍后再试。", nullptr, "确定");
        alert->show();
        return;
    }
    dayLook(2);
    buttonTag = 2;
    removeStars();
    refreshDate();
}

void QKXingzuotanmiViewController::touchDownAction(int tag)
{
    if (tag < 1 || tag > 4)
        return;
    qk::ImageView* images[] = { xingyunImage.get(), xinggeImage.get(), supeiImage.get(), zuijiaImage.get() };
    for (int i = 0; i < 4; ++i)
        images[i]->setImage(qk::Image::named(kTabs[i][i + 1 == tag ? 1 : 0]));
}

template <typename Page> void QKXingzuotanmiViewController::slideInPage(std::shared_ptr<Page>& page)
{
    if (!page)
        page = std::make_shared<Page>();
    if constexpr (!std::is_same_v<Page, QKXingzuosupeiViewController>)
        page->setQkxingzuotanmiViewController(
            std::static_pointer_cast<QKXingzuotanmiViewController>(shared_from_this()));
    Presentations::slideIn(*view(), page->view(), view()->frame().width(), 0, QKGlobal::GetAnimationTime());
    qk::ImageView* images[] = { xingyunImage.get(), xinggeImage.get(), supeiImage.get(), zuijiaImage.get() };
    for (int i = 0; i < 4; ++i)
        images[i]->setImage(qk::Image::named(kTabs[i][i == 0 ? 1 : 0]));
}

void QKXingzuotanmiViewController::showXingzuoxingge()
{
    slideInPage(qkxinggeController);
}

void QKXingzuotanmiViewController::showXingzuosupei()
{
    slideInPage(qksupeiController);
}

void QKXingzuotanmiViewController::showXingzuozuijia()
{
    slideInPage(qkzuijiaController);
}

void QKXingzuotanmiViewController::showXingZuo()
{
    ShowDatePickerView();
}

void QKXingzuotanmiViewController::ShowDatePickerView()
{
    chooser.show(
        *view(), qk::Owner(weak_from_this()), [this] { toolbarItemCancelPressed(); },
        [this] { toolbarItemDonePressed(); });
}

void QKXingzuotanmiViewController::toolbarItemCancelPressed()
{
    chooser.hide();
}

void QKXingzuotanmiViewController::toolbarItemDonePressed()
{
    chooser.hide();
    year = chooser.selectedSign();
    strKey = XingzuoFortune::nameOf(year);
    removeStars();
    LoadData();
    XingzuoFortune::storeChosenSign(year);
}

void QKXingzuotanmiViewController::showXinZuo(
    long index, std::function<void(std::optional<XingzuoFortune::Record>)> done)
{
    if (!m_leaveQueue) {
        m_leaveQueue = qk::RequestQueue::create();
        m_leaveQueue->setOwner(qk::Owner(weak_from_this()));
        m_leaveQueue->go();
    }
    auto request = qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::Content, XingzuoFortune::filePath(index, 1)));
    request.timeout = qk::Seconds(20);
    m_leaveQueue->addRequest(std::move(request), [done = std::move(done)](const qk::HTTPResult& result) {
        auto body = qk::HTTPClient::textOf(result);
        done(body ? XingzuoFortune::parse(*body) : std::nullopt);
    });
}

void QKXingzuotanmiViewController::PressBackk()
{
    // A second tap or swipe while the card's fetch is out changes nothing.
    if (m_leaving)
        return;
    auto card = informationDictionary ? informationDictionary.get("5") : qk::Plist();
    if (!(card && qk::intValue(card.at(0).string()) == 5)) {
        leave();
        return;
    }
    // The page stays, untouchable, until the card's answer is in (or its time is up).
    m_leaving = true;
    view()->setUserInteractionEnabled(false);
    showXinZuo(year, [this](std::optional<XingzuoFortune::Record> record) {
        // A failed fetch leaves the card as it was.
        if (record) {
            auto fresh = qk::Plist::array();
            for (const auto& item : XingzuoFortune::card(year, *record))
                fresh.append(qk::Plist(item));
            informationDictionary.set("5", fresh);
        }
        leave();
    });
}

void QKXingzuotanmiViewController::leave()
{
    if (auto* superview = view()->superview()) {
        qk::Transition reveal;
        reveal.type = qk::TransitionType::Reveal;
        reveal.subtype = qk::TransitionSubtype::FromLeft;
        reveal.duration = QKGlobal::GetAnimationTime();
        qk::addTransition(*superview, std::move(reveal), "slideanimation");
    }
    auto opener = m_qkhistroyViewcontroller.lock();
    if (auto* information = dynamic_cast<XingzuoCardRefresh*>(opener.get()))
        information->reloadTableAfterXingzuo();
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
