/*
 * Checks the memo categories against a real user database, the files next to it and the
 * notifications that follow a change. A category lives in several places at once: a row of table
 * file, the file column of its memos, a key in classification.plist and a cover picture named
 * after it. The tests change categories through the MemoCategories functions and then read these
 * places directly, so a change that reaches only some of them is noticed. The shared fixture fills
 * the database first, then adds the columns of table file, the memos with their attachments and
 * the plist, and the tests' expected counts depend on that content.
 */
#include "userdata/MemoCategories.h"
#include "engine/QKGlobalFiles.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "testing/NotificationCount.h"
#include "testing/SandboxGuard.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/tests/AppDatabaseFixture.h"
#include "userdata/tests/UserDatabaseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace MemoCategories;

// Memos in categories, one with a picture and a recording; the categories of a fresh install
// plus names that read like SQL.
class MemoCategoriesTest : public qk::AppDatabaseTest {
protected:
    void SetUp() override
    {
        // The last argument becomes the rows of table file, in list order. "file" and "title" are
        // also column names of bmemo, and the quote in "it's" would end an SQL string early.
        fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37, false,
            { "随记", "学习", "file", "title", "it's" });
        // The columns the launch adds to table file.
        ASSERT_NE(DatabaseUpgrades::repairSchema(), DatabaseUpgrades::ColumnRepair::Failed);
        int index = 0;
        // Memo n is created at 1589000000000 + n * 1000 milliseconds, so memo2 has the ID
        // 1589000002000 that later tests use. 学习 gets two memos and the other categories one each;
        // only memo2 has a picture and a recording, each in a list ended by a semicolon.
        for (const char* category : { "随记", "学习", "学习", "file", "title", "it's" }) {
            ++index;
            fixture::execute(QKGlobal::UserDatabasePath(),
                "insert into bmemo(createtime,time,memo_type,title,file,country,pictures,records) "
                "values(?1,?1,0,?2,?3,0,?4,?5)",
                { std::int64_t(1589000000000 + index * 1000), "memo" + std::to_string(index), std::string(category),
                    std::string(index == 2 ? "2.jpg;" : ""), std::string(index == 2 ? "2.caf;" : "") });
        }
        qk::files::createDirectories(qk::files::join(qk::Sandbox::documents(), "RecordFiles"));
        qk::files::write(QKGlobal::FileDictoryPath("2.jpg"), "jpeg");
        qk::files::write(qk::files::join(qk::Sandbox::documents(), "RecordFiles/2.caf"), "caf");
        creatFilePath("classification.plist");
    }

    // "title=file" of every memo, in createtime order.
    static std::vector<std::string> memos()
    {
        std::vector<std::string> found;
        for (const auto& row :
            fixture::query(QKGlobal::UserDatabasePath(), "select title, file from bmemo order by createtime"))
            found.push_back(row[0] + "=" + row[1]);
        return found;
    }
    // Reads the file again at each call, so a check sees what was written to disk.
    static qk::Plist plist() { return qk::Plist::readFile(QKGlobal::FileDictoryPath("classification.plist")); }

    // Counts from the start of the test. The fixture writes its memos with plain SQL, which
    // announces nothing, so the count is still 0 when the test body begins.
    qk::testing::NotificationCount changes { BmemoStore::kDidChangeNotification };
};

TEST_F(MemoCategoriesTest, TheCategoryFileIsWrittenOnceWithItsSixKeys)
{
    auto path = QKGlobal::FileDictoryPath("classification.plist");
    // SetUp has already made the file, so it is removed here to see it created from nothing.
    ASSERT_TRUE(qk::files::remove(path));
    EXPECT_EQ(creatFilePath("classification.plist"), path);
    auto written = qk::Plist::readFile(path);
    EXPECT_EQ(written.keys(), (std::vector<std::string> { "随记", "重要", "购物", "学习", "灵感", "全部" }));
    for (const auto& key : written.keys())
        EXPECT_EQ(written.get(key).size(), 0u);
    auto bytes = qk::files::read(path);
    // A second call must leave an existing file alone. With one entry added, a rewrite would bring
    // the size back to 0 and the bytes back to those first read.
    written.set("随记", qk::Plist::array({ qk::Plist("1") }));
    ASSERT_TRUE(written.writeFile(path, qk::Plist::Atomically::Yes));
    creatFilePath("classification.plist");
    EXPECT_EQ(plist().get("随记").size(), 1u);
    EXPECT_NE(qk::files::read(path), bytes);
}

