#include "festivals/QKFestivalDescViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalStore.h"
#include "engine/QKGlobalYearFestivals.h"
#include "festivals/FestivalDescription.h"
#include "festivals/ImageTextScrollView.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SharePicture.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/SMSBlessingViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "userdata/QKGlobalDatabase.h"

namespace {

constexpr double kDay = 86400;
// Views of the text scroller that survive a rebuild.
constexpr int kKeptTag = 1001;

using FestivalDescription::field;

std::string twoDigits(int value)
{
    return QKGlobal::FormatMonthOrDay(value);
}

bool sameDay(qk::Date a, qk::Date b)
{
    auto first = qk::components(a);
    auto second = qk::components(b);
    return first.year == second.year && first.month == second.month && first.day == second.day;
}

} // namespace

QKFestivalDescViewController::~QKFestivalDescViewController()
{
    if (textScrollView)
        textScrollView->setDelegate(nullptr);
}

void QKFestivalDescViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKFestivalDescView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    // The bar: back and greeting on the left, share and index on the right, the names between.
    lblJRName = m_frame.titleLabel;
    lblJRName->setName("lblJRName");
    lblJRName->setFrame({ 105, 18, width - 210, 24 });
    lblJRName->setFont(qk::Font::boldSystemFont(16));

    lblEnglishName = std::make_shared<qk::Label>(qk::Rect { 105, 40, width - 210, 16 });
    lblEnglishName->setName("lblEnglishName");
    lblEnglishName->setTextColor(qk::Color::white());
    // The observing regions: a thin line between the bar and the card.
    lblShowGl = std::make_shared<qk::Label>(qk::Rect { 10, PageFrame::kBarHeight + 1, width - 20, 12 });
    lblShowGl->setName("lblShowGl");
    lblShowGl->setTextColor(qk::Color::rgb255(90, 90, 90));
    for (const auto& label : { lblEnglishName, lblShowGl }) {
        label->setFont(qk::Font::systemFont(10));
        label->setTextAlignment(qk::TextAlignment::Center);
        root.addSubview(label);
    }

    btnBack = m_frame.addBackBarButton("PressReturn", "返回", { 5, 22, 50, 30 }, [this] { PressReturn(); });
    smsButton = m_frame.addBarButton("SmsBlessingV", "祝福", { 55, 22, 50, 30 }, [this] { SmsBlessingV(); });
    smsImage = std::make_shared<qk::ImageView>(qk::Rect { 58, 16, 12, 12 });
    smsImage->setName("smsImage");
    root.addSubview(smsImage);
    btnPre = m_frame.addBarButton("PressButtonPre", "‹", { 85, 22, 20, 30 }, [this] { PressButtonPre(); });
    btnNext = m_frame.addBarButton("PressButtonNext", "›", { width - 105, 22, 20, 30 }, [this] { PressButtonNext(); });
    shareBtn = m_frame.addBarButton(
        "testSNSActionSheet", "分享", { width - 105, 22, 50, 30 }, [this] { testSNSActionSheet(); });
    btnInfo
        = m_frame.addBarButton("PressButtonInfo", "索引", { width - 55, 22, 50, 30 }, [this] { PressButtonInfo(); });
    for (const auto& view : std::initializer_list<std::shared_ptr<qk::View>> { btnPre, btnNext, smsButton, smsImage })
        view->setHidden(true);

    // The text scroller lies below the bar and the region line, down to the foot of the page's
    // pane; the picture scroller sits on a white card inside it.
    const PageLayout& layout = PageLayout::current();
    double top = PageFrame::kBarHeight + 15;
    double height = layout.height() - PageFrame::kBottomMargin - top;
    textScrollView = std::make_shared<qk::ScrollView>(qk::Rect { 0, top, width, height });
    textScrollView->setName("textScrollView");
    textScrollView->setDelegate(this);
    textScrollView->setShowsVerticalScrollIndicator(false);
    textScrollView->setAlwaysBounceVertical(true);
    root.addSubview(textScrollView);
    imageViewbeijing = std::make_shared<qk::ImageView>(qk::Rect { 3, 0, width - 6, height });
    imageViewbeijing->setName("imageViewbeijing");
    imageViewbeijing->setTag(kKeptTag);
    imageViewbeijing->setBackgroundColor(qk::Color::white());
    imageViewbeijing->setCornerRadius(8);
    textScrollView->addSubview(imageViewbeijing);

    viewImageView = std::make_shared<qk::ImageView>(root.bounds());
    viewImageView->setName("viewImageView");
    viewImageView->setHidden(true);

    addSwipeBack(root, qk::Owner(weak_from_this()), [this] { PressReturn(); });
    setView(m_frame.view);
}

