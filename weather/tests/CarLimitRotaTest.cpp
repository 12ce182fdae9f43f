#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/NetworkProbe.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "weather/GetHtmlXianXingDelegate.h"
#include "weather/GetXianXingClass.h"
#include "weather/XianXingClass.h"

#include <gtest/gtest.h>

namespace {

qk::CFGregorianDate day(int year, int month, int dayOfMonth)
{
    qk::CFGregorianDate date;
    date.year = year;
    date.month = std::int8_t(month);
    date.day = std::int8_t(dayOfMonth);
    return date;
}

qk::Plist period(qk::Plist start, qk::Plist end, const std::string& monday)
{
    qk::Plist value = qk::Plist::dictionary();
    value.set("datestart", start);
    value.set("dateend", end);
    value.set("mon", monday);
    value.set("tue", "2，7");
    value.set("wed", "3，8");
    value.set("thu", "4，9");
    value.set("fri", "5，0");
    return value;
}

qk::Plist fileWith(const std::string& city, std::vector<qk::Plist> periods)
{
    qk::Plist entry = qk::Plist::dictionary();
    entry.set("limit", qk::Plist::array(std::move(periods)));
    qk::Plist file = qk::Plist::dictionary();
    file.set(city, entry);
    return file;
}

class CarLimit : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" } };
    void SetUp() override { QKGlobal::ResetGlobalDictionaries(); }
    void TearDown() override { QKGlobal::ResetGlobalDictionaries(); }
};

// A city whose rules never arrived gets no other city's default rota under its name: the line
// says that no rules are known; once its rota is stored, the line follows it.
TEST_F(CarLimit, TheDaysLineFollowsTheStoredRotaAndSaysWhenNoneIsKnown)
{
    for (const char* city : { "1", "2", "3", "4" }) {
        QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", city);
        EXPECT_EQ(XianXingClass::xianxingshow(day(2026, 12, 9)), "   暂无该城市的限行规定") << city;
    }
    ASSERT_TRUE(fileWith("chengdu", { period("", "", "1，6") })
            .writeFile(QKGlobal::GetDemainDocFilePath(XianXingClass::kFileName), qk::Plist::Atomically::Yes));
    QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", "2"); // 成都
    struct Case {
        int dayOfMonth; // December 2026: the 9th is a Wednesday
        const char* line;
    };
    for (Case c :
        { Case { 9, "   今日限行尾号3，8 明日4，9" }, Case { 11, "   今日限行尾号5，0" }, Case { 12, "   今日不限行" },
            Case { 13, "   明日限行尾号1，6" }, Case { 7, "   今日限行尾号1，6 明日2，7" } }) {
        EXPECT_EQ(XianXingClass::xianxingshow(day(2026, 12, c.dayOfMonth)), c.line) << c.dayOfMonth;
    }
    QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", "3"); // 杭州, still without rules
    EXPECT_EQ(XianXingClass::xianxingshow(day(2026, 12, 9)), "   暂无该城市的限行规定");
    QKGlobal::SetQKSettingsValue("QKSETTINGS_XX", "0");
    EXPECT_EQ(XianXingClass::xianxingshow(day(2026, 12, 9)), "   今日不限行");
}

TEST_F(CarLimit, ABrokenRotaFallsBackToTheDefault)
{
    for (const char* rota : { "1，6、2，7", "", "1、2、3、4、5、6" })
        EXPECT_EQ(XianXingClass::lineFor(rota, 1), "   今日限行尾号5，0 明日1，6") << rota;
}

TEST_F(CarLimit, ADatedPeriodCountsFromItsFirstToItsLastDay)
{
    auto today = day(2026, 3, 5);
    // Ended yesterday: does not count.
    EXPECT_EQ(
        XianXingClass::rotaTextOn(fileWith("beijing", { period("20260101", "20260304", "9，9") }), "beijing", today),
        XianXingClass::kDefaultRota);
    // Starts today, dates given as numbers: counts.
    EXPECT_EQ(XianXingClass::rotaTextOn(fileWith("beijing", { period(20260305, 20260601, "1，1") }), "beijing", today),
        "1，1、2，7、3，8、4，9、5，0");
    // Two valid periods: the later one wins.
    auto both = fileWith("beijing", { period("20260101", "20261231", "1，1"), period("20260301", "20260331", "6，6") });
    EXPECT_EQ(XianXingClass::rotaTextOn(both, "beijing", today), "6，6、2，7、3，8、4，9、5，0");
    // Without a date check the last period wins whatever its dates.
    EXPECT_EQ(
        XianXingClass::rotaText(fileWith("chengdu", { period("", "", "1，1"), period("", "", "2，2") }), "chengdu"),
        "2，2、2，7、3，8、4，9、5，0");
}

