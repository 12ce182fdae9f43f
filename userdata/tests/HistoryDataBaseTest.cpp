// History of today: storing the year's entries, reading the day's row, and downloads that fail.
#include "userdata/HistoryDataBase.h"
#include "UserDatabaseFixture.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "userdata/DatabaseFile.h"
#include "userdata/GetHtmlHistroy.h"

#include <atomic>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>

namespace {

// Entry i gets the ID i + 1, so entries(1200) runs from ID 1 to 1200 and list[700] carries ID 701.
// The entries share one month-and-day key, "0523" being 23 May, and weigh 0, so a test that raises
// a single weight decides which entry the day shows.
std::vector<HistoryEntry> entries(std::size_t count, const std::string& dataTime = "0523")
{
    std::vector<HistoryEntry> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({ std::int64_t(i + 1), dataTime, "Title " + std::to_string(i), "Text",
            "page" + std::to_string(i), "picture.jpg", 0 });
    return list;
}

// Works back from bound parameters to rows: a row binds seven values, one for each field of the
// entry, so 3507 parameters mean 501 rows.
std::vector<std::size_t> rowsPerStatement(const std::vector<QKGlobal::SqlStatement>& statements)
{
    std::vector<std::size_t> rows;
    for (const auto& statement : statements)
        rows.push_back(statement.parameters.size() / 7);
    return rows;
}

TEST(HistoryInserts, StatementsCarry501ThenAtMost500Rows)
{
    // The lists give the rows of each statement in order: 1200 entries split into 501 + 500 + 199.
    // With 502 entries a second statement is needed for a single row, and no entries give no
    // statement at all rather than one with an empty value list.
    struct Case {
        std::size_t entries;
        std::vector<std::size_t> rows;
    } cases[] = {
        { 1200, { 501, 500, 199 } },
        { 501, { 501 } },
        { 502, { 501, 1 } },
        { 1001, { 501, 500 } },
        { 1, { 1 } },
        { 0, {} },
    };
    for (const auto& c : cases) {
        auto statements = HistoryDataBase::insertStatements(entries(c.entries));
        EXPECT_EQ(rowsPerStatement(statements), c.rows) << c.entries;
        for (const auto& statement : statements) {
            // One bound group per row and no trailing comma.
            EXPECT_EQ(statement.sql.back(), ')');
            // A statement has one opening parenthesis besides those of its rows, so 501 rows must
            // show 502.
            EXPECT_EQ(
                std::count(statement.sql.begin(), statement.sql.end(), '('), long(statement.parameters.size() / 7 + 1));
        }
    }
}

// Gives each test its own sandbox, a copy of the seed user database and a virtual clock. Members
// are built before the constructor body runs, so the sandbox already stands when the database is
// copied to the user path.
class HistoryStoreTest : public ::testing::Test {
protected:
    HistoryStoreTest()
    {
        QKGlobal::ResetGlobalDictionaries();
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
    }
    // A destructor body runs before the members are destroyed, so the dictionaries are reset while
    // the sandbox is still in place.
    ~HistoryStoreTest() override { QKGlobal::ResetGlobalDictionaries(); }

    static void useScript(int jtType)
    {
        // The caption is cleared after the setting is written, so that nothing made for the former
        // script carries over into the next check.
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(jtType));
        QKGlobal::ClearCaption();
    }
    static long long storedRows()
    {
        // count(*) yields one row even for an empty table, so no row means that the query itself
        // failed; -1 keeps that apart from a count of 0.
        auto rows = QKGlobal::SelectVireCalendarBySql("select count(*) from HistoryDataBase", 1);
        return rows.empty() ? -1 : std::stoll(rows[0][0]);
    }
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    qk::testing::VirtualClockGuard clock;
};

TEST_F(HistoryStoreTest, StoresTheYearAndReadsTheDaysWeightiestEntry)
{
    auto list = entries(1200);
    // Replaces the entry with ID 701, so the total stays 1200. The weight 5 beats the zeros of the
    // other 0523 entries, and the quotes would break a statement that pasted the text in instead
    // of binding it.
    list[700] = { 9001, "0523", "A day's 'quoted' title", "It's here", "p9001", "it's.jpg", 5 };
    list[701] = { 9002, "0524", "Next day", "", "p9002", "", 9 };
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(list));
    EXPECT_EQ(storedRows(), 1200);
    // Month 5 and day 23 select the key "0523". The row holds the word History, the title, the
    // picture, the ID as text and the page; the entry's content is not part of it.
    EXPECT_EQ(HistoryDataBase::historyRow(5, 23),
        (QKGlobal::Row { "History", "A day's 'quoted' title", "it's.jpg", "9001", "p9001" }));
    EXPECT_EQ(HistoryDataBase::historyRow(5, 24)->at(3), "9002");
    EXPECT_FALSE(HistoryDataBase::historyRow(1, 1));
    // The clock reads 2020-05-23: the refill is marked with today's day of the month.
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("YearHistorys"), "23");

    // Refilled again, the table holds only the new entries.
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries(3, "0101")));
    // The three new entries use IDs 1 to 3, which the first fill also held, so a refill has to
    // replace rows under the same ID as well as drop the others.
    EXPECT_EQ(storedRows(), 3);
    EXPECT_FALSE(HistoryDataBase::historyRow(5, 23));
}

