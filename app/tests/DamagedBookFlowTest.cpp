// The memo book found damaged while the program runs: the whole program from its launch, the book
// damaged behind its back (noise over a page, the file's times put back), the memo saved through
// the editor as the user saves it. The damage used to be only logged: the user was told nothing,
// every memo saved meanwhile went into the damaged book, and a later launch set them aside with it.
#include "WholeProgramRun.h"
#include "pages/MyAlertView.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "testing/DamageInPlace.h"
#include "testing/RunSql.h"
#include "userdata/DatabaseProvisioning.h"
#include "userdata/UserDatabaseProbe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The titles of the memos in the book at `path`, read as the next launch would read them.
std::vector<std::string> titlesIn(const std::string& path)
{
    std::vector<std::string> titles;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(
               db, "select title from bmemo where memo_type < 2 order by createtime", -1, &statement, nullptr)
            == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            titles.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return titles;
}

// Where the program set the damaged book aside; empty when it did not.
std::string keptAside()
{
    std::string kept;
    for (const auto& name : qk::files::list(qk::Sandbox::documents())) {
        if (name.starts_with("vazodezad.db.unusable-") && !name.ends_with("-journal")) {
            EXPECT_TRUE(kept.empty()) << "one book set aside";
            kept = qk::files::join(qk::Sandbox::documents(), name);
        }
    }
    return kept;
}

MyAlertView* keptDatabaseNotice(WholeProgramRun& run)
{
    return run.harness->find<MyAlertView>("keptDatabaseNotice");
}

// A new memo of that title, saved with the editor's done button; the editor is left open.
void typeANewMemo(WholeProgramRun& run, const std::string& title)
{
    ASSERT_TRUE(run.steps("tap AddActrionButton\nadvance 1\ntap textFieldTitle\nadvance 0.5"));
    run.harness->type(title);
    run.harness->advance(0.5);
}

// What the next launch finds: the book at the user database's place is sound and holds `titles`.
void theNextLaunchFinds(const std::vector<std::string>& titles)
{
    QKGlobal::CloseDataBase();
    EXPECT_EQ(UserDatabaseProbe::probeOnce(QKGlobal::UserDatabasePath()), UserDatabaseProbe::State::Usable);
    EXPECT_EQ(titlesIn(QKGlobal::UserDatabasePath()), titles);
}

} // namespace

// A large book without a stamp is used before its pages are read; the look after the first frame
// finds it damaged. The user is told in that run, the book goes aside as the launch would have set
// it, and the memo saved after that is in the book the next launch uses.
TEST(DamagedBookFlow, ALargeBookFoundDamagedAfterTheLaunchIsSetAsideInThatRun)
{
    WholeProgramRun run({ .script = 0 });
    std::string path = QKGlobal::UserDatabasePath();
    qk::testing::runSql(path,
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
        "insert into bmemo(createtime, memo_type, title, content) "
        "select 1500000000000 + i, 0, 'memo ' || i, substr(hex(zeroblob(1500)), 1, 3000) from n");
    auto large = UserDatabaseProbe::setLargeBook(std::int64_t(std::filesystem::file_size(path)));
    qk::testing::damageInPlace(path, "bmemo", qk::testing::TablePage::Leaf);
    const std::string damaged = qk::files::read(path).value_or("");

    ASSERT_TRUE(run.harness->launch());
    run.harness->advance(3);
    auto* notice = keptDatabaseNotice(run);
    ASSERT_TRUE(notice) << "told in the run that found it";
    EXPECT_NE(
        notice->messageLabel()->text().find(std::filesystem::path(keptAside()).filename().string()), std::string::npos);
    EXPECT_TRUE(qk::files::read(keptAside()) == damaged);
    notice->dismissMyAlertView();
    run.harness->advance(1);

    typeANewMemo(run, "晚饭");
    ASSERT_TRUE(run.steps("tap btnDone\nadvance 1"));
    EXPECT_FALSE(run.harness->find("QKDiaryEditViewRurEdur"));
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    theNextLaunchFinds({ "晚饭" });
    UserDatabaseProbe::setLargeBook(large);
}

// The book is damaged while the program runs, in place with its times put back, so that no look
// would find it: the save that meets the damage says 保存失败 and keeps the editor with the text,
// the user is told at once, and the same press then saves the memo into the sound book the next
// launch uses. The save used to fail for good, or to land in the damaged book.
TEST(DamagedBookFlow, ASaveThatMeetsDamageFailsAndTheNextOneLandsInTheSoundBook)
{
    WholeProgramRun run({ .script = 0 });
    ASSERT_TRUE(run.harness->launch());
    run.harness->advance(3);
    ASSERT_FALSE(keptDatabaseNotice(run));
    typeANewMemo(run, "午饭");
    std::string path = QKGlobal::UserDatabasePath();
    qk::testing::damageInPlace(path, "bmemo", qk::testing::TablePage::Root);
    const std::string damaged = qk::files::read(path).value_or("");
    // The pages the program holds in its cache are read from there while the file's change counter
    // stays; the save reads them from the file again.
    QKGlobal::CloseDataBase();

    ASSERT_TRUE(run.steps("tap btnDone\nadvance 1"));
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->message(), "保存失败，请稍后再试");
    EXPECT_TRUE(run.harness->find("QKDiaryEditViewRurEdur"));
    auto* title = run.harness->find<qk::TextField>("textFieldTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "午饭");
    auto* notice = keptDatabaseNotice(run);
    ASSERT_TRUE(notice) << "told at once";
    EXPECT_TRUE(qk::files::read(keptAside()) == damaged) << "set aside as it was";

    for (auto* alert : qk::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
    notice->dismissMyAlertView();
    run.harness->advance(1);
    ASSERT_TRUE(run.steps("tap btnDone\nadvance 1"));
    EXPECT_FALSE(run.harness->find("QKDiaryEditViewRurEdur"));
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(qk::files::read(keptAside()) == damaged) << "nothing went into it";
    theNextLaunchFinds({ "午饭" });
}
