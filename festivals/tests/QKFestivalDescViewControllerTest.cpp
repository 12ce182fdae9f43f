/*
 * Opens the festival description page over a local content server on a fixed day and checks its
 * labels, layout, pictures, paging, sharing and the way to the greetings. A test fills an
 * arguments record, the page is built from it, and the checks read the page's own views once the
 * harness has let time pass. The first record shown is the dataAry in the arguments; a pull or a
 * key step replaces it with that of another day or key. The date or key and the labels must then
 * move together, or stay together when the step finds nothing to show.
 */
#include "festivals/QKFestivalDescViewController.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalYearFestivals.h"
#include "festivals/FestivalDescription.h"
#include "festivals/ImageTextScrollView.h"
#include "festivals/tests/FestivalPageStage.h"
#include "pages/PageFrame.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/SMSBlessingViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Strings.h"
#include "platform/net/NetworkProbe.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "testing/LocalContentServer.h"

#include <gtest/gtest.h>

namespace {

// Made in memory, so the tests need no picture file. The bytes are PNG, though the history test
// serves them under a .jpg name.
const std::string kFixturePicture = [] {
    return qk::Image::render({ 30, 15 }, 1, [](qk::GraphicsContext&) {}).encodePNG();
}();

std::string labelText(const std::shared_ptr<qk::Label>& label)
{
    return label ? label->text() : "<none>";
}

// The description page over a fixture content server, on 2026-02-17.
class DescStage {
public:
    explicit DescStage(qk::DeviceClass device = qk::DeviceClass::Phone4)
    {
        server.useAsContentServer();
        stage = std::make_unique<FestivalStage>("2026-02-17 10:00:00", device);
        // The stage stands in for the description page; this test shows the real one.
        PageRegistry::forgetAll();
        registerFestivalPages();
    }

    std::shared_ptr<QKFestivalDescViewController> open(const QKFestivalDescViewControllerArguments& arguments)
    {
        return stage->open<QKFestivalDescViewController>("QKFestivalDescViewController", arguments);
    }

    static QKFestivalDescViewControllerArguments festival(const std::string& key)
    {
        // The record is read from the built-in descriptions at the time of the call, so a test
        // that changes the script has to do that first.
        QKFestivalDescViewControllerArguments arguments;
        arguments.strKey = key;
        arguments.dataAry = QKGlobal::GetJieRiDescaption().get(key);
        arguments.fanhui = 2;
        arguments.bISShowDarkInfo = true;
        return arguments;
    }

    // Pulls the page's text past its top (down) or bottom (up) and lets go.
    void pull(QKFestivalDescViewController& page, bool down)
    {
        // The greatest ordinary offset is the content height less the visible height: 700 and 400
        // give 300, and a pull up goes to 380, 80 beyond it. The offset is set in code, so the two
        // scroll callbacks are called by hand, in the order a drag sends them. Pulling down asks
        // for the next day, pulling up for the one before.
        auto& scroller = *page.textScrollView;
        double bottom = scroller.contentSize().height - scroller.bounds().height();
        scroller.setContentOffset({ 0, down ? -80.0 : bottom + 80 });
        page.scrollViewDidScroll(scroller);
        page.scrollViewDidEndDragging(scroller, false);
        stage->harness->advance(1);
    }

