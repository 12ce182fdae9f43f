/*
 * Keeps the favourite recipes as arrays of records under day keys in one property list file. Both
 * add and takeOut load the file, change the copy in memory and hand it to write, so a failed write
 * leaves no changed state behind. favouriteUrls flattens all days into one set for quick heart
 * lookups.
 */
#include "info/HaoDouShouCang.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Log.h"

namespace HaoDouShouCang {

namespace {

bool write(const qk::Plist& store)
{
    if (store.writeFile(path(), qk::Plist::Atomically::Yes))
        return true;
    qk::NSLog("recipe favourites: writing " + path() + " failed");
    return false;
}

} // namespace

std::string path()
{
    return QKGlobal::GetDemainDocFilePath(std::string(kName) + ".plist");
}

void isFileExsite()
{
    QKGlobal::isFileExsiteInDocuments(kName);
}

qk::Plist load()
{
    qk::Plist store = qk::Plist::readStateFile(path(), qk::Plist::Type::Dictionary);
    // Callers can set keys at once without testing for Null.
    return store.isNull() ? qk::Plist::dictionary() : store;
}

std::set<std::string> favouriteUrls()
{
    std::set<std::string> urls;
    qk::Plist store = load();
    for (const auto& key : store.keys()) {
        qk::Plist day = store.get(key);
        // Entries of an unexpected type are passed over, so one odd day does not hide the others.
        // The set folds an address kept under several days into one.
        if (day.type() != qk::Plist::Type::Array)
            continue;
        for (const auto& record : day.items()) {
            if (record.type() == qk::Plist::Type::Dictionary)
                urls.insert(record.get("Url").string());
        }
    }
    return urls;
}

bool add(const std::string& dayKey, const qk::Plist& record)
{
    qk::Plist store = load();
    qk::Plist day = store.get(dayKey);
    // A day that is absent, or holds something other than an array, starts as a new array.
    if (day.type() != qk::Plist::Type::Array)
        day = qk::Plist::array();
    // Duplicates are not looked for: adding the same recipe twice stores two records, and each
    // needs its own takeOut.
    day.append(record);
    store.set(dayKey, day);
    return write(store);
}

bool takeOut(const std::string& dayKey, const std::string& url)
{
    qk::Plist store = load();
    qk::Plist day = store.get(dayKey);
    if (day.type() == qk::Plist::Type::Array) {
        qk::Plist kept = qk::Plist::array();
        bool removed = false;
        for (const auto& record : day.items()) {
            // The flag limits the removal to one record: from A, A, B, taking out A leaves A, B in
            // their old order.
            if (!removed && record.type() == qk::Plist::Type::Dictionary && record.get("Url").string() == url) {
                removed = true;
                continue;
            }
            kept.append(record);
        }
        // An empty day would otherwise show up as a section without rows on the favourites page.
        if (kept.size() == 0)
            store.remove(dayKey);
        else
            store.set(dayKey, kept);
    }
    return write(store);
}

} // namespace HaoDouShouCang