void QKFestivalDescViewController::viewDidLoad()
{
    buildContent();
}

void QKFestivalDescViewController::buildContent()
{
    m_jieqiArray = FestivalDescription::jieqiNames();
    m_itTexts.clear();
    bool history = FestivalDescription::isHistoryRecord(m_dataAry);
    if (history)
        getHistroy();
    else
        LoadData();
    while (m_itTexts.size() < 2)
        m_itTexts.emplace_back();

    bool full = m_dataAry.size() >= 5;
    std::string picture = "草";
    std::string start;
    if (full && history) {
        picture = "histroy/" + field(m_dataAry, 1) + ".jpg";
        start = field(m_dataAry, 2);
    } else if (full) {
        picture = field(m_dataAry, 4);
        start = startDate();
    }

    bool phone5 = QKGlobal::isIPhone5();
    double width = view()->bounds().width();
    double scrollerWidth = full ? width - 10 : width;
    m_itScroView = ImageTextScrollView::initWithFrame({ 5, phone5 ? 8.0 : 3.0, scrollerWidth, 10 }, picture, "",
        inItsWords(m_itTexts[0]), inItsWords(m_itTexts[1]), start);
    m_itScroView->setName("itScroView");
    m_itScroView->setScrollEnabled(false);
    double contentHeight = m_itScroView->contentSize().height;
    auto frame = m_itScroView->frame();
    m_itScroView->setFrame({ frame.x(), frame.y(), frame.width(), contentHeight + (phone5 ? 5 : 0) });
    if (const auto& body = m_itScroView->contestTextView())
        body->setFont(qk::Font::systemFont(17));
    m_itScroView->setCornerRadius(8);
    m_itScroView->setClipsToBounds(true);
    textScrollView->addSubview(m_itScroView);
    auto page = weak_from_this();
    m_itScroView->setHeightChanged([this, page, phone5](double) {
        if (page.expired() || !m_itScroView)
            return;
        qk::Rect box = m_itScroView->frame();
        m_itScroView->setFrame(
            { box.x(), box.y(), box.width(), m_itScroView->contentSize().height + (phone5 ? 5 : 0) });
        placeCard(m_cardRoom);
    });
    m_cardRoom = (full ? 86 : 100) + (phone5 ? 15 : 0);
    placeCard(m_cardRoom);
}

void QKFestivalDescViewController::placeCard(double room)
{
    double width = view()->bounds().width();
    double total = m_itScroView->contentSize().height + room;
    double visible = textScrollView->bounds().height();
    // A joke or history page can always be pulled, however short its text.
    if (m_nextPageFlag > 100 && total < visible)
        total = visible + 10;
    textScrollView->setContentSize({ width, total });
    // The card ends with the text, or at the foot of the scroller: never below the page's pane.
    imageViewbeijing->setFrame({ 3, 0, width - 6, std::max(total, visible) });
}

std::string QKFestivalDescViewController::startDate() const
{
    std::string name = m_festivalName;
    if (QKGlobal::GetJTType() != 0)
        name = QKGlobal::GEtGlobalJieRiJianTiName(name).value_or(name);
    bool term = std::find(m_jieqiArray.begin(), m_jieqiArray.end(), m_festivalName) != m_jieqiArray.end();
    return FestivalDescription::startDateText(
        term ? m_festivalName : name, m_jieqiArray, FestivalDescription::worldFestivalTitles());
}

void QKFestivalDescViewController::LoadData()
{
    btnInfo->setHidden(!m_bISShowDarkInfo);
    btnPre->setHidden(true);
    btnNext->setHidden(true);
    if (m_dataAry.size() < 4)
        return;
    ShowSMSButton(field(m_dataAry, 0));
    auto names = FestivalDescription::namesOf(m_dataAry);
    lblJRName->setText(inItsWords(names.shownName));
    lblEnglishName->setText(names.englishName);
    m_festivalName = names.festivalName;
    m_itTexts.push_back(names.heading);
    // Keys that no region lists (solar terms, jokes) name no regions.
    std::string regions = QKGlobal::GetJRSSGl(m_strKey);
    lblShowGl->setText(regions == "()" ? std::string() : regions);
    m_itTexts.push_back(FestivalDescription::bodyOf(m_dataAry, m_strKey, m_xiaohua == 1));
}

qk::Text QKFestivalDescViewController::inItsWords(const std::string& text) const
{
    // Jokes, built-in or downloaded, are classical Chinese, with words of their own.
    return m_xiaohua == 1 ? qk::inWordsOf(text, QKGlobal::kJokeWords) : qk::Text(text);
}

