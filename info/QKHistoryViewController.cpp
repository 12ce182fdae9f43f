#include "info/QKHistoryViewController.h"

#include "pages/EmptyNote.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "engine/QKGlobalYearFestivals.h"
#include "pages/CarLimitData.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/HotNewsViewControllerArguments.h"
#include "pages/arguments/MJTableViewControllerArguments.h"
#include "pages/arguments/MoviesViewControllerArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "pages/arguments/QKSetXXViewControllerArguments.h"
#include "pages/arguments/QKSetXXXXViewControllerArguments.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <memory>
#include <vector>

namespace {

// The news partner's list, as the news list pages through it.
std::string newsListAddress()
{
    return qk::ServiceURLs::url(
        qk::Service::News, "zaker/daily_hot_telecom.php?for=huangli&m=kqrpmH90827365xzwvt&num=20");
}

struct FontSample {
    qk::Font font;
    std::string words;
};

// One sample a pass of the main loop, from `next` on.
void measureFrom(std::shared_ptr<const std::vector<FontSample>> samples, std::size_t next)
{
    if (next >= samples->size())
        return;
    qk::dispatchMain(qk::Owner(), [samples = std::move(samples), next] {
        const FontSample& sample = (*samples)[next];
        qk::TextLayout::measure(qk::Text(sample.words), sample.font);
        measureFrom(samples, next + 1);
    });
}

} // namespace

QKHistoryViewController::~QKHistoryViewController()
{
    if (movieClassObj)
        movieClassObj->setDelegate(nullptr);
    if (m_feedAd)
        m_feedAd->setDelegate(nullptr);
    if (m_nativeAd)
        m_nativeAd->setDelegate(nullptr);
    if (newsClassObj)
        newsClassObj->setDelegate(nullptr);
    if (hotNewsClassObj)
        hotNewsClassObj->setDelegate(nullptr);
    if (tableview) {
        tableview->setDataSource(nullptr);
        tableview->setDelegate(nullptr);
    }
}

std::string QKHistoryViewController::dateLine(qk::CFGregorianDate date)
{
    return QKGlobal::FormatGLDateText(date.year, date.month, date.day) + "  "
        + QKGlobal::FormatWeekText(QKGlobal::getWeekday(date));
}

void QKHistoryViewController::prepareText(qk::CFGregorianDate date)
{
    // Pango sets a font up at its first use at a size, a few milliseconds each: done here, the
    // first visit's frame lays its text out with fonts it holds. Measured only, and with glyphs
    // the main screen has shown already: a glyph no screen has used yet maps more of the font
    // file into memory, and a drawing would take memory for its picture, for a page that may not
    // be visited.
    measureFrom(std::make_shared<const std::vector<FontSample>>(std::vector<FontSample> {
                    { qk::Font::boldSystemFont(16), dateLine(date) },
                    { qk::Font::systemFont(15), "日" },
                    { qk::Font::boldSystemFont(15), "日" },
                    { qk::Font::systemFont(14), "日" },
                }),
        0);
}

std::string QKHistoryViewController::weihao(int xx, qk::CFGregorianDate date)
{
    const auto& data = CarLimitData::functions();
    if (xx == 1)
        return data.BeiJingxianxingString ? data.BeiJingxianxingString(date) : "";
    if (xx == 4)
        return data.TianjinxianxingString ? data.TianjinxianxingString(date) : "";
    if (!data.XianxingString)
        return "";
    return data.XianxingString(xx == 2 ? "chengdu" : "hangzhou");
}

std::string QKHistoryViewController::monthDay() const
{
    return QKGlobal::FormatMonthOrDay(currentDate.month) + QKGlobal::FormatMonthOrDay(currentDate.day);
}

void QKHistoryViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKHistoryViewController" }, qk::Owner(weak_from_this()));
    statusLabel = m_frame.imagesxTop;
    dateLabel = m_frame.titleLabel;
    dateLabel->setName("dateLabel");
    // The whole date and weekday between the bar's two buttons, also on the 320-point phones.
    dateLabel->setFont(qk::Font::boldSystemFont(16));
    dateLabel->setFrame(
        { 60, dateLabel->frame().y(), m_frame.view->frame().width() - 120, dateLabel->frame().height() });
    m_frame.addBackBarButton("pressback", "返回", { 5, 22, 50, 30 }, [this] { pressback(); });
    m_frame.addBarButton("openTabViewController", "编辑", { m_frame.view->frame().width() - 55, 22, 50, 30 },
        [this] { openTabViewController(); });
    tableview = std::make_shared<qk::TableView>(qk::Rect {});
    tableview->setName("tableview");
    tableview->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(tableview);
    setViewFrame();
    noCardsNote = EmptyNote::add(*m_frame.view, "noCardsNote",
        { 10, tableview->frame().y() + 40, m_frame.view->frame().width() - 20, 24 },
        "所有卡片都已隐藏，点右上角“编辑”添加");
    noCardsNote->setHidden(true);
    setView(m_frame.view);
}

void QKHistoryViewController::setViewFrame()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    double W = bounds.width();
    double H = bounds.height();
    qk::Rect frame = PageLayout::current().wide
        ? qk::Rect { 5, 60, W - 10, H - 69 }
        : qk::Rect { 5, 60, 310, PageLayout::current().is(qk::DeviceClass::Phone4) ? 499.0 : 418.0 };
    // Not over the frame's bottom strip.
    frame.size.height = std::min(frame.height(), H - PageFrame::kBottomMargin - frame.y());
    tableview->setFrame(frame);
    tableview->setShowsVerticalScrollIndicator(false);
}

bool QKHistoryViewController::checkNetWork() const
{
    return qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0;
}

void QKHistoryViewController::viewDidLoad()
{
    hotNum = 1;
    m_cards = std::make_unique<InformationCards>(currentDate,
        InformationCards::Hooks {
            .reload = [this] { reloadWhenSettled(); },
            .startLoad = [this](const std::string& id) { startLoad(id); },
        });
    m_cards->prepare(checkNetWork());
    m_cards->getAllSelectedInformation();
    dateLabel->setText(dateLine(currentDate));
    tableview->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    tableview->setDataSource(this);
    tableview->setDelegate(this);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressback(); });
    reloadTable();
}

void QKHistoryViewController::reloadWhenSettled()
{
    // The cards' answers come within moments of each other: those already waiting on the main
    // queue are all heard before the rows are built again, once for them all rather than once each.
    if (m_reloadDue)
        return;
    m_reloadDue = true;
    qk::dispatchMain(qk::Owner(weak_from_this()), [this] {
        if (m_reloadDue)
            reloadTable();
    });
}

void QKHistoryViewController::reloadTable()
{
    m_reloadDue = false;
    if (tableview)
        tableview->reloadData();
    if (noCardsNote)
        noCardsNote->setHidden(!m_cards || !m_cards->tabOrderArray().empty());
}

void QKHistoryViewController::startLoad(const std::string& id)
{
    if (id == "7") {
        if (!movieClassObj) {
            movieClassObj = std::make_shared<MovieClass>();
            movieClassObj->setLoadEnded([this] { m_cards->loadEnded("7"); });
        }
        movieClassObj->setDelegate(this);
        movieClassObj->getMovieData();
        return;
    }
    if (id == "6")
        return getDuoMengNativeAds();
    if (id == "9") {
        if (m_feedAd)
            m_feedAd->setDelegate(nullptr);
        m_data.clear();
        m_currentAd.reset();
        m_feedAd = qk::FeedAdClient::create(kFeedAppKey, kFeedPlacementId, this, this);
        qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(0), [this] { loadNativeAd(); });
        return;
    }
    if (id == "4") {
        if (!newsClassObj) {
            newsClassObj = std::make_shared<NewsClass>();
            newsClassObj->setLoadEnded([this] { m_cards->loadEnded("4"); });
        }
        newsClassObj->setDelegate(this);
        newsClassObj->getNewsData();
        return;
    }
    if (id == "8") {
        // One fetcher per gathering; the last one's answer is no longer wanted.
        if (hotNewsClassObj)
            hotNewsClassObj->setDelegate(nullptr);
        hotNewsClassObj = std::make_shared<HotNewsClass>();
        hotNewsClassObj->setDelegate(this);
        hotNewsClassObj->setLoadEnded([this] { m_cards->loadEnded("8"); });
        hotNewsClassObj->getHotNewData();
    }
}

// Ads ------------------------------------------------------------------------------------------