// A day page asks the year's entries at every visit; an answer the table already holds must not
// write, since any commit to the user database makes the memo index read every memo again.
TEST_F(HistoryStoreTest, ARefillWritesOnlyTheRowsThatDiffer)
{
    auto& file = QKGlobal::DatabaseFileOf(QKGlobal::Database::User);
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries(1200)));
    // SQLite's file header carries a counter that moves when a transaction changes the file, so
    // the difference between two readings tells how many commits a refill made.
    auto changeCounter = [&] { return file.version().value().changeCounter; };
    struct Case {
        const char* what;
        std::function<void(std::vector<HistoryEntry>&)> edit;
        int commits;
        long long rows;
    } cases[] = {
        { "the same entries", [](auto&) {}, 0, 1200 },
        { "one title changed", [](auto& list) { list[700].title = "Changed"; }, 1, 1200 },
        { "one entry gone", [](auto& list) { list.pop_back(); }, 1, 1199 },
        { "one entry added",
            [](auto& list) {
                list.push_back({ 5000, "0524", "New", "", "", "", 9 });
            },
            1, 1200 },
    };
    // The edits pile up on this one list: the second case changes a title, the third drops the
    // last entry and leaves 1199, the fourth adds one and returns to 1200. Each refill is
    // therefore compared with the result of the case before it, and reordering the cases changes
    // the expected rows.
    auto stored = entries(1200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark is set back to another day so that the check below shows it being renewed, even
        // by the first case, which commits nothing.
        qk::UserDefaults::standard().setObject("YearHistorys", qk::Plist("01"));
        c.edit(stored);
        auto before = changeCounter();
        ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(stored));
        EXPECT_EQ(changeCounter() - before, std::uint32_t(c.commits));
        EXPECT_EQ(storedRows(), c.rows);
        EXPECT_EQ(qk::UserDefaults::standard().stringForKey("YearHistorys"), "23");
    }
    // The added entry is the only one dated 0524, so its weight does not matter here.
    EXPECT_EQ(HistoryDataBase::historyRow(5, 24)->at(1), "New");
    // list[700] has ID 701. Its title was changed two refills ago, so this also shows that later
    // refills left the row as it was.
    auto rows = QKGlobal::SelectVireCalendarBySql("select title from HistoryDataBase where ID=701", 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Changed");
}

TEST_F(HistoryStoreTest, AFailedRefillKeepsTheRowsAndTheMark)
{
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries(10)));
    // The clock's day is 23, so a mark of 01 can only survive if the failed refill does not touch
    // it.
    qk::UserDefaults::standard().setObject("YearHistorys", qk::Plist("01"));
    // No entries, and entries whose IDs collide in the last statement.
    auto colliding = entries(600);
    // Cut as insertStatements cuts them, 600 entries make groups of 501 and 99. Entry 599 is the
    // last of the second group and repeats the ID of the first entry in the first group, so the
    // failure comes after rows have already been accepted and these must be undone.
    colliding[599].ID = 1;
    for (const auto& list : { std::vector<HistoryEntry> {}, colliding }) {
        EXPECT_FALSE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(list));
        EXPECT_EQ(storedRows(), 10);
        EXPECT_EQ(qk::UserDefaults::standard().stringForKey("YearHistorys"), "01");
    }
}