TEST_F(CarLimit, AnEntryFromTheSameDayOfAnotherMonthIsStale)
{
    qk::Plist entry = qk::Plist::dictionary();
    entry.set("oldDate", "5");
    entry.set(XianXingClass::kDownloadDateKey, "2026-03-05");
    qk::Plist file = qk::Plist::dictionary();
    file.set("beijing", entry);
    EXPECT_FALSE(XianXingClass::needsDownload(file, "beijing", day(2026, 3, 5)));
    EXPECT_TRUE(XianXingClass::needsDownload(file, "beijing", day(2026, 4, 5)));
    EXPECT_TRUE(XianXingClass::needsDownload(file, "tianjin", day(2026, 3, 5)));
    // Entries stored before the full date was kept are downloaded again.
    entry.remove(XianXingClass::kDownloadDateKey);
    EXPECT_TRUE(XianXingClass::needsDownload(file, "beijing", day(2026, 3, 5)));
}

class Recorder : public GetHtmlXianXingDelegate {
public:
    void sendHtmlXianXingValue(const qk::Plist& entry) override { received.push_back(entry); }
    std::vector<qk::Plist> received;
};

class CarLimitDownload : public CarLimit {
protected:
    qk::testing::VirtualClockGuard clock { qk::dateFrom(2026, 4, 5, 9, 0).timePoint() };
    qk::testing::LocalContentServer server;
    std::string stored = QKGlobal::GetDemainDocFilePath(XianXingClass::kFileName);

    void SetUp() override
    {
        CarLimit::SetUp();
        server.useAsContentServer();
        server.server().record(16);
        // Yesterday's Beijing entry, which a Tianjin download must leave alone.
        qk::Plist file = fileWith("beijing", { period("20260101", "20261231", "1，1") });
        ASSERT_TRUE(file.writeFile(stored, qk::Plist::Atomically::Yes));
    }

    // Starts a download and waits for its answer to be handled: both handlers end with a log line.
    void download(GetXianXingClass& getter, const std::string& city)
    {
        getter.getHtmlXianXing(city);
        ASSERT_TRUE(clock.runUntil([&] {
            for (const auto& line : sandbox.logLines()) {
                if (line.find("网上限行获取") != std::string::npos)
                    return true;
            }
            return false;
        }));
    }
};

TEST_F(CarLimitDownload, ADownloadMergesOneCityAndKeepsTheDate)
{
    server.addFile("/PM2D5/carlimit/tianjin.txt",
        R"({"limit":[{"datestart":"20260101","dateend":"20261231","mon":"1，6","tue":"2，7","wed":"3，8","thu":"4，9","fri":"5，0"}],"city":"天津"})");
    Recorder recorder;
    GetXianXingClass getter;
    getter.setDelegate(&recorder);
    download(getter, "tianjin");

    ASSERT_EQ(recorder.received.size(), 1u);
    qk::Plist file = XianXingClass::storedFile();
    qk::Plist tianjin = file.get("tianjin");
    EXPECT_EQ(tianjin.get("city").string(), "天津");
    EXPECT_EQ(tianjin.get("oldDate").string(), "5");
    EXPECT_EQ(tianjin.get(XianXingClass::kDownloadDateKey).string(), "2026-04-05");
    EXPECT_EQ(recorder.received[0].get("oldDate").string(), "5");
    EXPECT_EQ(file.get("beijing").get("limit").at(0).get("mon").string(), "1，1");
    EXPECT_EQ(server.server().requests().at(0).path, "/PM2D5/carlimit/tianjin.txt");
}

TEST_F(CarLimitDownload, TheFirstDownloadStartsFromTheBundledSeed)
{
    ASSERT_TRUE(qk::files::remove(stored));
    server.addFile("/PM2D5/carlimit/chengdu.txt",
        R"({"limit":[{"mon":"1，6","tue":"2，7","wed":"3，8","thu":"4，9","fri":"5，0"}]})");
    GetXianXingClass getter;
    download(getter, "chengdu");
    qk::Plist file = XianXingClass::storedFile();
    EXPECT_EQ(file.keys(), (std::vector<std::string> { "chengdu" }));
    EXPECT_EQ(XianXingClass::XianxingString("chengdu"), "1，6、2，7、3，8、4，9、5，0");
}

TEST_F(CarLimitDownload, ABodyThatIsNotJsonStoresNothing)
{
    server.addFile("/PM2D5/carlimit/shanghai.txt", "<html>维护中</html>");
    auto before = qk::files::read(stored);
    Recorder recorder;
    GetXianXingClass getter;
    getter.setDelegate(&recorder);
    download(getter, "shanghai");
    EXPECT_TRUE(recorder.received.empty());
    EXPECT_EQ(qk::files::read(stored), before);
}

TEST_F(CarLimitDownload, NoDataNetworkMakesNoRequest)
{
    ASSERT_TRUE(qk::NetworkProbe::setStatusBarNetworkType(qk::Sandbox::device(), 0));
    Recorder recorder;
    GetXianXingClass getter;
    getter.setDelegate(&recorder);
    EXPECT_FALSE(getter.checkNetWork());
    getter.getHtmlXianXing("tianjin");
    clock.advance(0);
    EXPECT_TRUE(server.server().requests().empty());
    EXPECT_TRUE(recorder.received.empty());
}

} // namespace