TEST_F(MemoCategoriesTest, TheListStartsWithAllAndCountsStartedMemos)
{
    auto categories = getAllType();
    // Five rows of the table plus 全部, which has no row and is put in front; 随记 and 学习 therefore
    // stand at 1 and 2.
    ASSERT_EQ(categories.size(), 6u);
    EXPECT_EQ(categories[0], (Category { qk::Text("全部"), "全部.jpg" }));
    EXPECT_EQ(categories[2].name.string(), "学习");
    // The lists come in the order of the categories, and the time is in seconds while memos are
    // stored in milliseconds. At 1589000100 all six memos have started; at 1589000003 only memo1
    // to memo3 have, the third exactly at its second.
    auto memos = getBmemoDictionary(categories, 1589000000 + 100);
    EXPECT_EQ(memos[0].size(), 6u);
    EXPECT_EQ(memos[2].size(), 2u);
    EXPECT_EQ(memos[2][0].file, "学习");
    // A memo starts counting once its time has come.
    EXPECT_EQ(getBmemoDictionary(categories, 1589000003)[0].size(), 3u);
}

TEST_F(MemoCategoriesTest, NewCategoriesAndTakenNames)
{
    EXPECT_EQ(create("旅行"), Outcome::Done);
    EXPECT_EQ(getAllType().back(), (Category { qk::userText("旅行"), kNewCover }));
    // 全部 is taken although it has no row in the table, and a name made a moment ago is taken as
    // well.
    for (const char* taken : { "随记", "全部", "旅行" })
        EXPECT_EQ(create(taken), Outcome::Taken) << taken;
    EXPECT_EQ(create(""), Outcome::Empty);
}

TEST_F(MemoCategoriesTest, NamesThatReadLikeSqlTouchOnlyTheirOwnMemos)
{
    const std::vector<std::string> before = memos();
    for (const std::string name : { "file", "title", "it's" }) {
        SCOPED_TRACE(name);
        ASSERT_EQ(rename(name, name + "2", false), Outcome::Done);
        auto renamed = memos();
        int moved = 0;
        // The two lists can be compared by position because they are sorted by createtime, which a
        // rename leaves alone. Where an entry differs, the text after the equals sign is its old
        // category and must be the one renamed.
        for (std::size_t index = 0; index < before.size(); ++index) {
            if (renamed[index] != before[index]) {
                EXPECT_EQ(before[index].substr(before[index].find('=') + 1), name);
                ++moved;
            }
        }
        EXPECT_EQ(moved, 1);
        // Renaming back restores the starting state, so each name is tried against the same memos
        // and before stays valid for the next pass.
        ASSERT_EQ(rename(name + "2", name, false), Outcome::Done);
        EXPECT_EQ(memos(), before);
    }
    // The namespace is spelled out because the C library also has a remove that takes a plain
    // string and deletes a file; a bare call could choose that one.
    ASSERT_EQ(MemoCategories::remove("file"), Outcome::Done);
    ASSERT_EQ(MemoCategories::remove("it's"), Outcome::Done);
    EXPECT_EQ(memos(), (std::vector<std::string> { "memo1=随记", "memo2=学习", "memo3=学习", "memo5=title" }));
    EXPECT_EQ(names(), (std::vector<std::string> { "随记", "学习", "title" }));
}

TEST_F(MemoCategoriesTest, ARenameMovesTheMemosTheListAndTheCover)
{
    // The last argument says that the category has a cover of its own, so the new row names
    // 工作.jpg.
    ASSERT_EQ(rename("学习", "工作", true), Outcome::Done);
    EXPECT_EQ(memos()[1], "memo2=工作");
    EXPECT_EQ(memos()[2], "memo3=工作");
    EXPECT_EQ(getAllType()[2], (Category { qk::userText("工作"), "工作.jpg" }));
    EXPECT_TRUE(plist().contains("工作"));
    EXPECT_FALSE(plist().contains("学习"));
    EXPECT_EQ(changes.count(), 1);
    // 随记 cannot be renamed at all, which gives Fixed; a free category cannot take its name either,
    // which gives Taken.
    EXPECT_EQ(rename("随记", "杂记", false), Outcome::Fixed);
    EXPECT_EQ(rename("工作", "随记", false), Outcome::Taken);
}

