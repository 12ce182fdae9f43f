#include "userdata/MemoCategories.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Text.h"
#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace MemoCategories {

namespace {

constexpr const char* kPlist = "classification.plist";

// Keeps classification.plist with the categories; a missing or unreadable file is left alone.
void editPlist(const std::function<void(qk::Plist&)>& edit)
{
    std::string path = qk::files::join(qk::Sandbox::documents(), kPlist);
    auto categories = qk::Plist::readFile(path);
    if (categories.type() != qk::Plist::Type::Dictionary)
        return;
    categories = categories.deepCopy();
    edit(categories);
    if (!categories.writeFile(path, qk::Plist::Atomically::Yes))
        qk::logWarning("classification.plist could not be written");
}

// A row's name is its user's when the row says he gave it, or when it is none of the names the
// book starts with: rows from before the mark carry none, and were told apart so.
qk::DeclaredText declaredName(std::string name, const std::string& userNamed)
{
    bool shipped = std::find(std::begin(kShipped), std::end(kShipped), name) != std::end(kShipped);
    if (userNamed == "1" || !shipped)
        return qk::userText(std::move(name));
    return qk::Text(std::move(name));
}

// The categories of table file in table order, those of `name` alone when given. A database that
// has not had the column userNamed added (a file that cannot be written) still lists them.
std::vector<Category> readCategories(const std::optional<std::string>& name = std::nullopt)
{
    std::string where = name ? " where filename=?1" : "";
    QKGlobal::SqlParameters parameters;
    if (name)
        parameters.push_back(*name);
    auto rows = QKGlobal::SelectRows(
        QKGlobal::Database::User, "select filename, imageName, userNamed from file" + where, 3, parameters);
    if (!rows)
        rows = QKGlobal::SelectRows(
            QKGlobal::Database::User, "select filename, imageName, '' from file" + where, 3, parameters);
    std::vector<Category> categories;
    for (auto& row : rows ? rows.value() : QKGlobal::Rows {})
        categories.push_back({ declaredName(std::move(row[0]), row[2]), std::move(row[1]) });
    return categories;
}

void announce()
{
    qk::NotificationCenter::defaultCenter().post(kDidChangeNotification);
}

// The pictures and recordings of memo rows, to remove once the rows are gone.
struct OwnedFiles {
    std::vector<std::string> pictures;
    std::vector<std::string> records;
};

OwnedFiles ownedFiles(const QKGlobal::Rows& rows)
{
    OwnedFiles files;
    for (const auto& row : rows) {
        if (row.size() < 2)
            continue;
        for (auto& name : splitNameList(row[0]))
            files.pictures.push_back(std::move(name));
        for (auto& name : splitNameList(row[1]))
            files.records.push_back(std::move(name));
    }
    return files;
}

void removeFiles(const OwnedFiles& files)
{
    for (const auto& name : files.pictures)
        QKGlobal::RemoveRurEdurImage(name);
    for (const auto& name : files.records)
        QKGlobal::RemoveRurEdurluyin(name);
}

} // namespace

std::string creatFilePath(const std::string& name)
{
    std::string path = QKGlobal::FileDictoryPath(name);
    // A file that cannot be read is kept aside and replaced, like the other state files.
    if (!qk::Plist::readStateFile(path, qk::Plist::Type::Dictionary)) {
        auto categories = qk::Plist::dictionary();
        for (std::string_view key : kShipped)
            categories.set(std::string(key), qk::Plist::array());
        categories.writeFile(path, qk::Plist::Atomically::Yes);
    }
    return path;
}

qk::DeclaredText shownName(const std::string& name)
{
    if (name == kAll)
        return qk::Text(name);
    auto found = readCategories(name);
    return found.empty() ? declaredName(name, "") : found.front().name;
}

std::vector<Category> getAllType()
{
    std::vector<Category> categories { { qk::Text(kAll), "全部.jpg" } };
    for (auto& category : readCategories())
        categories.push_back(std::move(category));
    return categories;
}

