#include "info/InformationCards.h"

#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "info/HaoDouList.h"
#include "info/HotNewsClass.h"
#include "info/HumorousClass.h"
#include "info/InformationCache.h"
#include "info/MovieLists.h"
#include "info/TabTable.h"
#include "pages/CarLimitData.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Image.h"
#include "userdata/HistoryDataBase.h"

#include <algorithm>

InformationCards::InformationCards(qk::CFGregorianDate currentDate, Hooks hooks)
    : m_currentDate(currentDate)
    , m_hooks(std::move(hooks))
{
}

InformationCards::~InformationCards()
{
    if (getHtmlHistoryObj)
        getHtmlHistoryObj->setDelegate(nullptr);
    if (getHaoDouCaiPuObj)
        getHaoDouCaiPuObj->setDelegate(nullptr);
    if (xingZuoObj)
        xingZuoObj->setDelegate(nullptr);
}

void InformationCards::prepare(bool isExistenceNetwork)
{
    InformationCache::copySeed();
    m_tableSeeding = TabTable::seedInBackground();
    m_isExistenceNetwork = isExistenceNetwork;
}

void InformationCards::prepareAhead()
{
    qk::dispatchGlobal([] {
        InformationCache::copySeed();
        TabTable::seedInBackground();
        // The history card's placeholder is the largest: decoding it on the tap was most of the
        // first visit's time.
        for (const char* name : { "无图.jpg", "新闻.png", "更多新闻.png", "红星.png", "photo.png" })
            qk::Image::named(name);
    });
}

std::string InformationCards::cardName(const std::string& id) const
{
    for (const auto& row : m_tabOrderArray) {
        if (row.size() > 1 && row[0] == id)
            return row[1];
    }
    return {};
}

void InformationCards::getAllSelectedInformation()
{
    m_moviesBool = false;
    // The seed's own rows while it may still be on its way; what the file holds once it landed.
    m_tabOrderArray = m_tableSeeding && !TabTable::exists() ? TabTable::seededSelectedRows() : TabTable::selectedRows();
    m_tableSeeding = false;
    m_ziXunSelectedOrderArray = TabTable::workingOrder(m_tabOrderArray, m_isExistenceNetwork);
    // A copy: the loads below may change the working order (movies).
    const auto order = m_ziXunSelectedOrderArray;
    for (const auto& id : order) {
        if (id == "1")
            getHistoryData();
        else if (id == "2")
            xiaohua();
        else if (id == "3")
            xianxingshow();
        else if (id == "5") {
            if (!xingZuoObj) {
                xingZuoObj = std::make_shared<XingZuoClass>();
                xingZuoObj->setLoadEnded(endOf("5"));
            }
            xingZuoObj->setDelegate(this);
            loadStarted("5");
            xingZuoObj->getXinGZuoData(int(qk::intValue(XingZuoClass::myXinZuoFile().get("myXinZuo").string())));
        } else if (id == "7")
            loadMovies();
        else if (id == "8")
            loadHotNews();
        else if (id == "10")
            getHaoDouData();
        else if (m_hooks.startLoad) {
            // Ads show only once loaded: nothing of theirs says it is loading.
            if (id == "4")
                loadStarted(id);
            m_hooks.startLoad(id); // "4", "6", "9"
        }
    }
    // The films card keeps its place before its first list comes, saying why it is empty, rather
    // than appear from nowhere or never when the list does not come.
}

void InformationCards::updateTabTableView()
{
    // Emptied in place: the star-sign hub may hold the same dictionary.
    for (const auto& key : m_informationDictionary.keys())
        m_informationDictionary.remove(key);
    m_loading.clear();
    getAllSelectedInformation();
    if (m_hooks.reload)
        m_hooks.reload();
}

void InformationCards::setRow(const std::string& id, qk::Plist row)
{
    m_informationDictionary.set(id, std::move(row));
    if (m_hooks.reload)
        m_hooks.reload();
}

void InformationCards::loadEnded(const std::string& id)
{
    if (m_loading.erase(id) && m_hooks.reload)
        m_hooks.reload();
}