void QKHistoryViewController::getDuoMengNativeAds()
{
    if (m_nativeAd)
        m_nativeAd->setDelegate(nullptr);
    m_loadedAd.reset();
    m_nativeAd = qk::NativeAdClient::create(kPublisherId, kPlacementId, this, this);
    m_nativeAd->loadAd();
}

void QKHistoryViewController::nativeAdLoaded(const qk::NativeAd& ad)
{
    m_loadedAd = ad;
    m_cards->setAdRow(
        "6", qk::Plist::array({ "6", "新闻.png", "热点", ad.actionText, ad.iconURL, ad.title, ad.brief }));
    m_nativeAd->attachAd(ad);
}

void QKHistoryViewController::nativeAdFailed(const std::string& error)
{
    qk::NSLog("<Native Ad error = " + error + ">");
}

void QKHistoryViewController::loadNativeAd()
{
    if (m_feedAd)
        m_feedAd->loadAd(1);
}

void QKHistoryViewController::nativeAdSuccessToLoad(const std::vector<qk::FeedAd>& ads)
{
    m_data = ads;
    attach(m_data);
}

void QKHistoryViewController::attach(const std::vector<qk::FeedAd>& ads)
{
    if (ads.empty())
        return;
    m_currentAd = ads.front();
    m_cards->setAdRow("9", qk::Plist::array({ "9", m_currentAd->img, m_currentAd->title, m_currentAd->desc, "推广" }));
}

void QKHistoryViewController::nativeAdFailToLoad(const std::string& error)
{
    qk::NSLog("second ad network: " + error);
}

void QKHistoryViewController::sendNewsValue(const qk::Plist& card)
{
    m_cards->sendNewsValue(card);
}

void QKHistoryViewController::sendHotNewData(const qk::Plist& items)
{
    m_cards->sendHotNewData(items);
}

void QKHistoryViewController::updateTabTableView()
{
    hotNum = 1;
    m_cards->updateTabTableView();
}

void QKHistoryViewController::updateTabTableViewAfterSetCity()
{
    m_cards->updateTabTableViewAfterSetCity();
}

// Table ---------------------------------------------------------------------------------------

int QKHistoryViewController::numberOfSectionsInTableView(qk::TableView&)
{
    return m_cards ? m_cards->numberOfSections() : 0;
}

double QKHistoryViewController::heightForHeaderInSection(qk::TableView&, int section)
{
    auto picture = m_cards->historyPictureSection();
    if (picture && section == *picture + 1)
        return 0;
    std::string id = m_cards->cardIdAt(section);
    return (id == "6" || id == "9") && m_cards->row(id).isNull() ? 0 : 10;
}

std::shared_ptr<qk::View> QKHistoryViewController::viewForHeaderInSection(qk::TableView& table, int section)
{
    if (heightForHeaderInSection(table, section) == 0)
        return nullptr;
    auto header = std::make_shared<qk::View>(qk::Rect { 0, 0, table.frame().width(), 10 });
    header->setBackgroundColor(qk::Color::clear());
    return header;
}

double QKHistoryViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    double W = qk::Screen::main().bounds().width();
    auto picture = m_cards->historyPictureSection();
    if (picture && indexPath.section == *picture)
        return PageLayout::current().is(qk::DeviceClass::Phone55) ? 186
            : PageLayout::current().is(qk::DeviceClass::Phone47)  ? 169
                                                                  : 145;
    std::string id = m_cards->cardIdAt(indexPath.section);
    qk::Plist card = m_cards->row(id);
    if (card.isNull() && (id == "6" || id == "9"))
        return 0; // an ad shows only once loaded
    // A card that has not arrived keeps its card's height, saying why it is empty: the cards
    // below stay where they will be when it comes, rather than showing for a moment and moving
    // away (their pictures fetched for nothing).
    if (id == "8")
        return 220;
    if (id == "4" || id == "5" || id == "6")
        return 140;
    if (id == "7")
        return 217;
    if (id == "9")
        return W / 320 * 180;
    if (id == "10")
        return 210;
    return 80;
}

