#include "festivals/FestivalDescription.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalYearFestivals.h"
#include "festivals/FestivalIndex.h"
#include "festivals/FestivalListing.h"
#include "festivals/ImageTextScrollView.h"
#include "festivals/tests/FestivalPageStage.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

using namespace FestivalDescription;

qk::Plist record(std::initializer_list<const char*> strings)
{
    qk::Plist items = qk::Plist::array();
    for (const char* text : strings)
        items.append(text);
    return items;
}

std::vector<std::string> sourceKeys(const std::string& captionFile)
{
    std::vector<std::string> keys;
    std::ifstream in(std::string(std::getenv("QK_SOURCE_DIR")) + "/resources/captions/" + captionFile);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#") && line.find('\t') != std::string::npos)
            keys.push_back(line.substr(0, line.find('\t')));
    return keys;
}

TEST(FestivalDescription, YearsTextCountsEditionsAnniversariesAndYearsAgo)
{
    struct Case {
        const char* startDate;
        qk::CivilDate today;
        const char* expected;
    };
    for (const auto& c : {
             Case { "1949年10月01日T", { 2015, 10, 1 }, "66周年" },
             Case { "1949年10月01日T", { 2015, 9, 30 }, "65周年" },
             Case { "1990年04月22日S", { 2015, 4, 22 }, "第26届" },
             Case { "1990年04月22日S", { 2015, 4, 21 }, "第25届" },
             Case { "1911年10月10日", { 2015, 1, 1 }, "距今104年" },
             // Not yet held once: no negative anniversary.
             Case { "2016年10月01日T", { 2015, 10, 1 }, "0周年" },
             // A solar term's year-free span has no years text.
             Case { "每年公历2月3日至2月5日之间", { 2015, 2, 4 }, "" },
             Case { "", { 2015, 2, 4 }, "" },
         }) {
        EXPECT_EQ(yearsText(c.startDate, c.today), c.expected) << c.startDate;
    }
    EXPECT_EQ(startHistoryText("1949年10月01日T"), "1949年10月01日");
    EXPECT_EQ(startHistoryText("1990年04月22日S"), "1990年04月22日");
    EXPECT_EQ(startHistoryText("1911年10月10日"), "1911年10月10日");
}

TEST(FestivalDescription, NamesSplitAtTheBracket)
{
    struct Case {
        qk::Plist record;
        Names expected;
    };
    for (const auto& c : {
             Case { record({ "春节(Spring Festival)", "", "", "x" }),
                 { "春节", "春节", "(Spring Festival)", "春节", "Spring Festival" } },
             Case { record({ "国庆节", "", "", "x" }), { "国庆节", "国庆节", "", "国庆节", "国庆节" } },
             // Six strings without a bracket show the display name but look up field 0.
             Case { record({ "冬至节", "", "", "x", "无图", "冬至" }), { "冬至", "冬至节", "", "冬至节", "冬至节" } },
             // A bracket that is never closed keeps the rest as the English name.
             Case { record({ "元旦(New Year", "", "", "x" }), { "元旦", "元旦", "(New Year", "元旦", "New Year" } },
         }) {
        Names names = namesOf(c.record);
        EXPECT_EQ(names.shownName, c.expected.shownName);
        EXPECT_EQ(names.festivalName, c.expected.festivalName);
        EXPECT_EQ(names.englishName, c.expected.englishName);
        EXPECT_EQ(names.heading, c.expected.heading);
        EXPECT_EQ(names.shareHeading, c.expected.shareHeading);
    }
}

TEST(FestivalDescription, BodyIndentDependsOnKeyTextAndMode)
{
    FestivalStage stage;
    std::string time = QKGlobal::GetCaptionByKey("QKAPP_Time");
    std::string off = QKGlobal::GetCaptionByKey("QKAPP_FangJia");
    ASSERT_FALSE(time.empty());
    struct Case {
        qk::Plist record;
        const char* key;
        bool joke;
        std::string expected;
    };
    for (const auto& c : {
             Case { record({ "立春", "", "", "正文" }), "LC_JQ", false, "正文" },
             Case { record({ "春节", "", "", " 正文" }), "CJLunarNewYearsDay", false, "        正文" },
             Case { record({ "春节", "", "", "正文" }), "CJLunarNewYearsDay", false, "　　正文" },
             Case { record({ "笑话", "", "", "正文" }), "XIAOHUAyiyi", true, "正文" },
             Case { record({ "春节", "正月初一", "三天", "正文" }), "CJLunarNewYearsDay", false,
                 time + "：正月初一\r\n\r\n" + off + "：三天\r\n\r\n　　正文" },
         }) {
        EXPECT_EQ(bodyOf(c.record, c.key, c.joke), c.expected) << c.key;
    }
}

