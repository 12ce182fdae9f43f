#include "userdata/DocumentsRestore.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "userdata/DBManager.h"
#include "userdata/DatabaseFile.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/UpgradeRecord.h"
#include "userdata/UserDatabaseSchema.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <stdlib.h>

namespace DocumentsRestore {

namespace {

constexpr const char* kPrefix = "restore-";
constexpr const char* kJournal = "journal.plist";
constexpr const char* kUserDatabase = "vazodezad.db";
constexpr const char* kSidecars[] = { "-journal", "-wal", "-shm" };

std::string keptFolder(const std::string& work)
{
    return qk::files::join(work, "kept");
}

std::string unpackedFolder(const std::string& work)
{
    return qk::files::join(work, "new");
}

std::string parentOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

bool endsWithPlist(const std::string& name)
{
    if (name.size() < 6)
        return false;
    std::string tail = name.substr(name.size() - 6);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".plist";
}

// What one restore does to Documents, written before its first rename: the files it replaces (the
// old ones wait in "kept"), the files it adds, and the folders it creates, shallow ones first.
struct Journal {
    std::vector<std::string> replaced;
    std::vector<std::string> added;
    std::vector<std::string> folders;

    qk::Plist toPlist() const
    {
        auto list = [](const std::vector<std::string>& names) {
            qk::Plist array = qk::Plist::array();
            for (const auto& name : names)
                array.append(qk::Plist(name));
            return array;
        };
        qk::Plist plist = qk::Plist::dictionary();
        plist.set("replaced", list(replaced));
        plist.set("added", list(added));
        plist.set("folders", list(folders));
        return plist;
    }