std::shared_ptr<qk::TableViewCell> QKHistoryViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    CardRows::Layout layout { qk::Screen::main().bounds().width(), table.frame().width() };
    auto picture = m_cards->historyPictureSection();
    if (picture && indexPath.section == *picture)
        return CardRows::historyPicture(layout, monthDay(), m_cards->imageUrlString(), actions());
    std::string id = m_cards->cardIdAt(indexPath.section);
    qk::Plist card = m_cards->row(id);
    bool empty = card.isNull() || (id == "8" && card.size() <= 1);
    if (empty && id != "6" && id != "9") {
        auto why = m_cards->isLoading(id) ? EmptyNote::Why::Loading
                                          : EmptyNote::whyNothingArrived(m_cards->isExistenceNetwork());
        return CardRows::emptyRow(layout, id, EmptyNote::text(why), heightForRowAtIndexPath(table, indexPath));
    }
    if (card.isNull())
        return CardRows::textRow(layout, id, card, actions());
    if (id == "4")
        return CardRows::news(layout, card, actions());
    if (id == "5")
        return CardRows::xingZuo(layout, card, actions());
    if (id == "6")
        return CardRows::nativeAd(layout, card, actions());
    if (id == "7")
        return CardRows::movies(layout, card, actions());
    if (id == "8")
        return CardRows::hotNews(layout, card, hotNum, actions());
    if (id == "9") {
        auto row = CardRows::gdtNativeAd(layout, card, actions());
        // The network counts the ad as seen in this row.
        if (m_feedAd && m_currentAd)
            m_feedAd->attachAd(*m_currentAd, row.get());
        return row;
    }
    if (id == "10")
        return CardRows::recipes(layout, card, actions());
    return CardRows::textRow(layout, id, card, actions());
}

CardRows::Actions QKHistoryViewController::actions()
{
    // The rows live in this page's table; the table goes with the page.
    return {
        .PressButtonLishijint = [this] { PressButtonLishijint(); },
        .webViewHistoryToday = [this] { webViewHistoryToday(); },
        .PressButtonXiaohua = [this] { PressButtonXiaohua(); },
        .xianxing = [this] { xianxing(); },
        .setCityName = [this] { setCityName(); },
        .DoNewsList = [this] { DoNewsList(); },
        .newsInfoDescription = [this] { newsInfoDescription(); },
        .pressButtonXingZuo = [this] { pressButtonXingZuo(); },
        .linkAction = [this] { linkAction(); },
        .openMoviesList = [this] { openMoviesList(); },
        .hotNewsList = [this] { hotNewsList(); },
        .freshOne = [this] { freshOne(); },
        .viewTapped = [this] { viewTapped(); },
        .openHaoDouList = [this] { openHaoDouList(); },
        .openMovie = [this](qk::Button& sender) { openMovie(sender); },
        .hotAction = [this](qk::Button& sender) { hotAction(sender); },
    };
}

// Actions -------------------------------------------------------------------------------------

void QKHistoryViewController::open(const std::shared_ptr<qk::ViewController>& page)
{
    if (auto* navigation = navigationController(); navigation && page)
        navigation->pushViewController(page, qk::Animated::Yes);
}

void QKHistoryViewController::PressButtonLishijint()
{
    qk::Plist card = m_cards->row("1");
    if (card.isNull())
        return;
    QKNewsFromHtmlViewControllerArguments arguments;
    arguments.pageName = card.at(5).string();
    arguments.dateString = monthDay();
    arguments.classFlag = 1;
    open(PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments));
}

void QKHistoryViewController::webViewHistoryToday()
{
    open(PageRegistry::make("TodayOFHistoryViewController", *this));
}

void QKHistoryViewController::PressButtonXiaohua()
{
    QKFestivalDescViewControllerArguments arguments;
    arguments.bISShowDarkInfo = true;
    arguments.xiaohua = 1;
    arguments.nextPageFlag = 102;
    arguments.festivalDate = QKGlobal::localDate(currentDate.year, currentDate.month, currentDate.day);
    arguments.qkhistoryview = weak_from_this();
    if (m_cards->YouMoarray().size() > 0) {
        arguments.dataAry = m_cards->YouMoarray();
    } else {
        // Before the joke's answer: the built-in joke of the day, when the day has one.
        auto keys = QKGlobal::GetXiaoHua(currentDate.year, currentDate.month, currentDate.day);
        qk::Plist record = keys.empty() ? qk::Plist() : QKGlobal::GetJieRiDescaption().get(keys.front());
        if (record.type() != qk::Plist::Type::Array || record.size() == 0) {
            qk::NSLog("joke of the day: no joke to open for " + monthDay());
            return;
        }
        arguments.strKey = keys.front();
        arguments.dataAry = record;
    }
    open(PageRegistry::make("QKFestivalDescViewController", *this, arguments));
}