TEST(FestivalDescription, JokeTextSplitsAtTheSeparator)
{
    auto spaced = jokeRecord("标题||| 正文");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->at(0).string(), "标题");
    EXPECT_EQ(spaced->at(3).string(), "文");
    auto plain = jokeRecord("标题|||正文|||尾");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->at(3).string(), "正文|||尾");
    EXPECT_EQ(plain->size(), 4u);
    EXPECT_FALSE(jokeRecord("没有分隔符的文字"));
}

TEST(FestivalDescription, GreetingCategoryAndShippedPictures)
{
    std::vector<std::string> categories { "元旦", "春节" };
    EXPECT_EQ(greetingCategory("春节(Spring Festival)", categories), 1);
    EXPECT_EQ(greetingCategory("春节", categories), std::nullopt);
    EXPECT_EQ(greetingCategory("中秋节(Moon)", categories), std::nullopt);
    // The bracket may stand at position 20 but not at 21.
    std::string twenty(20, 'a');
    EXPECT_EQ(greetingCategory(twenty + "(x)", { twenty }), 0);
    EXPECT_EQ(greetingCategory(twenty + "a(x)", { twenty + "a" }), std::nullopt);

    std::vector<std::string> shipped { "chunjie.jpg", "jqlichun.jpg" };
    EXPECT_EQ(localPictureResource("jieri/chunjie.jpg", shipped), "chunjie");
    EXPECT_EQ(localPictureResource("jieqi/lichun.jpg", shipped), "jqlichun");
    EXPECT_EQ(localPictureResource("jieri/zhongqiu.jpg", shipped), std::nullopt);
    EXPECT_EQ(localPictureResource("无图", shipped), std::nullopt);
    EXPECT_EQ(localPictureResource("histroy/1.jpg", shipped), std::nullopt);
}

TEST(FestivalDescription, StartDatesFromTheShippedTables)
{
    FestivalStage stage;
    auto terms = jieqiNames();
    ASSERT_EQ(terms.size(), 24u);
    EXPECT_EQ(startDateText("国庆节", terms, {}), "1949年10月01日T");
    EXPECT_EQ(startDateText("国庆节", terms, { "国庆节" }), "1949年10月01日S");
    EXPECT_EQ(startDateText("立春", terms, {}), "每年公历2月3日至2月5日之间");
    EXPECT_EQ(startDateText("春节", terms, {}), "");
    EXPECT_EQ(startDateText("O'Brien's Day", terms, {}), "");
    auto world = worldFestivalTitles();
    EXPECT_TRUE(world.contains("世界地球日"));
    EXPECT_FALSE(world.contains("国庆节"));
    auto shipped = pictureLocal();
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), "chunjie.jpg"), shipped.end());
    for (const auto& name : shipped)
        EXPECT_FALSE(qk::Sandbox::pathForResource(name.substr(0, name.find('.')) + "@2x", "jpg").empty()) << name;
}