    // Declared before the stage and so destroyed after it: the stage and its pages are gone before
    // the server they read from.
    qk::testing::LocalContentServer server;
    std::unique_ptr<FestivalStage> stage;
};

TEST(QKFestivalDescViewController, FestivalWithItsStartDateAndRegions)
{
    DescStage desc;
    auto page = desc.open(DescStage::festival("ZGGQJNationalDay"));
    ASSERT_TRUE(page);
    EXPECT_EQ(labelText(page->lblJRName), "国庆节");
    EXPECT_EQ(page->festivalName(), "国庆节");
    EXPECT_EQ(labelText(page->lblShowGl), QKGlobal::GetJRSSGl("ZGGQJNationalDay"));
    EXPECT_FALSE(page->btnInfo->isHidden());
    EXPECT_TRUE(page->btnPre->isHidden());
    const auto& scroller = page->itScroView();
    ASSERT_TRUE(scroller);
    EXPECT_EQ(labelText(page->lblEnglishName), "(National Day)");
    // The card is headed by the Chinese name; the English one stands under the bar's title.
    EXPECT_EQ(labelText(scroller->EnglishiNameLabe), "国庆节");
    EXPECT_EQ(labelText(scroller->startHistoryLabel), "1949年10月01日");
    // 2026-02-17 lies before the 77th anniversary.
    EXPECT_EQ(labelText(scroller->juJinYearsLabel), "76周年");
    ASSERT_TRUE(scroller->contestTextView());
    EXPECT_TRUE(qk::hasPrefix(scroller->contestTextView()->text(), QKGlobal::GetCaptionByKey("QKAPP_Time")));
    EXPECT_GT(page->textScrollView->contentSize().height, scroller->contentSize().height);
    desc.stage->harness->saveScreenshot("festival-description-national-day");
}

// On every screen the region line lies below the bar, and the card between it and the foot of
// the page's pane; a picture that never comes leaves no blank above the heading.
TEST(QKFestivalDescViewController, TheCardLiesBetweenTheRegionLineAndThePanesFoot)
{
    // A new stage for every screen size, with the size in the trace so that a failure names its
    // screen. No picture is put on the server, which gives the case of the picture that does not
    // come.
    for (auto [device, name] :
        { std::pair { qk::DeviceClass::Phone35, "320x480" }, { qk::DeviceClass::Phone4, "320x568" },
            { qk::DeviceClass::Phone47, "375x667" }, { qk::DeviceClass::Phone55, "414x736" } }) {
        SCOPED_TRACE(name);
        DescStage desc(device);
        auto page = desc.open(DescStage::festival("ZGGQJNationalDay"));
        ASSERT_TRUE(page);
        desc.stage->harness->advance(2);
        const double height = qk::Screen::main().bounds().height();
        const qk::Rect regions = page->lblShowGl->frame(), scroller = page->textScrollView->frame();
        EXPECT_GE(regions.y(), PageFrame::kBarHeight);
        EXPECT_LE(regions.maxY(), scroller.y());
        EXPECT_LE(scroller.maxY(), height - PageFrame::kBottomMargin);
        // When the content is shorter than the pane, the background may still fill the pane, so
        // the larger of the two heights is its limit.
        const double content = std::max(page->textScrollView->contentSize().height, scroller.height());
        EXPECT_LE(page->imageViewbeijing->frame().maxY(), content);
        const auto& card = page->itScroView();
        ASSERT_TRUE(card && card->EnglishiNameLabe);
        EXPECT_EQ(card->EnglishiNameLabe->text(), "国庆节");
        // With no picture the heading must start less than 40 points below the card's top, so no
        // room is kept for one.
        EXPECT_FALSE(card->titleImageView()->image());
        EXPECT_LT(card->EnglishiNameLabe->frame().y(), 40);
        EXPECT_LE(card->frame().maxY(), page->textScrollView->contentSize().height);
        desc.stage->harness->saveScreenshot(std::string("festival-description-") + name);
    }
}

// In traditional script the names differ from the keys of the start-date tables.
TEST(QKFestivalDescViewController, TraditionalNamesFindTheirStartDates)
{
    DescStage desc;
    // The captions are cleared after the setting changes, so that names are read again in the new
    // script; the assertion shows that the setting took. The start dates themselves stay in
    // simplified characters (每年公历), as the last check expects.
    QKGlobal::SetQKSettingsValue("QKSettings_ZT", 1);
    QKGlobal::ClearCaption();
    ASSERT_EQ(QKGlobal::GetJTType(), 1);
    auto festival = desc.open(DescStage::festival("ZGGQJNationalDay"));
    ASSERT_TRUE(festival && festival->itScroView());
    EXPECT_EQ(labelText(festival->lblJRName), "國慶節");
    EXPECT_EQ(labelText(festival->itScroView()->startHistoryLabel), "1949年10月01日");
    auto term = desc.open(DescStage::festival("JZ_JQ"));
    ASSERT_TRUE(term && term->itScroView());
    EXPECT_EQ(labelText(term->lblJRName), "驚蟄");
    EXPECT_EQ(labelText(term->itScroView()->startHistoryLabel), "每年公历3月4日至3月7日之间");
}

TEST(QKFestivalDescViewController, SolarTermShowsItsShippedPictureWithoutARequest)
{
    DescStage desc;
    // Recording starts before the page opens, so a request for the picture would show up in the
    // list.
    desc.server.server().record(100);
    auto page = desc.open(DescStage::festival("LC_JQ"));
    ASSERT_TRUE(page);
    const auto& scroller = page->itScroView();
    ASSERT_TRUE(scroller && scroller->titleImageView());
    EXPECT_TRUE(scroller->titleImageView()->image());
    EXPECT_TRUE(desc.server.server().requests().empty());
    EXPECT_EQ(labelText(scroller->startHistoryLabel), "每年公历2月3日至2月5日之间");
    // The region label is there but empty, while the label for the years is not made at all.
    EXPECT_EQ(labelText(page->lblShowGl), "");
    EXPECT_FALSE(scroller->juJinYearsLabel);
    // A term's body has no indent.
    EXPECT_TRUE(qk::hasPrefix(scroller->contestTextView()->text(), "立春是二十四节气之首"));
    desc.stage->harness->saveScreenshot("festival-description-solar-term");
}

TEST(QKFestivalDescViewController, HistoryEntryWithItsDownloadedPicture)
{
    DescStage desc;
    desc.server.addFile("/images/histroy/7.jpg", kFixturePicture);
    QKFestivalDescViewControllerArguments arguments;
    arguments.strKey = "lishiyiyi";
    // The second field names the picture: 7 becomes /images/histroy/7.jpg, and the folder has to
    // be spelled as the page asks for it. After it come the date, the heading and the text.
    arguments.dataAry = qk::Plist::array({ "", "7", "1911年10月10日", "标题", "正文" });
    auto page = desc.open(arguments);
    ASSERT_TRUE(page);
    desc.stage->harness->advance(2);
    EXPECT_EQ(labelText(page->lblJRName), "历史上的今天");
    const auto& scroller = page->itScroView();
    ASSERT_TRUE(scroller);
    EXPECT_EQ(labelText(scroller->EnglishiNameLabe), "标题");
    // A plain difference of years, 2026 - 1911 = 115, although 10 October is still to come; the
    // National Day card counts completed years instead.
    EXPECT_EQ(labelText(scroller->juJinYearsLabel), "距今115年");
    EXPECT_EQ(scroller->contestTextView()->text(), "正文");
    EXPECT_TRUE(scroller->titleImageView()->image());
    desc.stage->harness->saveScreenshot("festival-description-history");
}

TEST(QKFestivalDescViewController, JokesPageByPullingAndStopAtTomorrow)
{
    DescStage desc;
    // One file a day, named by its date, with ||| between title and text. Tomorrow's has a space
    // and a line break after the separator, which must not show up in the text.
    desc.server.addFile("/humorous/20260217.txt", "今天的笑话|||今天正文");
    desc.server.addFile("/humorous/20260218.txt", "明天的笑话||| \n明天正文");
    desc.server.addFile("/humorous/20260216.txt", "没有分隔符");
    QKFestivalDescViewControllerArguments arguments;
    arguments.dataAry = *FestivalDescription::jokeRecord("今天的笑话|||今天正文");
    arguments.xiaohua = 1;
    arguments.nextPageFlag = 102;
    arguments.bISShowDarkInfo = true;
    arguments.festivalDate = qk::Date(qk::now());
    auto page = desc.open(arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(labelText(page->lblJRName), "今天的笑话");
    EXPECT_EQ(page->itScroView()->contestTextView()->text(), "今天正文");
    desc.stage->harness->saveScreenshot("festival-description-joke");

    desc.pull(*page, true);
    EXPECT_EQ(labelText(page->lblJRName), "明天的笑话");
    EXPECT_EQ(page->itScroView()->contestTextView()->text(), "明天正文");
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());

    // The page is on the 18th, the day after the stage's today, so a further step is refused with
    // the alert and the page stays where it is.
    desc.pull(*page, true);
    ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(qk::AlertView::visibleAlerts().front()->message(), "今天只能看到这了，明天可以继续哦！");
    EXPECT_EQ(labelText(page->lblJRName), "明天的笑话");
    qk::AlertView::visibleAlerts().front()->dismissWithClickedButtonIndex(0, qk::Animated::No);

    // Back to today, then to a day whose text has no separator: the page stays on today's joke.
    desc.pull(*page, false);
    EXPECT_EQ(labelText(page->lblJRName), "今天的笑话");
    desc.pull(*page, false);
    EXPECT_EQ(labelText(page->lblJRName), "今天的笑话");
    // The date must stay with the joke, or the next pull would count from a day that is not shown.
    EXPECT_EQ(qk::components(page->festivalDate()).day, 17);
}

TEST(QKFestivalDescViewController, FailedJokeFallsBackToTheBuiltInJokeOrStays)
{
    DescStage desc;
    QKFestivalDescViewControllerArguments arguments;
    arguments.dataAry = *FestivalDescription::jokeRecord("今天的笑话|||今天正文");
    arguments.xiaohua = 1;
    arguments.nextPageFlag = 102;
    // 2026-12-13: without the server each day before it shows its own built-in joke.
    arguments.festivalDate = qk::dateFrom({ 2026, 12, 13 });
    auto page = desc.open(arguments);
    ASSERT_TRUE(page);
    // No files are put on the server here, so the jokes cannot come from it. The second round goes
    // on from where the first one left the page: 13 to 12, then 12 to 11.
    for (int day : { 12, 11 }) {
        desc.pull(*page, false);
        EXPECT_EQ(qk::components(page->festivalDate()).day, day);
        auto keys = QKGlobal::GetXiaoHua(2026, 12, day);
        ASSERT_EQ(keys.size(), 1u) << day;
        const std::string& key = keys.front();
        auto builtIn = QKGlobal::GetJieRiDescaption().get(key);
        ASSERT_EQ(builtIn.size(), 4u) << key;
        EXPECT_EQ(labelText(page->lblJRName), builtIn.at(0).string()) << key;
    }
}

TEST(QKFestivalDescViewController, HistoryPagesByDayAndStaysOnADayWithoutAnEntry)
{
    DescStage desc;
    QKFestivalDescViewControllerArguments arguments;
    // The first field is month and day, 1212, and moves with the date to 1213. December lies far
    // beyond the stage's 17 February, so the history entries are not held at tomorrow as the jokes
    // are.
    arguments.dataAry = qk::Plist::array({ "1212", "1", "", "十二日", "正文" });
    arguments.nextPageFlag = 101;
    arguments.festivalDate = qk::dateFrom({ 2026, 12, 12 });
    auto page = desc.open(arguments);
    ASSERT_TRUE(page);
    desc.pull(*page, true);
    EXPECT_EQ(qk::components(page->festivalDate()).day, 13);
    EXPECT_EQ(page->dataAry().at(0).string(), "1213");
    // The shipped sample has no entry for the 14th.
    desc.pull(*page, true);
    EXPECT_EQ(qk::components(page->festivalDate()).day, 13);
    EXPECT_EQ(page->dataAry().at(0).string(), "1213");
}

TEST(QKFestivalDescViewController, ShareWritesThePictureAndTextToTheOutbox)
{
    DescStage desc;
    auto page = desc.open(DescStage::festival("CJLunarNewYearsDay"));
    ASSERT_TRUE(page);
    desc.stage->harness->tap("testSNSActionSheet");
    desc.stage->harness->advance(1);
    std::string text = qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.txt")).value_or("");
    EXPECT_TRUE(qk::hasPrefix(text, "【春节】Spring Festival#岫云历书#")) << text;
    std::string picture = qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.png")).value_or("");
    EXPECT_TRUE(qk::Image::fromData(picture));
    EXPECT_TRUE(qk::files::exists(QKGlobal::FileDictoryPath("share分享.png")));
}

TEST(QKFestivalDescViewController, GreetingButtonOpensTheFestivalsGreetings)
{
    DescStage desc;
    std::vector<SMSBlessingViewControllerArguments> opened;
    // Takes the place of the real greeting page and records the arguments it would get, so the
    // hand-over is checked without the page itself. It must come after DescStage is built, as that
    // constructor clears the registry.
    PageRegistry::registerPage<SMSBlessingViewControllerArguments>(
        "SMSBlessingViewController", [&](qk::ViewController&, const SMSBlessingViewControllerArguments& arguments) {
            opened.push_back(arguments);
            return std::make_shared<qk::ViewController>();
        });
    auto categories = FestivalDescription::greetingCategories();
    auto spring = std::find(categories.begin(), categories.end(), "春节");
    ASSERT_NE(spring, categories.end());
    auto page = desc.open(DescStage::festival("CJLunarNewYearsDay"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->smsButton->isHidden());
    EXPECT_EQ(page->selectFestival(), int(spring - categories.begin()));
    desc.stage->harness->tap("SmsBlessingV");
    desc.stage->harness->advance(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].smsCategory, 1u);
    // selectFestival() is an index into the category list, while fesCategory counts the festivals
    // from zero after one leading entry, so index 3 is handed over as 2.
    EXPECT_EQ(opened[0].fesCategory, unsigned(page->selectFestival() - 1));

    // A festival that is no greeting category has no button.
    auto other = desc.open(DescStage::festival("JJJArmyDay"));
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->smsButton->isHidden());
}