std::function<void()> InformationCards::endOf(const std::string& id)
{
    // The fetchers live in this object and go with it.
    return [this, id] { loadEnded(id); };
}

// History ------------------------------------------------------------------------------------

void InformationCards::getHistoryData()
{
    if (HistoryDataBase::isFresh()) {
        getHistoryDateFromDataBase();
        return;
    }
    if (!getHtmlHistoryObj) {
        getHtmlHistoryObj = std::make_shared<GetHtmlHistroy>();
        // Stored on the worker pool as soon as it is read: the store's transaction waits for the
        // disk, which the page's frames need not. The card shows once the rows are there.
        getHtmlHistoryObj->setKeepOnPool(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew);
        getHtmlHistoryObj->setLoadEnded(endOf("1"));
    }
    getHtmlHistoryObj->setDelegate(this);
    loadStarted("1");
    getHtmlHistoryObj->getHtmlHistory(m_currentDate.month, m_currentDate.day);
}

void InformationCards::getHistoryDateFromDataBase()
{
    auto headline = HistoryDataBase::headline(m_currentDate.month, m_currentDate.day);
    if (!headline)
        return;
    const auto& r = *headline; // ID, dataTime, title, content, URL, ImageTitle
    m_imageUrlString = r[5];
    setRow("1", qk::Plist::array({ "1", r[5], "历史", "   " + r[2], r[0], r[4] }));
}

void InformationCards::sendHtmlHistoryValue(const std::vector<HistoryEntry>& entries)
{
    // Heard once the fetcher stored them.
    if (!entries.empty())
        getHistoryDateFromDataBase();
}

// Joke ---------------------------------------------------------------------------------------

void InformationCards::xiaohua()
{
    if (!m_jokeQueue) {
        m_jokeQueue = qk::RequestQueue::create();
        m_jokeQueue->setOwner(qk::Owner(m_alive));
        m_jokeQueue->go();
    }
    loadStarted("2");
    m_jokeQueue->addRequest(
        HumorousClass::request(m_currentDate), [this, day = m_currentDate](const qk::HTTPResult& result) {
            if (auto joke = HumorousClass::jokeOfAnswer(day, qk::HTTPClient::textOf(result))) {
                m_YouMoarray = joke->content;
                setRow("2", joke->card);
            }
            loadEnded("2");
        });
}

// Restriction --------------------------------------------------------------------------------

std::string InformationCards::cityKey(int xx)
{
    switch (xx) {
    case 1:
        return "beijing";
    case 2:
        return "chengdu";
    case 3:
        return "hangzhou";
    default:
        return "tianjin";
    }
}

void InformationCards::xianxingshow()
{
    int xx = int(QKGlobal::GetQKSettingsValue("QKSETTINGS_XX").integer());
    if (xx == 0) {
        xx = 1;
        QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", qk::Plist("1"));
        if (!QKGlobal::SaveGlobalDictQKSettings())
            qk::NSLog("restriction card: saving the city setting failed");
    }
    const auto& data = CarLimitData::functions();
    if (!data.xianxingshow || !data.needsDownload || !data.getHtmlXianXing) {
        qk::NSLog("GetXianXingClass is not built yet");
        return;
    }
    std::string city = cityKey(xx);
    // What is stored now shows at once (a city without rules says so); a download may add to it.
    sendHtmlXianXingValue();
    if (!data.needsDownload(city, m_currentDate))
        return;
    getXianXingObj = data.getHtmlXianXing(city, [this] { sendHtmlXianXingValue(); });
}

void InformationCards::sendHtmlXianXingValue()
{
    const auto& data = CarLimitData::functions();
    if (!data.xianxingshow)
        return;
    m_xianXingString = data.xianxingshow(m_currentDate);
    setRow("3", qk::Plist::array({ "3", "汽车.png", "限行", m_xianXingString }));
}

// Star sign, news, ads -----------------------------------------------------------------------

void InformationCards::sendValue(const qk::Plist& card)
{
    setRow("5", card);
}

