#include "engine/QKGlobalCaptions.h"
#include "festivals/QKFestivalSearchDetailViewController.h"
#include "festivals/QKFestivalSearchViewController.h"
#include "festivals/QKNewsFromHtmlViewController.h"
#include "festivals/SectionsViewController.h"
#include "festivals/tests/FestivalPageStage.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKFestivalViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "pages/arguments/SectionsViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"
#include "testing/LocalContentServer.h"
#include "userdata/HistoryDataBase.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string rowText(qk::TableView& table, qk::IndexPath path)
{
    table.scrollToRowAtIndexPath(path, qk::TableViewScrollPosition::Middle, qk::Animated::No);
    auto* cell = table.cellForRowAtIndexPath(path);
    return cell ? cell->textLabel()->text() : "<no row>";
}

void chooseTab(QKFestivalSearchViewController& page, int index)
{
    page.segmentedControl->setSelectedSegmentIndex(index);
    page.segmentedControl->sendActions(qk::ControlEvent::ValueChanged);
}

// The festival pages over a fixture content server, with the pages they open recorded.
class IndexStage {
public:
    IndexStage()
    {
        server.useAsContentServer();
        stage = std::make_unique<FestivalStage>();
        // The real index, search and web pages; the lists and descriptions they open are recorded.
        PageRegistry::forgetAll();
        registerFestivalPages();
        record<QKFestivalViewControllerArguments>("QKFestivalViewController");
        record<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController");
    }

    template <typename Arguments> void record(const std::string& name)
    {
        PageRegistry::registerPage<Arguments>(name, [this, name](qk::ViewController&, const Arguments& arguments) {
            stage->opened.push_back({ name, arguments });
            return std::make_shared<qk::ViewController>();
        });
    }

    // The real page, pushed on the navigation stack.
    template <typename Page, typename Arguments>
    std::shared_ptr<Page> push(const std::string& name, Arguments arguments)
    {
        auto page = std::dynamic_pointer_cast<Page>(PageRegistry::make(name, *stage->host->opener, arguments));
        EXPECT_TRUE(page);
        if (page)
            stage->host->navigation->pushViewController(page, qk::Animated::No);
        stage->harness->advance(2);
        return page;
    }

    void fillHistory()
    {
        ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew({
            { 1, "1213", "十三日", "十三日的内容", "c.html", "c.png", 0 },
            { 2, "1212", "十二日其次", "十二日其次的内容", "b.html", "b.png", 0 },
            { 3, "1212", "十二日要事", "十二日要事的内容", "a.html", "a.png", 5 },
        }));
        for (const auto* name : { "a", "b", "c" })
            server.addFile(std::string("/historys/") + (name[0] == 'c' ? "1213/" : "1212/") + name + ".html",
                std::string("<html><body><h2>") + name + "</h2><p>正文</p></body></html>");
        server.addFile(
            "/historys/1212/b.png", qk::Image::render({ 20, 10 }, 1, [](qk::GraphicsContext&) {}).encodePNG());
    }

    qk::testing::LocalContentServer server;
    std::unique_ptr<FestivalStage> stage;
};