TEST(QKFestivalDescViewController, KeyPagingWrapsAtBothEnds)
{
    DescStage desc;
    auto arguments = DescStage::festival("LC_JQ");
    // Three keys from index 0: one step back wraps to 2 (JZ_JQ), and one step on from there wraps
    // to 0 (LC_JQ). The previous button is hidden, so the test calls the handlers directly.
    arguments.keysArray = { "LC_JQ", "YS_JQ", "JZ_JQ" };
    arguments.keyIndex = 0;
    auto page = desc.open(arguments);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->btnPre->isHidden());
    page->PressButtonPre();
    desc.stage->harness->advance(1);
    EXPECT_EQ(page->keyIndex(), 2);
    EXPECT_EQ(page->strKey(), "JZ_JQ");
    EXPECT_EQ(labelText(page->lblJRName), "惊蛰");
    page->PressButtonNext();
    desc.stage->harness->advance(1);
    EXPECT_EQ(page->strKey(), "LC_JQ");
    EXPECT_EQ(labelText(page->lblJRName), "立春");
    EXPECT_TRUE(page->viewImageView->isHidden());
    EXPECT_EQ(page->viewImageView->superview(), nullptr);
}

TEST(QKFestivalDescViewController, ShortRecordShowsAnEmptyPageAndReturnRemovesIt)
{
    DescStage desc;
    QKFestivalDescViewControllerArguments arguments;
    arguments.strKey = "Nothing";
    // Three strings are too few for a description, so the page opens with an empty name and no
    // text view. The built-in jokes, by comparison, have four.
    arguments.dataAry = qk::Plist::array({ "only", "three", "strings" });
    arguments.fanhui = 2;
    auto page = desc.open(arguments);
    ASSERT_TRUE(page);
    EXPECT_EQ(labelText(page->lblJRName), "");
    EXPECT_FALSE(page->itScroView()->contestTextView());
    EXPECT_TRUE(page->btnInfo->isHidden());
    desc.stage->harness->tap("PressReturn");
    desc.stage->harness->advance(1);
    EXPECT_EQ(page->view()->superview(), nullptr);
}

} // namespace