std::vector<std::string> names()
{
    std::vector<std::string> found;
    for (auto& row : QKGlobal::SelectVireCalendarBySql("select filename from file", 1)) {
        found.push_back(std::move(row[0]));
    }
    return found;
}

bool isTaken(const std::string& name)
{
    auto taken = names();
    return name == kAll || std::find(taken.begin(), taken.end(), name) != taken.end();
}

bool isFixed(const std::string& name)
{
    return name == kAll || name == kDefault;
}

std::vector<std::vector<BmemoRow>> getBmemoDictionary(const std::vector<Category>& categories, std::int64_t now)
{
    std::vector<std::vector<BmemoRow>> memos;
    for (const auto& category : categories) {
        if (category.name.string() == kAll) {
            memos.push_back(
                BmemoStore::findWhere("country=0 and memo_type<2 and time/1000 <=?1 order by time desc;", { now }));
        } else {
            memos.push_back(BmemoStore::findWhere(
                "file = ?1 and memo_type<2 and time/1000 <=?2 order by time desc;", { category.name.string(), now }));
        }
    }
    return memos;
}

qk::Image cover(const Category& category)
{
    const std::string& stored = category.name.string();
    std::string name = stored == kAll ? "全部.jpg" : category.imageName.empty() ? stored + ".jpg" : category.imageName;
    if (!qk::files::isPlainName(name))
        return qk::Image::named(kNewCover);
    std::string inDocuments = QKGlobal::FileDictoryScalePath(name);
    if (qk::files::exists(inDocuments)) {
        if (auto image = qk::Image::fromFile(inDocuments))
            return image;
    }
    if (auto image = qk::Image::named(name))
        return image;
    return qk::Image::named(kNewCover);
}

qk::Image halvedCover(const qk::Image& picked)
{
    if (!picked)
        return picked;
    auto size = picked.size();
    return picked.scaled({ size.width / 2, size.height / 2 });
}

bool isUsableName(const std::string& name)
{
    return qk::files::isPlainName(name) && qk::files::isPlainName(name + ".jpg");
}

bool saveCover(const std::string& name, const qk::Image& cover)
{
    if (!cover || !isUsableName(name))
        return false;
    auto bytes = cover.encodeJPEG(0.3);
    if (bytes.empty() || !qk::files::writeAtomically(QKGlobal::FileDictoryPath(name + ".jpg"), bytes))
        return false;
    announce();
    return true;
}

Outcome create(const std::string& name)
{
    if (name.empty())
        return Outcome::Empty;
    if (!isUsableName(name))
        return Outcome::BadName;
    if (isTaken(name))
        return Outcome::Taken;
    if (auto written = QKGlobal::WriteStatement(QKGlobal::Database::User,
            "insert into file(filename, imageName, userNamed) values(?1, ?2, 1)", { name, std::string(kNewCover) });
        !written) {
        qk::NSLog("插入数据失败: " + written.error().message);
        return Outcome::Failed;
    }
    qk::NSLog("插入数据成功");
    announce();
    return Outcome::Done;
}

Outcome rename(const std::string& from, const std::string& to, bool withCover)
{
    if (to.empty())
        return Outcome::Empty;
    if (isFixed(from))
        return Outcome::Fixed;
    if (!isUsableName(to))
        return Outcome::BadName;
    if (isTaken(to))
        return Outcome::Taken;
    std::vector<QKGlobal::SqlStatement> statements {
        { "update bmemo set file=?1 where file=?2", { to, from } },
    };
    if (withCover)
        statements.push_back(
            { "update file set filename=?1, imageName=?2, userNamed=1 where filename=?3", { to, to + ".jpg", from } });
    else
        statements.push_back({ "update file set filename=?1, userNamed=1 where filename=?2", { to, from } });
    if (auto transaction = QKGlobal::SaveTovazodezadDataBaseInTransaction(statements); !transaction.committed) {
        qk::NSLog("更新数据失败: " + transaction.error.message);
        return Outcome::Failed;
    }
    qk::NSLog("更新数据成功");
    editPlist([&](qk::Plist& categories) {
        auto keys = categories.get(from);
        if (!keys)
            return;
        categories.remove(from);
        categories.set(to, keys);
    });
    BmemoStore::rowsChanged();
    return Outcome::Done;
}