TEST_F(HistoryStoreTest, AWriteFailingAtAnyStepLeavesTheOldRowsOrTheNewOnes)
{
    fixture::FaultyDisk disk;
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries(4, "0101")));
    auto refill = entries(1200);
    // Armed with 0, the disk lets the refill through, and its write count afterwards gives the
    // number of steps at which the loop can make a write fail.
    disk.arm(0);
    ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(refill));
    int writes = disk.writes();
    ASSERT_GT(writes, 0);
    for (int failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE(failAt);
        // The disk must work again before the four old rows are put back; otherwise the pass would
        // not start from the state it is meant to test.
        disk.disarm();
        ASSERT_TRUE(HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries(4, "0101")));
        qk::UserDefaults::standard().setObject("YearHistorys", qk::Plist("01"));
        disk.arm(failAt);
        bool stored = HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(refill);
        // Disarmed before the checks, so that what they find comes from the refill and not from a
        // fault during the reading.
        disk.disarm();
        EXPECT_EQ(fixture::integrityCheck(QKGlobal::UserDatabasePath()), "ok");
        long long rows = storedRows();
        // Four is the old content and 1200 the new; a count in between would mean that half a
        // refill was committed.
        EXPECT_TRUE(rows == 4 || rows == 1200) << rows;
        // Marked fresh only when the new rows are there to read.
        if (!stored) {
            EXPECT_EQ(qk::UserDefaults::standard().stringForKey("YearHistorys"), "01");
        }
        // Success is the stricter case. A refill that reports failure may leave either count as
        // long as the mark stays old, but one that reports success must have all 1200 rows in the
        // table.
        if (stored) {
            EXPECT_EQ(rows, 1200);
        }
    }
}

TEST_F(HistoryStoreTest, FreshOnlyOnTheDayOfTheRefillAndInItsScript)
{
    auto& defaults = qk::UserDefaults::standard();
    // Neither key is set in a new sandbox, and that counts as not fresh.
    EXPECT_FALSE(HistoryDataBase::isFresh());
    // Freshness needs both keys: the script in which the entries were fetched and the day of the
    // month of the refill. The checks below upset one at a time, first the script and then, with
    // the script put back to 0, the day.
    defaults.setObject("HistoryOfTodayHtml", qk::Plist("0"));
    defaults.setObject("YearHistorys", qk::Plist("23"));
    EXPECT_TRUE(HistoryDataBase::isFresh());
    useScript(1);
    EXPECT_FALSE(HistoryDataBase::isFresh());
    useScript(0);
    defaults.setObject("YearHistorys", qk::Plist("22"));
    EXPECT_FALSE(HistoryDataBase::isFresh());
}

TEST(HistoryFile, ParsesEntriesAndRefusesOtherShapes)
{
    // The first entry gives its ID as a string and is still read as the number 7. The second has
    // only an ID, and its missing fields do not make the file invalid.
    auto parsed = GetHtmlHistroy::parseEntries(R"([{"ID":"7","dataTime":"0523","title":"T","content":"C",)"
                                               R"("URL":"u","ImageTitle":"i","importantSign":2},{"ID":8}])");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ(parsed->at(0), (HistoryEntry { 7, "0523", "T", "C", "u", "i", 2 }));
    EXPECT_EQ(parsed->at(1).ID, 8);
    // Refused are an empty body, an error page, a lone object instead of an array, an array of
    // numbers, and an array that breaks off before its closing bracket.
    for (const char* bad : { "", "<html>not found</html>", "{\"ID\":1}", "[1,2]", "[{\"ID\":1}" })
        EXPECT_FALSE(GetHtmlHistroy::parseEntries(bad)) << bad;
    EXPECT_EQ(GetHtmlHistroy::path(0), "historys/Year/year.txt");
    EXPECT_EQ(GetHtmlHistroy::path(1), "historys/Year/yearFanti.txt");
}