void InformationCards::sendNewsValue(const qk::Plist& card)
{
    setRow("4", card);
}

void InformationCards::setAdRow(const std::string& id, const qk::Plist& row)
{
    setRow(id, row);
}

// Movies -------------------------------------------------------------------------------------

void InformationCards::loadMovies()
{
    // Read first: a damaged copy is dropped there, and then counts as none.
    qk::Plist file = MovieLists::stored(MovieLists::kHotFile);
    bool exists = qk::files::exists(MovieLists::path(MovieLists::kHotFile));
    qk::Plist movies = MovieLists::movies(file);
    if (exists && file.get("oldDate").integer() == m_currentDate.day && movies) {
        sendMovieValue(MovieLists::cardRow(movies));
        return;
    }
    if (exists && movies) {
        sendMovieValue(MovieLists::cardRow(movies));
    } else if (!exists) {
        m_moviesBool = true;
    }
    if (m_hooks.startLoad) {
        loadStarted("7");
        m_hooks.startLoad("7");
    }
}

void InformationCards::sendMovieValue(const qk::Plist& card)
{
    m_moviesBool = false;
    setRow("7", card);
}

// Hot news -----------------------------------------------------------------------------------

void InformationCards::loadHotNews()
{
    qk::Plist stored = HotNewsClass::storedItems();
    if (!stored.isNull())
        sendHotNewData(stored);
    if (m_hooks.startLoad) {
        loadStarted("8");
        m_hooks.startLoad("8");
    }
}

void InformationCards::sendHotNewData(const qk::Plist& items)
{
    if (items.type() == qk::Plist::Type::Array && items.size() > 0) {
        qk::Plist row = qk::Plist::array({ "8" });
        for (const auto& item : items.items())
            row.append(item);
        m_informationDictionary.set("8", row);
    }
    if (m_hooks.reload)
        m_hooks.reload();
}

// Recipes ------------------------------------------------------------------------------------

void InformationCards::getHaoDouData()
{
    qk::Plist stored = HaoDouList::recipesOf(qk::Date(qk::now()));
    if (HaoDouList::isRecipeList(stored)) {
        setRow("10", qk::Plist::array({ "10", "美食菜谱", stored }));
        return;
    }
    if (!getHaoDouCaiPuObj) {
        getHaoDouCaiPuObj = std::make_shared<GetHtmlHistroy>();
        getHaoDouCaiPuObj->setLoadEnded(endOf("10"));
    }
    getHaoDouCaiPuObj->setDelegate(this);
    loadStarted("10");
    getHaoDouCaiPuObj->getJsonFromURL(HaoDouList::listURL());
}

void InformationCards::sendHtmlJsonValue(const qk::Plist& document)
{
    if (!HaoDouList::isRecipeList(document)) {
        qk::NSLog("recipes: the answer is no recipe list");
        return;
    }
    HaoDouList::isFileExsite(document, qk::Date(qk::now()));
    setRow("10", qk::Plist::array({ "10", "美食菜谱", document }));
}

// Table --------------------------------------------------------------------------------------

std::optional<int> InformationCards::historyPictureSection() const
{
    auto found = std::find(m_ziXunSelectedOrderArray.begin(), m_ziXunSelectedOrderArray.end(), "1");
    if (found == m_ziXunSelectedOrderArray.end())
        return std::nullopt;
    return int(found - m_ziXunSelectedOrderArray.begin());
}

// Every slot of the working order has its section, arrived or not, so the cards after a slow or
// failed one can still be reached; a slot without data shows an empty row.
int InformationCards::numberOfSections() const
{
    return int(m_ziXunSelectedOrderArray.size()) + (historyPictureSection() ? 1 : 0);
}

std::string InformationCards::cardIdAt(int section) const
{
    auto picture = historyPictureSection();
    int position = picture && section > *picture ? section - 1 : section;
    if (position < 0 || position >= int(m_ziXunSelectedOrderArray.size()))
        return "";
    return m_ziXunSelectedOrderArray[std::size_t(position)];
}
