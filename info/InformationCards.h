#pragma once

#include "info/XingZuoClass.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/RequestQueue.h"
#include "userdata/GetHtmlHistroy.h"
#include "userdata/QKGlobalDatabase.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The information page's cards: which the user follows and in which order (TabTable), the card
// rows that have arrived (`informationDictionary`, card ID → row), and the load of every card from
// its cache or its fetcher. The page shows what this holds and redraws when told; the fetchers of
// the news, movie and hot-news cards and the two ad clients live with the page, which this asks
// for them through `startLoad`.
class InformationCards : public GetHtmlHistroyDelegate, public XingZuoDelegate {
public:
    struct Hooks {
        // A card row arrived or the working order changed.
        std::function<void()> reload;
        // Cards loaded by the page itself: "4" news, "6" and "9" ads, "7" movies and "8" hot news
        // (after their caches were read here). The page tells loadEnded() when the news, movie or
        // hot-news load ends.
        std::function<void(const std::string& id)> startLoad;
    };

    InformationCards(qk::CFGregorianDate currentDate, Hooks hooks);
    ~InformationCards() override;

    // The data steps of the page's load: the card cache's seed, the card table (its seed written
    // through the write queue without waiting), the network check.
    void prepare(bool isExistenceNetwork);
    // What a first visit needs, done ahead on the worker pool once the launch has shown its first
    // frame: the card cache's seed copied, the card table seeded, the cards' pictures decoded.
    static void prepareAhead();
    // Reads the followed cards, builds the working order and starts every card's load.
    void getAllSelectedInformation();
    // After the card edit page: all rows dropped, the order rebuilt, every card loaded again.
    void updateTabTableView();
    // After the restriction city changed.
    void updateTabTableViewAfterSetCity() { xianxingshow(); }

    // Per-card loads the cards run themselves.
    void getHistoryData();
    void getHistoryDateFromDataBase();
    void xiaohua();
    void xianxingshow();
    void getHaoDouData();

    // Deliveries: each sets one card row and asks for a redraw.
    void sendHtmlHistoryValue(const std::vector<HistoryEntry>& entries) override;
    void sendHtmlJsonValue(const qk::Plist& document) override; // the recipe list
    void sendValue(const qk::Plist& card) override; // "5"
    void sendNewsValue(const qk::Plist& card); // "4"
    void sendMovieValue(const qk::Plist& card); // "7" and up to three movies
    void sendHotNewData(const qk::Plist& items); // array of hot-news items
    void sendHtmlXianXingValue(); // the restriction rota was stored
    void setAdRow(const std::string& id, const qk::Plist& row); // "6", "9"
    // A card's load ended, whether or not a row came; a redraw follows.
    void loadEnded(const std::string& id);
    // Whether the card's load is under way: a card that has not come says it is loading until
    // the load ends with its answer, its failure or its time-out.
    bool isLoading(const std::string& id) const { return m_loading.contains(id); }

    // The table: history's card takes two sections (its picture, then its text row).
    int numberOfSections() const;
    // The card ID shown at a section; "" past the working order.
    std::string cardIdAt(int section) const;
    // The section of the history picture; none when history is not followed.
    std::optional<int> historyPictureSection() const;

    qk::CFGregorianDate currentDate() const { return m_currentDate; }
    bool isExistenceNetwork() const { return m_isExistenceNetwork; }
    const QKGlobal::Rows& tabOrderArray() const { return m_tabOrderArray; }
    const std::vector<std::string>& ziXunSelectedOrderArray() const { return m_ziXunSelectedOrderArray; }
    bool moviesBool() const { return m_moviesBool; }
    // Shared with the star-sign hub, which rewrites row "5".
    const qk::Plist& informationDictionary() const { return m_informationDictionary; }
    qk::Plist row(const std::string& id) const { return m_informationDictionary.get(id); }
    const qk::Plist& YouMoarray() const { return m_YouMoarray; }
    const std::string& xianXingString() const { return m_xianXingString; }
    const std::string& imageUrlString() const { return m_imageUrlString; }

    // The followed card's name in the card table ("历史的今天"); "" for the ad slots.
    std::string cardName(const std::string& id) const;

    // The restriction city key of a QKSETTINGS_XX value.
    static std::string cityKey(int xx);

private:
    void setRow(const std::string& id, qk::Plist row);
    void loadStarted(const std::string& id) { m_loading.insert(id); }
    // Tells the load of `id` to say when it ends.
    std::function<void()> endOf(const std::string& id);
    void loadMovies();
    void loadHotNews();

    qk::CFGregorianDate m_currentDate;
    Hooks m_hooks;
    bool m_isExistenceNetwork = false;
    QKGlobal::Rows m_tabOrderArray;
    std::vector<std::string> m_ziXunSelectedOrderArray;
    bool m_moviesBool = false;
    // The card table was missing at prepare(): its seed may not have landed for the first read.
    bool m_tableSeeding = false;
    qk::Plist m_informationDictionary = qk::Plist::dictionary();
    std::set<std::string> m_loading;
    qk::Plist m_YouMoarray = qk::Plist::array();
    std::string m_xianXingString;
    std::string m_imageUrlString;

    std::shared_ptr<GetHtmlHistroy> getHtmlHistoryObj;
    std::shared_ptr<GetHtmlHistroy> getHaoDouCaiPuObj;
    std::shared_ptr<XingZuoClass> xingZuoObj;
    std::shared_ptr<void> getXianXingObj;
    // Answers from workers die with this object.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // The joke of the day while it is fetched.
    std::shared_ptr<qk::RequestQueue> m_jokeQueue;
};