// The file is read as it streams by: a field holds what the whole document read would give it.
TEST(HistoryFile, FieldsReadAsTheirValuesGive)
{
    struct Case {
        const char* entry;
        HistoryEntry expected;
    };
    // Numbers are cut or spelled out to suit the field: 3.9 becomes ID 3, 523 becomes "523"
    // without a leading zero, and 1.5 becomes "1.500000". Null, true, arrays and objects leave the
    // field at its empty value. Of two equal keys the later wins, a key inside a nested object
    // does not count, and 18446744073709551615, which is 2^64 - 1, wraps to -1 in the signed ID.
    const Case cases[] = {
        { R"({"ID":3.9,"dataTime":523,"title":1.5,"importantSign":"4"})", { 3, "523", "1.500000", "", "", "", 4 } },
        { R"({"ID":null,"title":true,"content":["a"],"URL":{"u":"v"},"ImageTitle":"i"})", { 0, "", "", "", "", "i", 0 } },
        { R"({"ID":1,"title":"first","title":"second","other":{"title":"inner"}})", { 1, "", "second", "", "", "", 0 } },
        { R"({"ID":18446744073709551615,"importantSign":-2})", { -1, "", "", "", "", "", -2 } },
        { R"({})", {} },
    };
    for (const Case& c : cases) {
        auto parsed = GetHtmlHistroy::parseEntries(std::string("[") + c.entry + "]");
        ASSERT_TRUE(parsed) << c.entry;
        ASSERT_EQ(parsed->size(), 1u) << c.entry;
        EXPECT_EQ(parsed->front(), c.expected) << c.entry;
    }
    // An empty array is a valid file with no entries, unlike the empty body refused above.
    EXPECT_EQ(GetHtmlHistroy::parseEntries("[]")->size(), 0u);
    // One element that is not an object refuses the whole file, as do text after the closing
    // bracket and a byte that is not valid UTF-8.
    for (const char* bad : { "5", "\"text\"", "[{}, 3]", "[[{}]]", "[{}] trailing", "[{\"title\":\"\xff\"}]" })
        EXPECT_FALSE(GetHtmlHistroy::parseEntries(bad)) << bad;
    std::string many = "[";
    // Because of the <=, the loop writes kMaxEntries + 1 objects, one more than is accepted.
    for (std::size_t i = 0; i <= GetHtmlHistroy::kMaxEntries; ++i)
        many += i ? ",{}" : "{}";
    EXPECT_FALSE(GetHtmlHistroy::parseEntries(many + "]")) << "more entries than a year holds";
}

// Stores what it hears in the same call, as a day page would. The flag is raised before the store
// and its result is dropped, so tests must look at the table to learn whether the rows changed.
class Listener : public GetHtmlHistroyDelegate {
public:
    void sendHtmlHistoryValue(const std::vector<HistoryEntry>& entries) override
    {
        heard = true;
        HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries);
    }
    bool heard = false;
};

class HistoryDownloadTest : public HistoryStoreTest {
protected:
    HistoryDownloadTest()
    {
        server.useAsContentServer();
        fetcher->setDelegate(&listener);
        // This fill sets the mark to 23, so the mark can only be made old after it. Tests then
        // start from four rows and a mark that a successful download must change.
        HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries(4));
        qk::UserDefaults::standard().setObject("YearHistorys", qk::Plist("01"));
    }
    ~HistoryDownloadTest() override { qk::ServiceURLs::reset(); }

    qk::testing::LocalContentServer server;
    Listener listener;
    // Declared last and so destroyed first: the fetcher lets go before the listener it was given a
    // pointer to, and before the server.
    std::shared_ptr<GetHtmlHistroy> fetcher = std::make_shared<GetHtmlHistroy>();
};

TEST_F(HistoryDownloadTest, AGoodFileReplacesTheRows)
{
    nlohmann::json file = nlohmann::json::array();
    // Weights cycle through 0, 1 and 2, so 400 entries share the top weight. The first of them, i
    // = 2 with ID 3, is the one expected for the day.
    for (int i = 0; i < 1200; ++i)
        file.push_back({ { "ID", i + 1 }, { "dataTime", "0523" }, { "title", "O'Brien's day " + std::to_string(i) },
            { "content", "x" }, { "URL", "u" }, { "ImageTitle", "" }, { "importantSign", i % 3 } });
    server.addFile("historys/Year/year.txt", file.dump());
    fetcher->getHtmlHistory(5, 23);
    // The script key is already written when the call returns, before the answer has been handled.
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("HistoryOfTodayHtml"), "0");
    ASSERT_TRUE(qk::testing::pumpUntil([&] { return listener.heard; }));
    EXPECT_EQ(storedRows(), 1200);
    EXPECT_EQ(HistoryDataBase::historyRow(5, 23)->at(1), "O'Brien's day 2");
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("YearHistorys"), "23");
}

// A page that stores the entries on the worker pool hears them once they are stored, and not at
// all when they could not be.
TEST_F(HistoryDownloadTest, EntriesKeptOnThePoolAreHeardOnceKept)
{
    server.addFile("historys/Year/year.txt", R"([{"ID":1,"dataTime":"0523","title":"T"}])");
    for (bool kept : { false, true }) {
        SCOPED_TRACE(kept);
        listener.heard = false;
        // Atomic because the callback runs on the worker pool while the test reads it here; -1
        // would show that the callback never ran.
        std::atomic<int> keptEntries { -1 };
        fetcher->setKeepOnPool([&keptEntries, kept](const std::vector<HistoryEntry>& entries) {
            keptEntries = int(entries.size());
            return kept;
        });
        fetcher->getHtmlHistory(5, 23);
        // Waits for the end of loading and not for the listener, which stays silent when the
        // callback returns false. The wait also keeps keptEntries alive until the callback that
        // refers to it is done.
        ASSERT_TRUE(qk::testing::pumpUntil([&] { return !fetcher->isLoading(); }));
        EXPECT_EQ(keptEntries, 1);
        EXPECT_EQ(listener.heard, kept);
    }
}