// Whose words a name is goes by the category's row: one the user made or renamed stays his in
// either script, also under a name the book starts with; a row from before rows said so goes by
// the names the book starts with.
TEST_F(MemoCategoriesTest, ANameIsTheUsersByItsRowNotByTheShippedNames)
{
    // Removing and creating 学习 again replaces a shipped row with one the user made under the same
    // name. The two renames below do the same for names that had no row so far.
    ASSERT_EQ(MemoCategories::remove("学习"), Outcome::Done);
    ASSERT_EQ(create("学习"), Outcome::Done);
    ASSERT_EQ(rename("file", "灵感", false), Outcome::Done);
    ASSERT_EQ(rename("title", "重要", true), Outcome::Done);
    const std::pair<const char*, qk::DeclaredText> cases[] = {
        { "全部", qk::Text("全部") }, { "随记", qk::Text("随记") }, // shipped, from before
        { "it's", qk::userText("it's") }, // the user's, from before
        { "学习", qk::userText("学习") }, // made anew
        { "灵感", qk::userText("灵感") }, // renamed
        { "重要", qk::userText("重要") }, // renamed with a cover
        { "购物", qk::Text("购物") }, // no row: a name the book starts with
    };
    auto listed = getAllType();
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shownName(name), shown);
        auto found = std::ranges::find_if(listed, [&](const Category& c) { return c.name.string() == name; });
        // 购物 has no row and so is not in the list; for it only shownName can be checked.
        if (found != listed.end()) {
            EXPECT_EQ(found->name, shown);
        }
    }
    // 全部 plus five rows: one was removed and one created, and the renames keep the number.
    EXPECT_EQ(listed.size(), 6u);
}

// A database whose table file could not have the column added yet (read only) still lists its
// categories, each by the names the book starts with.
TEST(MemoCategoryNames, ARowFromBeforeTheMarkStillLists)
{
    qk::SandboxGuard sandbox;
    fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37, false, { "随记", "旅行" });
    // Only the picture column is added and repairSchema is not run, so the rows carry no mark of
    // who named them. 随记 is then recognised as a shipped name and 旅行 is taken as the user's.
    fixture::execute(QKGlobal::UserDatabasePath(), "alter table file add column imageName varchar");
    EXPECT_EQ(getAllType(),
        (std::vector<Category> {
            { qk::Text("全部"), "全部.jpg" }, { qk::Text("随记"), "" }, { qk::userText("旅行"), "" } }));
    EXPECT_EQ(shownName("旅行"), qk::userText("旅行"));
}

TEST_F(MemoCategoriesTest, AFailedSecondStatementLeavesARenameUndone)
{
    // The trigger aborts any update of table file, while updates of bmemo still work, so the
    // rename fails halfway.
    run("CREATE TRIGGER refuse BEFORE UPDATE ON file BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Taken after the trigger is created, so that the trigger is in both dumps. Equal dumps then
    // mean that the memos already moved to 工作 were rolled back.
    auto before = fixture::dump(QKGlobal::UserDatabasePath());
    auto categories = getAllType();
    EXPECT_EQ(rename("学习", "工作", false), Outcome::Failed);
    EXPECT_EQ(fixture::dump(QKGlobal::UserDatabasePath()), before);
    EXPECT_EQ(getAllType(), categories);
    EXPECT_TRUE(plist().contains("学习"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(MemoCategoriesTest, ADeletedCategoryTakesItsMemosTheirFilesAndItsCover)
{
    qk::files::write(QKGlobal::FileDictoryPath("学习.jpg"), "cover");
    ASSERT_EQ(MemoCategories::remove("学习"), Outcome::Done);
    // Two of the six memos were in 学习. Its cover, memo2's picture and memo2's recording are gone
    // with them, yet the whole removal is announced once.
    EXPECT_EQ(memos().size(), 4u);
    EXPECT_FALSE(qk::files::exists(QKGlobal::FileDictoryPath("学习.jpg")));
    EXPECT_FALSE(qk::files::exists(QKGlobal::FileDictoryPath("2.jpg")));
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "RecordFiles/2.caf")));
    EXPECT_FALSE(plist().contains("学习"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(MemoCategories::remove("随记"), Outcome::Fixed);
    EXPECT_EQ(MemoCategories::remove("全部"), Outcome::Fixed);
}

TEST_F(MemoCategoriesTest, DeletingChosenMemosTakesTheirFilesAndNothingElse)
{
    EXPECT_EQ(deleteMemos({}), Outcome::Empty);
    EXPECT_EQ(changes.count(), 0);
    auto path = QKGlobal::FileDictoryPath("classification.plist");
    // Edits a deep copy, so the plist that was read is not changed through shared contents.
    auto categories = plist().deepCopy();
    // The plist may name a memo in seconds or in milliseconds. 1589000002 stands for memo2 and
    // 1589000003000 for memo3, and both must go when these memos are deleted; "7" belongs to
    // neither, so one entry is left.
    categories.set("学习", qk::Plist::array({ qk::Plist("1589000002"), qk::Plist("1589000003000"), qk::Plist("7") }));
    ASSERT_TRUE(categories.writeFile(path, qk::Plist::Atomically::Yes));

    ASSERT_EQ(deleteMemos({ "1589000002000", "1589000003000" }), Outcome::Done);
    EXPECT_EQ(memos(), (std::vector<std::string> { "memo1=随记", "memo4=file", "memo5=title", "memo6=it's" }));
    EXPECT_FALSE(qk::files::exists(QKGlobal::FileDictoryPath("2.jpg")));
    EXPECT_EQ(plist().get("学习").size(), 1u);
    EXPECT_EQ(changes.count(), 1);
}

} // namespace

// A category name is the stem of its cover's file name: one that would lead the picture out of
// the documents is refused before anything is written.
TEST(MemoCategoryNames, NamesThatLeaveTheDocumentsAreRefused)
{
    qk::SandboxGuard sandbox;
    fixture::createUserDatabase(QKGlobal::UserDatabasePath(), fixture::Shape::Columns37);
    ASSERT_NE(DatabaseUpgrades::repairSchema(), DatabaseUpgrades::ColumnRepair::Failed);
    auto picture = qk::Image::render({ 8, 8 }, 1, [](qk::GraphicsContext&) {});
    // The length 3 keeps the zero byte inside the last name; built from the plain literal, the
    // string would end after "a" and be a valid name.
    for (const auto& name : std::vector<std::string> { "../../cat-escape", "a/b", "..", std::string("a\0b", 3) }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MemoCategories::create(name), MemoCategories::Outcome::BadName);
        // 随记 is refused as fixed whatever the new name is, so this does not reach the name check.
        // The rename of 旅行 below does, and gives BadName.
        EXPECT_EQ(MemoCategories::rename("随记", name, true), MemoCategories::Outcome::Fixed);
        EXPECT_FALSE(MemoCategories::saveCover(name, picture));
    }
    ASSERT_EQ(MemoCategories::create("旅行"), MemoCategories::Outcome::Done);
    EXPECT_EQ(MemoCategories::rename("旅行", "../../cat-escape", true), MemoCategories::Outcome::BadName);
    // From the documents, two steps up lead out of the sandbox's home, so this is where the cover
    // would have landed.
    EXPECT_FALSE(qk::files::exists(qk::files::join(sandbox.home(), "../cat-escape.jpg")));
    EXPECT_TRUE(MemoCategories::saveCover("旅行", picture));
    EXPECT_TRUE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "旅行.jpg")));
}