TEST(QKFestivalSearchViewController, TabsListRegionsTermsGlossaryAndPicture)
{
    IndexStage index;
    auto page = index.stage->open<QKFestivalSearchViewController>("QKFestivalSearchViewController");
    ASSERT_TRUE(page);
    auto& table = *page->tView;
    EXPECT_EQ(page->segmentedControl->selectedSegmentIndex(), 1);
    // The unselected tabs' titles (in the tint) stand out from what lies under them: the control's
    // own white, never the background picture.
    auto luminance = [](const qk::Color& c) {
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const qk::Color under = page->segmentedControl->backgroundColor();
    EXPECT_EQ(under.a, 1);
    double lighter = std::max(luminance(under), luminance(page->segmentedControl->tintColor()));
    double darker = std::min(luminance(under), luminance(page->segmentedControl->tintColor()));
    EXPECT_GE((lighter + 0.05) / (darker + 0.05), 3.0);
    EXPECT_EQ(page->labelBarTitle->text(), QKGlobal::GetCaptionByKey("QKAPP_JRSMing"));
    EXPECT_EQ(table.numberOfRowsInSection(0), 10);
    EXPECT_EQ(rowText(table, { 0, 3 }), QKGlobal::GetCaptionByKey("QKGJ_XJP"));
    index.stage->harness->saveScreenshot("festival-index-tab1");

    // Row 3 of the holiday tab opens Singapore's holiday list.
    index.stage->harness->tapRow(table, { 0, 3 });
    ASSERT_EQ(index.stage->openedPages(), std::vector<std::string> { "QKFestivalViewController" });
    const auto& list = index.stage->opened[0].as<QKFestivalViewControllerArguments>();
    EXPECT_EQ(list.showGlCode, "QKGJ_XJP");
    EXPECT_EQ(list.selectIndex, 3u);
    EXPECT_FALSE(list.bIsFestival);
    EXPECT_EQ(list.titleName, QKGlobal::GetCaptionByKey("QKGJ_XJP") + QKGlobal::GetCaptionByKey("QKAPP_JiaQi"));
    index.stage->host->navigation->popToRootViewController(qk::Animated::No);
    index.stage->harness->advance(1);

    chooseTab(*page, 0);
    EXPECT_EQ(table.numberOfRowsInSection(0), 13);
    index.stage->harness->saveScreenshot("festival-index-tab0");
    index.stage->harness->tapRow(table, { 0, 12 });
    ASSERT_EQ(index.stage->opened.size(), 2u);
    EXPECT_EQ(
        index.stage->opened[1].as<QKFestivalViewControllerArguments>().titleName, QKGlobal::GetCaptionByKey("QKGJ_GJ"));
    index.stage->host->navigation->popToRootViewController(qk::Animated::No);
    index.stage->harness->advance(1);

    chooseTab(*page, 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 27);
    EXPECT_EQ(rowText(table, { 0, 3 }), "立春");
    index.stage->harness->saveScreenshot("festival-index-tab2");
    chooseTab(*page, 4);
    EXPECT_TRUE(page->tView->isHidden());
    EXPECT_FALSE(page->scrollViewPic->isHidden());
    index.stage->harness->saveScreenshot("festival-index-tab4");

    chooseTab(*page, 3);
    EXPECT_FALSE(page->tView->isHidden());
    EXPECT_TRUE(page->scrollViewPic->isHidden());
    const auto& glossary = page->huangli();
    auto keys = glossary.flattened();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "BHXYQLFZ"), 2);
    EXPECT_TRUE(std::none_of(keys.begin(), keys.end(),
        [](const std::string& key) { return key.starts_with("lishi") || key.starts_with("XIAOHUA"); }));
    EXPECT_EQ(page->sectionIndexTitlesForTableView(table),
        std::vector<qk::Text>(glossary.letters.begin(), glossary.letters.end()));
    index.stage->harness->saveScreenshot("festival-index-tab3");

    // Back on the terms, the first row opens its description with the whole list.
    chooseTab(*page, 2);
    index.stage->harness->tapRow(table, { 0, 0 });
    ASSERT_EQ(index.stage->opened.size(), 3u);
    const auto& term = index.stage->opened[2].as<QKFestivalDescViewControllerArguments>();
    EXPECT_EQ(term.strKey, "ESSJQ_JQ");
    EXPECT_EQ(term.keyIndex, 0);
    EXPECT_EQ(term.keysArray.size(), 27u);
    EXPECT_EQ(term.fanhui, 2);
    EXPECT_GE(term.dataAry.size(), 4u);
}

TEST(SectionsViewController, FindsFestivalNamesAndOpensTheDescription)
{
    IndexStage index;
    SectionsViewControllerArguments arguments;
    arguments.flag = 1;
    auto page = index.push<SectionsViewController>("SectionsViewController", arguments);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->keys().empty());
    EXPECT_TRUE(page->search->field().isFirstResponder());
    index.stage->harness->type("节");
    index.stage->harness->advance(1);
    ASSERT_FALSE(page->keys().empty());
    for (const auto& text : page->keys())
        EXPECT_NE(text.find("节"), std::string::npos) << text;
    index.stage->harness->saveScreenshot("festival-search-jie");

    auto spring = std::find(page->keys().begin(), page->keys().end(), "春节(Spring Festival)");
    ASSERT_NE(spring, page->keys().end());
    int row = int(spring - page->keys().begin());
    auto shown = page->keys();
    index.stage->harness->tapRow(*page->table, { 0, row });
    EXPECT_EQ(page->search->text(), "");
    EXPECT_EQ(page->keys(), shown);
    ASSERT_EQ(index.stage->openedPages(), std::vector<std::string> { "QKFestivalDescViewController" });
    const auto& opened = index.stage->opened[0].as<QKFestivalDescViewControllerArguments>();
    EXPECT_EQ(opened.strKey, "CJLunarNewYearsDay");
    ASSERT_LT(std::size_t(opened.keyIndex), opened.keysArray.size());
    EXPECT_EQ(opened.keysArray[std::size_t(opened.keyIndex)], "CJLunarNewYearsDay");

    // Deleting the text empties the list.
    page->textDidChange(*page->search, "");
    EXPECT_TRUE(page->keys().empty());
}