Outcome setCover(const std::string& name)
{
    if (name == kAll)
        return Outcome::Done; // its cover is the file 全部.jpg alone
    if (auto written = QKGlobal::WriteStatement(
            QKGlobal::Database::User, "update file set imageName=?1 where filename=?2", { name + ".jpg", name });
        !written) {
        qk::NSLog("更新数据失败: " + written.error().message);
        return Outcome::Failed;
    }
    qk::NSLog("更新数据成功");
    announce();
    return Outcome::Done;
}

Outcome remove(const std::string& name)
{
    if (isFixed(name))
        return Outcome::Fixed;
    auto owned = ownedFiles(
        QKGlobal::SelectVireCalendarBySql("select pictures, records from bmemo where file=?1", 2, { name }));
    std::vector<QKGlobal::SqlStatement> statements {
        { "DELETE FROM file WHERE filename=?1", { name } },
        { "delete from bmemo where file=?1", { name } },
    };
    if (!QKGlobal::SaveTovazodezadDataBaseInTransaction(statements).committed)
        return Outcome::Failed;
    QKGlobal::RemoveRurEdurImage(name + ".jpg");
    removeFiles(owned);
    editPlist([&](qk::Plist& categories) { categories.remove(name); });
    BmemoStore::rowsChanged();
    return Outcome::Done;
}

Outcome deleteMemos(const std::vector<std::string>& createtimes)
{
    if (createtimes.empty())
        return Outcome::Empty;
    // A whole memo book may go at once: the keys go in groups that stay under SQLite's limit of
    // bound values, every group's delete in the one transaction.
    constexpr std::size_t kPerStatement = 500;
    std::vector<QKGlobal::SqlStatement> deletes;
    OwnedFiles owned;
    for (std::size_t first = 0; first < createtimes.size(); first += kPerStatement) {
        std::string list;
        QKGlobal::SqlParameters values;
        for (std::size_t i = first; i < std::min(createtimes.size(), first + kPerStatement); ++i) {
            list += (list.empty() ? "?" : ",?") + std::to_string(values.size() + 1);
            values.emplace_back(std::int64_t(qk::intValue(createtimes[i])));
        }
        auto files = ownedFiles(QKGlobal::SelectVireCalendarBySql(
            "select pictures, records from bmemo where createtime in (" + list + ")", 2, values));
        owned.pictures.insert(owned.pictures.end(), files.pictures.begin(), files.pictures.end());
        owned.records.insert(owned.records.end(), files.records.begin(), files.records.end());
        deletes.push_back({ "DELETE FROM bmemo WHERE createtime in (" + list + ");", std::move(values) });
    }
    if (!QKGlobal::SaveTovazodezadDataBaseInTransaction(deletes).committed)
        return Outcome::Failed;
    removeFiles(owned);
    // The category lists name memos by their key, in milliseconds or in seconds.
    std::set<std::string> gone;
    for (const auto& createtime : createtimes) {
        gone.insert(createtime);
        gone.insert(std::to_string(qk::intValue(createtime) / 1000));
    }
    editPlist([&](qk::Plist& categories) {
        for (const auto& name : categories.keys()) {
            auto kept = qk::Plist::array();
            for (const auto& key : categories.get(name).items()) {
                if (!gone.contains(key.string()))
                    kept.append(key);
            }
            categories.set(name, kept);
        }
    });
    BmemoStore::rowsChanged();
    return Outcome::Done;
}

} // namespace MemoCategories