void QKFestivalDescViewController::getHistroy()
{
    btnInfo->setHidden(!m_bISShowDarkInfo);
    btnPre->setHidden(true);
    btnNext->setHidden(true);
    lblJRName->setText("历史上的今天");
    lblEnglishName->setText("");
    lblShowGl->setText("");
    m_itTexts.push_back(field(m_dataAry, 3));
    m_itTexts.push_back(field(m_dataAry, 4));
}

void QKFestivalDescViewController::ShowSMSButton(const std::string& name)
{
    auto position = FestivalDescription::greetingCategory(name, FestivalDescription::greetingCategories());
    smsButton->setHidden(!position);
    smsImage->setHidden(!position);
    if (position)
        m_selectFestival = *position;
}

void QKFestivalDescViewController::SmsBlessingV()
{
    // Row 0 of the categories is the birthday; a festival's greetings carry its row less one.
    if (m_selectFestival < 1)
        return;
    SMSBlessingViewControllerArguments arguments;
    arguments.smsCategory = 1;
    arguments.fesCategory = unsigned(m_selectFestival - 1);
    if (auto page = PageRegistry::make("SMSBlessingViewController", *this, arguments))
        presentViewController(page, qk::Animated::Yes);
}

void QKFestivalDescViewController::clearContent()
{
    for (const auto& child : view()->subviews()) {
        auto* scroller = dynamic_cast<qk::ScrollView*>(child.get());
        if (!scroller)
            continue;
        auto parts = scroller->subviews();
        for (const auto& part : parts) {
            if (part->tag() != kKeptTag)
                part->removeFromSuperview();
        }
    }
    m_itScroView.reset();
}

void QKFestivalDescViewController::showDay(qk::Date day, qk::Plist record)
{
    m_festivalDate = day;
    m_dataAry = std::move(record);
    clearContent();
    buildContent();
    textScrollView->setContentOffset({ 0, 0 });
    m_festavalBool = false;
}

void QKFestivalDescViewController::getxiaohua(int direction)
{
    if (m_jokeQueue && m_jokeQueue->requestsCount() > 0)
        return;
    qk::Date day = m_festivalDate.dateByAddingTimeInterval(direction == 1 ? -kDay : kDay);
    if (direction == 2 && sameDay(m_festivalDate, qk::Date(qk::now()).dateByAddingTimeInterval(kDay))) {
        auto alert = std::make_shared<qk::AlertView>("栎汀提醒", "今天只能看到这了，明天可以继续哦！", nullptr, "确定");
        alert->show();
        return;
    }
    auto parts = qk::components(day);
    std::string url = qk::ServiceURLs::url(qk::Service::Content,
        "/humorous/" + std::to_string(parts.year) + twoDigits(parts.month) + twoDigits(parts.day) + ".txt");
    if (!m_jokeQueue) {
        m_jokeQueue = qk::RequestQueue::create();
        m_jokeQueue->setOwner(qk::Owner(weak_from_this()));
        m_jokeQueue->go();
    }
    m_jokeQueue->addRequest(qk::HTTPRequest::get(url), [this, day, parts](const qk::HTTPResult& result) {
        auto text = qk::HTTPClient::textOf(result);
        qk::Plist record;
        if (text) {
            if (auto joke = FestivalDescription::jokeRecord(*text))
                record = *joke;
        } else {
            auto keys = QKGlobal::GetXiaoHua(parts.year, parts.month, parts.day);
            if (!keys.empty())
                record = QKGlobal::GetJieRiDescaption().get(keys.front());
        }
        // Nothing to show for that day (a text without its separator, no built-in joke):
        // the page stays on the joke it shows.
        if (record.size() < 4) {
            qk::NSLog("no joke for " + std::to_string(parts.year) + twoDigits(parts.month) + twoDigits(parts.day));
            return;
        }
        showDay(day, record);
    });
}

void QKFestivalDescViewController::lishi(int direction)
{
    qk::Date day = m_festivalDate.dateByAddingTimeInterval(direction == 1 ? -kDay : kDay);
    auto parts = qk::components(day);
    std::string table = QKGlobal::GetJTType() != 0 ? "todayInHistoryT" : "todayInHistory";
    auto rows = QKGlobal::SelectDataBySql("select * from " + table + " where date=?", 5,
        { QKGlobal::SqlValue(twoDigits(parts.month) + twoDigits(parts.day)) });
    // A day without an entry keeps the page on the entry it shows.
    if (rows.empty())
        return;
    qk::Plist record = qk::Plist::array();
    for (const auto& value : rows.front())
        record.append(value);
    showDay(day, record);
}