TEST(SectionsViewController, ASearchThatFindsNothingSaysSo)
{
    IndexStage index;
    SectionsViewControllerArguments arguments;
    arguments.flag = 1;
    auto page = index.push<SectionsViewController>("SectionsViewController", arguments);
    ASSERT_TRUE(page);
    auto note = [&] { return index.stage->harness->find<qk::Label>("emptyLabel"); };
    EXPECT_EQ(note(), nullptr); // nothing searched yet
    page->textDidChange(*page->search, "没有这个");
    EXPECT_TRUE(page->keys().empty());
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), "没有找到含“没有这个”的节日或名词");
    page->textDidChange(*page->search, "春节");
    EXPECT_FALSE(page->keys().empty());
    EXPECT_EQ(note(), nullptr);
    page->textDidChange(*page->search, "没有这个");
    ASSERT_NE(note(), nullptr);
    page->textDidChange(*page->search, "");
    EXPECT_EQ(note(), nullptr);
}

TEST(QKFestivalSearchDetailViewController, SearchesKeysAndOpensTheDescription)
{
    IndexStage index;
    auto page = index.stage->open<QKFestivalSearchDetailViewController>("QKFestivalSearchDetailViewController");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->searchedKeys().empty());
    EXPECT_TRUE(page->labelResultHint->isHidden());
    page->textDidChange(*page->seachBar, "春节");
    ASSERT_FALSE(page->searchedKeys().empty());
    EXPECT_EQ(page->searchedKeys().front(), "CJLunarNewYearsDay");
    index.stage->harness->tapRow(*page->table, { 0, 0 });
    ASSERT_EQ(index.stage->openedPages(), std::vector<std::string> { "QKFestivalDescViewController" });
    EXPECT_EQ(index.stage->opened[0].as<QKFestivalDescViewControllerArguments>().strKey, "CJLunarNewYearsDay");
    page->textDidChange(*page->seachBar, "没有这个");
    EXPECT_TRUE(page->searchedKeys().empty());
    EXPECT_FALSE(page->labelResultHint->isHidden());
}

TEST(QKNewsFromHtmlViewController, FestivalPageGoesBackThroughFollowedLinks)
{
    IndexStage index;
    index.server.addFile("/vacations/7/4987c3ddaa61459b594c82215609a20e.html",
        "<html><body><h1>节日</h1><a href=\"two.html\">二</a></body></html>");
    index.server.addFile("/vacations/7/two.html", "<html><body><h1>第二页</h1></body></html>");
    QKNewsFromHtmlViewControllerArguments arguments;
    arguments.jieRiPage = 7;
    arguments.jieRiName = "样例节日";
    auto page = index.push<QKNewsFromHtmlViewController>("QKNewsFromHtmlViewController", arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->webUrlString(), index.server.url("/vacations/7/4987c3ddaa61459b594c82215609a20e.html"));
    EXPECT_EQ(page->titleLable->text(), "样例节日");
    EXPECT_EQ(page->WebViewFlag(), 1);
    EXPECT_EQ(page->nativeheight(), 120);
    index.stage->harness->saveScreenshot("festival-web-page");

    auto follow = [&] {
        page->newsWebView->loadRequest(index.server.url("/vacations/7/two.html"));
        index.stage->harness->advance(2);
    };
    follow();
    EXPECT_EQ(page->WebViewFlag(), 2);
    page->pressBack();
    index.stage->harness->advance(2);
    EXPECT_EQ(page->WebViewFlag(), 1);
    follow();
    EXPECT_EQ(page->WebViewFlag(), 2);
    page->pressBack();
    index.stage->harness->advance(2);
    EXPECT_EQ(page->newsWebView->url(), page->webUrlString());
    EXPECT_EQ(index.stage->host->navigation->topViewController(), page.get());
    page->pressBack();
    index.stage->harness->advance(2);
    EXPECT_NE(index.stage->host->navigation->topViewController(), page.get());
}