// Every key that a festival list, a day list, a holiday entry or the index opens has a record
// of at least four strings in both scripts, and the festivals, holidays, terms and index entries
// the lists show have a text of their own, not a placeholder.
TEST(FestivalDescription, EveryOpenedKeyHasARecordInBothScripts)
{
    FestivalStage stage;
    std::set<std::string> keys;
    std::set<std::string> described;
    for (const auto* file : { "festivals.tsv", "holiday-descriptions.tsv" })
        for (const auto& key : sourceKeys(file))
            described.insert(key);
    for (const auto* key : { "ESSJQ_JQ", "JQG_JQ", "JQQYS_JQ", "BHXYQLFZ", "ZQXYFHFZ" })
        described.insert(key);
    qk::Plist simplified = qk::Plist::readFile(qk::Sandbox::pathForResource("jrdesc", "plist"));
    qk::Plist traditional = qk::Plist::readFile(qk::Sandbox::pathForResource("jrdescFT", "plist"));
    // Every region's festival list over a span of years, and every entry of every region's holiday
    // list, with each prefix it names.
    for (const auto& region : FestivalIndex::kFestivalRegions)
        for (int year = 2013; year <= 2027; ++year)
            for (const auto& info : QKGlobal::GetJRInfosByCourtry(region, year))
                described.insert(info.keyName);
    for (const auto& [region, lists] : QKGlobal::GetJiaRiList().entries()) {
        auto years = FestivalListing::holidayYears(region);
        for (const auto& year : FestivalListing::yearKeys(years))
            for (const auto& entry : FestivalListing::holidayEntries(years, year)) {
                ASSERT_GE(entry.size(), 5u) << region << " " << year;
                for (std::size_t index = 4; index < entry.size(); ++index) {
                    std::string prefix = entry.at(index).string();
                    auto key = FestivalListing::descriptionKeyFor(simplified, prefix, 8);
                    EXPECT_TRUE(key) << region << " " << year << " " << entry.at(0).string() << " prefix " << prefix;
                    if (key)
                        described.insert(*key);
                }
            }
    }
    keys = described;
    for (const auto* key : { "Yijiu", "Erjiu", "Sanjiu", "Sijiu", "Wujiu", "Liujiu", "Qijiu", "Bajiu", "Jiujiu",
             "Chufu", "Zhongfu", "Mofu" })
        keys.insert(key);
    for (const auto& key : keys) {
        for (const auto* list : { &simplified, &traditional }) {
            qk::Plist entry = list->get(key);
            EXPECT_GE(entry.size(), 4u) << key;
            for (const auto& item : entry.items())
                EXPECT_EQ(item.type(), qk::Plist::Type::String) << key;
            if (!described.contains(key) || entry.size() < 4)
                continue;
            std::string body = entry.at(3).string();
            EXPECT_GT(qk::utf8::length(body), 20u) << key;
            for (const auto* placeholder : { "暂无说明", "暫無說明", "本历在", "本曆在" })
                EXPECT_EQ(body.find(placeholder), std::string::npos) << key << ": " << body;
        }
        if (described.contains(key)) {
            EXPECT_NE(simplified.get(key).at(3).string(), traditional.get(key).at(3).string()) << key;
        }
    }
}

TEST(ImageTextScrollView, SavedPicturesAreListedByName)
{
    FestivalStage stage;
    auto view = ImageTextScrollView::initWithFrame({ 0, 0, 300, 10 });
    std::string list = qk::files::join(qk::Sandbox::documents(), "pictures.json");
    view->setFilePath(list);
    ASSERT_TRUE(qk::files::write(list, "[1, 2]"));
    std::string path = qk::files::join(qk::Sandbox::documents(), "one.png");
    qk::Image picture = qk::Image::render({ 4, 4 }, 1, [](qk::GraphicsContext&) {});
    ASSERT_TRUE(view->savePicturefromimage(picture, path, "one"));
    EXPECT_TRUE(qk::Image::fromFile(path));
    // A list that held no dictionary starts afresh; a later entry keeps the earlier one.
    ASSERT_TRUE(view->savePicturefromimage(picture, qk::files::join(qk::Sandbox::documents(), "two.png"), "two"));
    auto stored = ImageTextScrollView::transformDatatodic(qk::files::read(list).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["one"], path);
    EXPECT_TRUE(stored->contains("two"));
    EXPECT_FALSE(ImageTextScrollView::transformDatatodic("[1]"));
    EXPECT_FALSE(view->savePicturefromimage(qk::Image(), path, "none"));
    EXPECT_EQ(ImageTextScrollView::heightForString("", 17, 280), 0);
    EXPECT_GT(ImageTextScrollView::heightForString("一二三四五六七八九十一二三四五六七八九十一二三四五", 17, 100),
        ImageTextScrollView::heightForString("一二", 17, 100));
}

} // namespace