namespace {

// Every change that landed is announced once, also to a listener of both notifications (the
// category grid reloads once per change); a refused one, or one that changes nothing, is not.
TEST_F(MemoCategoriesTest, EachLandedChangeAnnouncesItselfOnce)
{
    int categories = 0;
    int memos = 0;
    int either = 0;
    auto token = std::make_shared<int>();
    auto& center = qk::NotificationCenter::defaultCenter();
    center.addObserver(token, kDidChangeNotification, [&](const qk::Notification&) { ++categories; });
    center.addObserver(token, BmemoStore::kDidChangeNotification, [&](const qk::Notification&) { ++memos; });
    // A second observer listens to both notifications and adds to one counter, which would show 2
    // if a single change sent both.
    auto grid = std::make_shared<int>();
    for (const char* name : { kDidChangeNotification, BmemoStore::kDidChangeNotification })
        center.addObserver(grid, name, [&](const qk::Notification&) { ++either; });
    struct Case {
        const char* name;
        std::function<Outcome()> write;
        Outcome outcome;
        // The expected numbers of category and of memo notifications. Creating a category or
        // setting a cover sends the first kind; renaming, removing and deleting memos send the
        // second.
        int categories, memos;
    } cases[] = {
        { "create", [] { return create("旅行"); }, Outcome::Done, 1, 0 },
        { "create taken", [] { return create("旅行"); }, Outcome::Taken, 0, 0 },
        { "cover", [] { return setCover("旅行"); }, Outcome::Done, 1, 0 },
        { "rename", [] { return rename("学习", "功课", false); }, Outcome::Done, 0, 1 },
        { "rename fixed", [] { return rename("随记", "别的", false); }, Outcome::Fixed, 0, 0 },
        { "remove", [] { return MemoCategories::remove("功课"); }, Outcome::Done, 0, 1 },
        { "delete memos", [] { return deleteMemos({ "1589000001000" }); }, Outcome::Done, 0, 1 },
        { "delete nothing", [] { return deleteMemos({}); }, Outcome::Empty, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counters start again at 0 for each case, so an announcement belongs to the write that
        // follows.
        categories = memos = either = 0;
        EXPECT_EQ(c.write(), c.outcome);
        EXPECT_EQ(categories, c.categories);
        EXPECT_EQ(memos, c.memos);
        EXPECT_EQ(either, c.outcome == Outcome::Done ? 1 : 0);
    }
}

} // namespace