TEST_F(HistoryDownloadTest, FailedDownloadsKeepTheOldRows)
{
    enum class Answer { NotFound, NotTheFormat, Slow };
    for (Answer answer : { Answer::NotFound, Answer::NotTheFormat, Answer::Slow }) {
        if (answer == Answer::NotFound)
            server.setFixture("/historys/Year/year.txt", { 404, "missing" });
        if (answer == Answer::NotTheFormat)
            server.setFixture("/historys/Year/year.txt", { 200, "<html>busy</html>", "text/html" });
        // The body "[]" would parse, so it is the delay alone that makes this download fail; the
        // delegate must not hear an empty list either.
        if (answer == Answer::Slow)
            server.setFixture("/historys/Year/year.txt", { 200, "[]", "text/plain", std::chrono::milliseconds(3000) });
        fetcher->getHtmlHistory(5, 23);
        if (answer == Answer::Slow)
            clock.advance(21.0); // past the 20-second time-out of the virtual clock
        ASSERT_TRUE(qk::testing::pumpUntil([&] { return !fetcher->isLoading(); })) << int(answer);
        EXPECT_FALSE(listener.heard) << int(answer);
        EXPECT_EQ(storedRows(), 4) << int(answer);
        EXPECT_EQ(qk::UserDefaults::standard().stringForKey("YearHistorys"), "01") << int(answer);
    }
}

TEST_F(HistoryDownloadTest, WithoutADataConnectionNothingIsAsked)
{
    qk::NetworkProbe::setStatusBarNetworkType(qk::Sandbox::device(), std::nullopt);
    fetcher->getHtmlHistory(5, 23);
    // No pumping is needed: the call gives up before it starts loading, and the script key, which
    // a started download writes at once, stays unset.
    EXPECT_FALSE(fetcher->isLoading());
    EXPECT_TRUE(server.server().requests().empty());
    EXPECT_TRUE(qk::UserDefaults::standard().objectForKey("HistoryOfTodayHtml").isNull());
}

} // namespace

namespace {

// Keeps the documents in the order they arrive and fails the test if a JSON request is answered
// through the history call.
class JsonListener : public GetHtmlHistroyDelegate {
public:
    void sendHtmlHistoryValue(const std::vector<HistoryEntry>&) override { ADD_FAILURE() << "not history"; }
    void sendHtmlJsonValue(const qk::Plist& document) override { documents.push_back(document); }
    std::vector<qk::Plist> documents;
};

// Any JSON document reaches the delegate as a property list; error pages and non-JSON bodies do
// not, and the history's user-defaults keys are left alone.
TEST_F(HistoryStoreTest, JsonDocumentsReachTheDelegateAndErrorsDoNot)
{
    qk::testing::LocalContentServer server;
    server.useAsContentServer();
    server.setFixture("/list.php", { 200, R"([{"Title":"a","Cover":null}])", "application/json" });
    server.setFixture("/object.php", { 200, R"({"error":1})", "application/json" });
    server.setFixture("/broken.php", { 500, "<html>error</html>", "text/html" });
    server.setFixture("/page.php", { 200, "<html>busy</html>", "text/html" });
    JsonListener listener;
    auto fetcher = std::make_shared<GetHtmlHistroy>();
    fetcher->setDelegate(&listener);
    for (const char* path : { "/list.php", "/object.php", "/broken.php", "/page.php" }) {
        fetcher->getJsonFromURL(qk::ServiceURLs::url(qk::Service::Content, path));
        // Each request is finished before the next one starts, since they share one fetcher; this
        // also makes the order of the documents follow the order of the paths.
        ASSERT_TRUE(qk::testing::pumpUntil([&] { return !fetcher->isLoading(); })) << path;
    }
    // Only the first two paths count. The 500 is refused for its status and the busy page for its
    // body, although it came with a 200.
    ASSERT_EQ(listener.documents.size(), 2u);
    // The null Cover is missing from the keys: a null value is dropped when the document becomes a
    // property list.
    EXPECT_EQ(listener.documents[0].at(0).keys(), std::vector<std::string> { "Title" });
    EXPECT_EQ(listener.documents[1].get("error").integer(), 1);
    EXPECT_TRUE(qk::UserDefaults::standard().objectForKey("HistoryOfTodayHtml").isNull());
    qk::ServiceURLs::reset();
}

} // namespace