void QKFestivalDescViewController::scrollViewDidScroll(qk::ScrollView& scrollView)
{
    if (&scrollView != textScrollView.get())
        return;
    double offset = scrollView.contentOffset().y;
    double visible = scrollView.bounds().height();
    double bottomInset = scrollView.contentInset().bottom;
    m_festavalBool = scrollView.contentSize().height <= offset + visible - bottomInset || offset < -30;
}

void QKFestivalDescViewController::scrollViewDidEndDragging(qk::ScrollView& scrollView, bool)
{
    if (&scrollView != textScrollView.get() || !m_festavalBool || m_nextPageFlag <= 100)
        return;
    double offset = scrollView.contentOffset().y;
    double over
        = offset + scrollView.bounds().height() - scrollView.contentInset().bottom - scrollView.contentSize().height;
    if (over > 60) {
        if (m_nextPageFlag == 102)
            getxiaohua(1);
        else if (m_nextPageFlag == 101)
            lishi(1);
    } else if (offset < -60) {
        if (m_nextPageFlag == 101)
            lishi(2);
        else
            getxiaohua(2);
    }
}

void QKFestivalDescViewController::ScrollTextViewPage(bool previous)
{
    int count = int(m_keysArray.size());
    if (count < 2)
        return;
    m_keyIndex = ((m_keyIndex + (previous ? -1 : 1)) % count + count) % count;
    m_strKey = m_keysArray[std::size_t(m_keyIndex)];
    m_dataAry = QKGlobal::GetJieRiDescaption().get(m_strKey);

    auto& root = *view();
    double width = root.bounds().width();
    viewImageView->setImage(root.snapshot());
    viewImageView->setFrame(root.bounds());
    if (auto* host = root.superview()) {
        host->addSubview(viewImageView);
        viewImageView->setCenter(root.center());
    }
    viewImageView->setHidden(false);
    clearContent();
    buildContent();
    root.setTransform(qk::AffineTransform::translation(previous ? -width : width, 0));
    auto snapshot = viewImageView;
    qk::animate(
        0.5,
        [&root, snapshot, previous, width] {
            root.setTransform(qk::AffineTransform {});
            snapshot->setTransform(qk::AffineTransform::translation(previous ? width : -width, 0));
        },
        [snapshot](bool) {
            snapshot->setHidden(true);
            snapshot->setTransform(qk::AffineTransform {});
            snapshot->removeFromSuperview();
        });
}

void QKFestivalDescViewController::testSNSActionSheet()
{
    if (!m_itScroView)
        return;
    auto frame = m_itScroView->frame();
    m_itScroView->setFrame({ frame.x(), frame.y(), frame.width(), m_itScroView->contentSize().height + 10 });
    qk::Image picture = m_itScroView->snapshot();

    std::string name = lblJRName->text();
    std::string heading = m_itTexts.empty() ? std::string() : m_itTexts.front();
    if (m_dataAry.size() == 6) {
        name = field(m_dataAry, 5);
        lblJRName->setText(name);
        heading = field(m_dataAry, 0);
    } else if (!FestivalDescription::isHistoryRecord(m_dataAry) && m_dataAry.size() >= 4) {
        heading = FestivalDescription::namesOf(m_dataAry).shareHeading;
    }
    std::string text = FestivalDescription::shareText(name, heading);

    auto bytes = SharePicture::save(picture);
    if (!bytes || bytes->empty())
        return;
    SharePicture::post(text + "\n" + QKGlobal::StorePageURL(QKGlobal::kStoreIdThisApp), *bytes);
}

void QKFestivalDescViewController::PressButtonInfo()
{
    auto page = PageRegistry::make("QKFestivalSearchViewController", *this);
    if (!page)
        return;
    m_covering.push_back(page);
    Presentations::slideIn(*view(), page->view(), -view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKFestivalDescViewController::PressReturn()
{
    if (m_fanhui == 2) {
        viewImageView->setHidden(true);
        viewImageView->removeFromSuperview();
        auto self = shared_from_this();
        PageFrame::revealOut(*view(), [self] { self->view()->removeFromSuperview(); });
    } else if (auto* navigation = navigationController()) {
        navigation->popViewController(qk::Animated::Yes);
    }
    for (const auto& child : view()->subviews()) {
        if (!dynamic_cast<qk::ScrollView*>(child.get()))
            continue;
        auto parts = child->subviews();
        for (const auto& part : parts) {
            if (auto* image = dynamic_cast<qk::ImageView*>(part.get()))
                image->setImage({});
            part->removeFromSuperview();
        }
    }
}