    static Journal fromPlist(const qk::Plist& plist)
    {
        auto list = [&](const char* key) {
            std::vector<std::string> names;
            qk::Plist array = plist.get(key);
            for (std::size_t i = 0; i < array.size(); ++i) {
                // A name that could leave Documents is no name this code wrote.
                std::string name = array.at(i).string();
                if (!name.empty() && name.front() != '/' && name.find("..") == std::string::npos)
                    names.push_back(name);
            }
            return names;
        };
        return { list("replaced"), list("added"), list("folders") };
    }
};

// The plan of a swap: every file of the unpacked backup, and the folders Documents still lacks.
// What cannot take its place without deleting something of another kind (a file over a folder, a
// folder over a file) is left out whole, with what it holds, and named in `skipped`.
Journal plan(const std::string& unpacked, std::vector<std::string>& skipped)
{
    Journal journal;
    std::set<std::string> folders, left;
    std::string documents = qk::Sandbox::documents();
    auto needFolder = [&](const std::string& folder) {
        if (!folder.empty() && !qk::files::exists(qk::files::join(documents, folder)) && folders.insert(folder).second)
            journal.folders.push_back(folder);
    };
    auto insideLeft = [&](const std::string& name) {
        for (std::filesystem::path parent = std::filesystem::path(name).parent_path(); !parent.empty();
             parent = parent.parent_path()) {
            if (left.count(parent.string()))
                return true;
        }
        return false;
    };
    // listDeep lists a folder before what it holds.
    for (const auto& name : qk::files::listDeep(unpacked)) {
        if (insideLeft(name))
            continue;
        std::string source = qk::files::join(unpacked, name), target = qk::files::join(documents, name);
        bool folder = qk::files::isDirectory(source);
        if (qk::files::exists(target) && qk::files::isDirectory(target) != folder) {
            skipped.push_back(name);
            left.insert(name);
            continue;
        }
        if (folder) {
            needFolder(name);
            continue;
        }
        for (std::filesystem::path parent = std::filesystem::path(name).parent_path(); !parent.empty();
             parent = parent.parent_path())
            needFolder(parent.string());
        (qk::files::exists(target) ? journal.replaced : journal.added).push_back(name);
    }
    std::sort(journal.folders.begin(), journal.folders.end());
    return journal;
}

// Puts Documents back as the journal found it, whatever part of the swap had happened.
void rollBack(const std::string& work, const Journal& journal)
{
    QKGlobal::CloseDataBase();
    DBManager::closeDataBase();
    std::string documents = qk::Sandbox::documents();
    std::string kept = keptFolder(work), unpacked = unpackedFolder(work);
    auto swapped = [&](const std::string& name) {
        if (std::ranges::find(journal.replaced, name) != journal.replaced.end())
            return qk::files::exists(qk::files::join(kept, name));
        return std::ranges::find(journal.added, name) != journal.added.end()
            && !qk::files::exists(qk::files::join(unpacked, name));
    };
    // A repair that stopped halfway leaves the restored database's journal beside it; it must not
    // be played onto the database that comes back.
    if (swapped(kUserDatabase)) {
        for (const char* sidecar : kSidecars)
            qk::files::remove(qk::files::join(documents, std::string(kUserDatabase) + sidecar));
    }
    for (const auto& name : journal.added) {
        if (swapped(name))
            qk::files::remove(qk::files::join(documents, name));
    }
    for (const auto& name : journal.replaced) {
        if (!swapped(name))
            continue;
        std::string target = qk::files::join(documents, name);
        qk::files::remove(target);
        if (!qk::files::move(qk::files::join(kept, name), target))
            qk::logError("restore: cannot put back " + name);
    }
    for (auto folder = journal.folders.rbegin(); folder != journal.folders.rend(); ++folder) {
        std::error_code ignored;
        std::filesystem::remove(qk::files::join(documents, *folder), ignored); // only when empty
    }
    qk::NSLog("restore: undone, Documents as before");
}

qk::Status swapIn(const std::string& work, const Journal& journal, const Options& options)
{
    std::string documents = qk::Sandbox::documents();
    for (const char* sidecar : kSidecars) {
        if (qk::files::exists(qk::files::join(documents, std::string(kUserDatabase) + sidecar)))
            return qk::Error { "the user database is in the middle of a change" };
    }
    for (const auto& folder : journal.folders) {
        if (!qk::files::createDirectories(qk::files::join(documents, folder)))
            return qk::Error { "cannot create " + folder };
    }
    std::string kept = keptFolder(work), unpacked = unpackedFolder(work);
    std::vector<std::string> names = journal.replaced;
    names.insert(names.end(), journal.added.begin(), journal.added.end());
    std::set<std::string> replaced(journal.replaced.begin(), journal.replaced.end());
    for (const auto& name : names) {
        std::string target = qk::files::join(documents, name);
        if (replaced.count(name)) {
            std::string keep = qk::files::join(kept, name);
            if (!qk::files::createDirectories(parentOf(keep)) || !qk::files::move(target, keep))
                return qk::Error { "cannot move " + name + " aside" };
        }
        if (!qk::files::move(qk::files::join(unpacked, name), target))
            return qk::Error { "cannot put " + name + " in place" };
        if (options.reached)
            options.reached(Step::Renamed, name);
    }
    return qk::Done {};
}

} // namespace

qk::Result<Work> begin()
{
    std::string folder = qk::files::join(qk::Sandbox::home(), std::string(kPrefix) + "XXXXXX");
    if (!::mkdtemp(folder.data()))
        return qk::Error { "cannot create a folder beside Documents" };
    Work work { folder, unpackedFolder(folder) };
    if (!qk::files::createDirectories(work.unpacked)) {
        qk::files::remove(folder);
        return qk::Error { "cannot create " + work.unpacked };
    }
    return work;
}

qk::Status prove(const std::string& unpacked)
{
    auto refuse = [](std::string why) { return qk::Error { std::move(why), kBackupRefused }; };
    std::string database = qk::files::join(unpacked, kUserDatabase);
    if (!qk::files::exists(database) || qk::files::isDirectory(database))
        return refuse("备份中没有数据库，不能还原。");
    // A backup taken while the database was being written carries the write's own file beside
    // it; the database alone is then not whole, though nothing in it is damaged.
    std::string unfinished;
    for (const char* sidecar : kSidecars) {
        std::string name = std::string(kUserDatabase) + sidecar;
        if (unfinished.empty() && qk::files::size(qk::files::join(unpacked, name)).value_or(0) > 0)
            unfinished = name;
    }
    auto unreadable = [&](const char* why) {
        if (!unfinished.empty())
            return refuse("备份是在记事正在保存时做的：数据库旁有一次没有写完的保存（" + unfinished
                + "），备份不完整，不能还原。请在手机上重新备份。");
        return refuse(why);
    };
    {
        auto opened = SQLiteDatabase::open(database, SQLiteDatabase::Access::ReadOnly);
        if (!opened)
            return unreadable("备份中的数据库无法打开，不能还原。");
        UserDatabaseSchema::tolerateUnknownCollations(*opened);
        auto check = opened->select("PRAGMA integrity_check", 1);
        if (!check || check.value().empty() || check.value()[0][0] != "ok")
            return unreadable("备份中的数据库已损坏，不能还原。");
        if (!opened->hasTable("bmemo"))
            return refuse("备份中的数据库没有记事表，不能还原。");
        if (auto admitted = UserDatabaseSchema::admit(*opened); !admitted)
            return refuse(admitted.error().message);
    }
    for (const auto& name : qk::files::listDeep(unpacked)) {
        std::string path = qk::files::join(unpacked, name);
        if (endsWithPlist(name) && !qk::files::isDirectory(path) && !qk::Plist::readFile(path))
            return refuse("备份中的 " + name + " 已损坏，不能还原。");
    }
    return qk::Done {};
}

qk::Result<UserDatabaseSchema::Rebuilt> rebuildDatabase(const Work& work)
{
    std::string database = qk::files::join(work.unpacked, kUserDatabase);
    std::string rebuilt = qk::files::join(work.folder, kUserDatabase);
    auto built = UserDatabaseSchema::rebuild(database, rebuilt);
    if (!built) {
        int code = built.error().code == UserDatabaseSchema::kRefused ? kBackupRefused : built.error().code;
        return qk::Error { built.error().message, code };
    }
    // A book from before the record of its upgrades starts its own, as the seed does: without
    // one it would take this phone's preferences as its record and never get the upgrades they
    // say ran here.
    if (!UpgradeRecord::startRecord(rebuilt)) {
        qk::files::remove(rebuilt);
        return qk::Error { "cannot start the restored book's record of its upgrades" };
    }
    // The backup's own file goes, and with it whatever journal it brought: played onto the new
    // file, that would write the backup's pages back into it.
    for (const char* sidecar : kSidecars)
        qk::files::remove(database + sidecar);
    if (!qk::files::remove(database) || !qk::files::move(rebuilt, database))
        return qk::Error { "cannot put the rebuilt database in place" };
    return built.value();
}

void abandon(const Work& work)
{
    qk::files::remove(work.folder);
}

qk::Result<Installed> install(const Work& work, const Options& options)
{
    auto proved = prove(work.unpacked);
    auto rebuilt = proved ? rebuildDatabase(work) : qk::Result<UserDatabaseSchema::Rebuilt>(proved.error());
    if (!rebuilt) {
        abandon(work);
        return qk::Error { rebuilt.error() };
    }
    if (options.reached)
        options.reached(Step::Proved, {});
    Installed installed;
    installed.memos = rebuilt.value();
    Journal journal = plan(work.unpacked, installed.skipped);
    if (!journal.toPlist().writeFile(qk::files::join(work.folder, kJournal), qk::Plist::Atomically::Yes)) {
        abandon(work);
        return qk::Error { "cannot write the restore's journal" };
    }
    if (options.reached)
        options.reached(Step::Journaled, {});

    qk::Status outcome = qk::Done {};
    // No write of the user database runs meanwhile: memo saves wait for the swap and the repair.
    QKGlobal::DatabaseFileOf(QKGlobal::Database::User).writes().sync([&] {
        QKGlobal::CloseDataBase();
        DBManager::closeDataBase();
        outcome = swapIn(work.folder, journal, options);
        if (outcome && options.repair && !options.repair())
            outcome = qk::Error { "the restored database could not be repaired" };
        if (outcome && options.reached)
            options.reached(Step::Repaired, {});
        // The journal's removal is the moment the restore counts.
        if (outcome && !qk::files::remove(qk::files::join(work.folder, kJournal)))
            outcome = qk::Error { "cannot finish the restore" };
        if (!outcome)
            rollBack(work.folder, journal);
        QKGlobal::CloseDataBase();
    });
    abandon(work);
    if (!outcome)
        return qk::Error { outcome.error() };
    installed.restored = journal.replaced;
    installed.restored.insert(installed.restored.end(), journal.added.begin(), journal.added.end());
    std::sort(installed.restored.begin(), installed.restored.end());
    for (const auto& name : installed.skipped)
        qk::NSLog("restore: kept " + name + " of Documents, the backup has another kind of item there");
    return installed;
}

void forgetLoaded()
{
    QKGlobal::ResetGlobalDictionaries();
    QKGlobal::ClearCaption();
}

int recover()
{
    int undone = 0;
    std::string home = qk::Sandbox::home();
    for (const auto& name : qk::files::list(home)) {
        std::string folder = qk::files::join(home, name);
        if (name.rfind(kPrefix, 0) != 0 || !qk::files::isDirectory(folder))
            continue;
        std::string journalPath = qk::files::join(folder, kJournal);
        if (qk::files::exists(journalPath)) {
            qk::Plist stored = qk::Plist::readFile(journalPath);
            if (stored) {
                QKGlobal::DatabaseFileOf(QKGlobal::Database::User).writes().sync([&] {
                    rollBack(folder, Journal::fromPlist(stored));
                });
                ++undone;
            } else {
                // Written atomically, so never half there; unreadable means someone else's file.
                qk::logError("restore: unreadable journal " + journalPath);
                continue;
            }
            qk::files::remove(journalPath);
        }
        qk::files::remove(folder);
    }
    if (undone > 0)
        forgetLoaded();
    return undone;
}

} // namespace DocumentsRestore