void QKHistoryViewController::xianxing()
{
    int xx = int(QKGlobal::GetQKSettingsValue("QKSETTINGS_XX").integer());
    QKSetXXXXViewControllerArguments arguments;
    arguments.city = "historyV";
    arguments.flag = xx - 1;
    arguments.weihao = weihao(xx, currentDate);
    open(PageRegistry::make("QKSetXXXXViewController", *this, arguments));
}

void QKHistoryViewController::setCityName()
{
    QKSetXXViewControllerArguments arguments;
    arguments.infomationFlag = 10;
    open(PageRegistry::make("QKSetXXViewController", *this, arguments));
}

void QKHistoryViewController::DoNewsList()
{
    MJTableViewControllerArguments arguments;
    arguments.nextPageUrl = newsListAddress();
    open(PageRegistry::make("MJTableViewController", *this, arguments));
}

void QKHistoryViewController::newsInfoDescription()
{
    qk::Plist card = m_cards->row("4");
    if (card.isNull())
        return;
    WebBrowserViewControllerArguments arguments;
    arguments.url = card.at(5).string() + "&|&" + card.at(4).string();
    arguments.imageUrl = card.at(3).string();
    arguments.turnFlag = 1;
    open(PageRegistry::make("WebBrowserViewController", *this, arguments));
}

void QKHistoryViewController::pressButtonXingZuo()
{
    QKXingzuotanmiViewControllerArguments arguments;
    arguments.informationDictionary = m_cards->informationDictionary();
    open(PageRegistry::make("QKXingzuotanmiViewController", *this, arguments));
}

void QKHistoryViewController::linkAction()
{
    if (m_nativeAd && m_loadedAd)
        m_nativeAd->clickAd(*m_loadedAd);
}

void QKHistoryViewController::viewTapped()
{
    if (m_feedAd && m_currentAd)
        m_feedAd->clickAd(*m_currentAd);
}

void QKHistoryViewController::openMovie(qk::Button& sender)
{
    WebBrowserViewControllerArguments arguments;
    arguments.url = sender.title();
    arguments.turnFlag = 0;
    open(PageRegistry::make("WebBrowserViewController", *this, arguments));
}

void QKHistoryViewController::openMoviesList()
{
    MoviesViewControllerArguments arguments;
    arguments.currentDate = currentDate;
    open(PageRegistry::make("MoviesViewController", *this, arguments));
}

void QKHistoryViewController::hotNewsList()
{
    HotNewsViewControllerArguments arguments;
    arguments.hotNewArray = m_cards->row("8");
    open(PageRegistry::make("HotNewsViewController", *this, arguments));
}

void QKHistoryViewController::hotAction(qk::Button& sender)
{
    int tag = sender.tag();
    if (auto* title
        = dynamic_cast<qk::Label*>(sender.superview() ? sender.superview()->viewWithTag(tag + 100) : nullptr))
        title->setTextColor(qk::Color::lightGray());
    qk::Plist item = m_cards->row("8").at(std::size_t(hotItem(tag, hotNum)));
    std::string url = item.get("url").string();
    if (url.empty())
        return; // an item without an address opens nothing
    WebBrowserViewControllerArguments arguments;
    arguments.url = qk::escapeForURL(url);
    arguments.turnFlag = 3;
    open(PageRegistry::make("WebBrowserViewController", *this, arguments));
}

void QKHistoryViewController::freshOne()
{
    int items = int(m_cards->row("8").size()) - 1;
    hotNum = nextHotNum(hotNum, items);
    reloadTable();
}

void QKHistoryViewController::openHaoDouList()
{
    open(PageRegistry::make("HaoDouListViewController", *this));
}

void QKHistoryViewController::openTabViewController()
{
    open(PageRegistry::make("TabEditViewController", *this));
}

void QKHistoryViewController::pressback()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    std::weak_ptr<qk::ViewController> self = weak_from_this();
    Presentations::revealOut(*view(), navigation->view().get(), 0.6, [navigation, self] {
        if (auto page = self.lock(); page && navigation->topViewController() == page.get())
            navigation->popViewController(qk::Animated::No);
    });
}