TEST(QKNewsFromHtmlViewController, HistoryPagesAcrossDaysAndShares)
{
    IndexStage index;
    index.fillHistory();
    QKNewsFromHtmlViewControllerArguments arguments;
    arguments.pageName = "a.html";
    arguments.dateString = "1212";
    arguments.classFlag = 1;
    auto page = index.push<QKNewsFromHtmlViewController>("QKNewsFromHtmlViewController", arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleLable->text(), "历史上的今天");
    EXPECT_EQ(page->indexForHistory(), 0);
    EXPECT_FALSE(page->historyView->isHidden());
    EXPECT_TRUE(page->previousButton->isHidden());
    EXPECT_EQ(page->nextButton->title(), "下一条：十二日其次");

    page->moreTodayOfHistory(102);
    index.stage->harness->advance(2);
    EXPECT_EQ(page->webUrlString(), index.server.url("/historys/1212/b.html"));
    EXPECT_EQ(page->previousButton->title(), "上一条：十二日要事");
    EXPECT_EQ(page->nextButton->title(), "下一条：十三日");
    index.stage->harness->saveScreenshot("history-web-page-paged-once");

    // The entry's picture is asked for through the page's queue; the share follows its answer.
    page->shareAction();
    EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 1u);
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.txt")));
    index.stage->harness->advance(1);
    std::string text = qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.txt")).value_or("");
    EXPECT_NE(text.find("十二日其次:十二日其次的内容" + index.server.url("/historys/1212/b.html")), std::string::npos)
        << text;
    EXPECT_TRUE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.png")));

    // Past the day's last entry comes the next day's first; it is the table's last.
    page->moreTodayOfHistory(102);
    index.stage->harness->advance(2);
    EXPECT_EQ(page->webUrlString(), index.server.url("/historys/1213/c.html"));
    EXPECT_TRUE(page->nextButton->isHidden());
    EXPECT_FALSE(page->previousButton->isHidden());
    index.stage->harness->saveScreenshot("history-web-page-paged-twice");

    // This entry's picture is not on the server: its text is shared alone.
    page->shareAction();
    index.stage->harness->advance(1);
    std::string alone = qk::files::read(qk::files::join(qk::Outbox::folder(), "share-2.txt")).value_or("");
    EXPECT_NE(alone.find("十三日:十三日的内容"), std::string::npos) << alone;
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-2.png")));
}

// A page closed while its share's picture is out cancels it: nothing is shared.
TEST(QKNewsFromHtmlViewController, AShareOfAClosedPageIsDropped)
{
    IndexStage index;
    index.fillHistory();
    QKNewsFromHtmlViewControllerArguments arguments;
    arguments.pageName = "b.html";
    arguments.dateString = "1212";
    arguments.classFlag = 1;
    auto page = index.push<QKNewsFromHtmlViewController>("QKNewsFromHtmlViewController", arguments);
    ASSERT_TRUE(page);
    page->shareAction();
    EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 1u);
    index.stage->host->navigation->popViewController(qk::Animated::No);
    std::weak_ptr<QKNewsFromHtmlViewController> gone = page;
    page.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 0u);
    index.stage->harness->advance(30);
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.txt")));
}

TEST(QKNewsFromHtmlViewController, UnknownHistoryEntryShowsNoStripAndNoShare)
{
    IndexStage index;
    index.fillHistory();
    QKNewsFromHtmlViewControllerArguments arguments;
    arguments.pageName = "gone.html";
    arguments.dateString = "1212";
    arguments.classFlag = 1;
    auto page = index.push<QKNewsFromHtmlViewController>("QKNewsFromHtmlViewController", arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->indexForHistory(), -1);
    EXPECT_TRUE(page->previousButton->isHidden());
    EXPECT_TRUE(page->nextButton->isHidden());
    EXPECT_FALSE(page->shareButton->isEnabled());
    page->moreTodayOfHistory(101);
    page->shareAction();
    index.stage->harness->advance(1);
    EXPECT_EQ(page->indexForHistory(), -1);
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.txt")));
}

} // namespace
