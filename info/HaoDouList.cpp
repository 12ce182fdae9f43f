/*
 * Keeps downloaded recipe lists in one property list file, keyed by day. A list is checked by
 * isRecipeList, then isFileExsite merges it into the stored dictionary and writes the whole back;
 * recipesOf reads one day out again. Nothing is cached in memory, so each read goes to the file.
 */
#include "info/HaoDouList.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServiceURLs.h"

namespace HaoDouList {

std::string path()
{
    return QKGlobal::GetDemainDocFilePath(std::string(kName) + ".plist");
}

qk::Plist stored()
{
    return qk::Plist::readCacheFile(path(), qk::Plist::Type::Dictionary);
}

std::string getFormatDate(qk::Date date)
{
    return qk::DateFormatter("yyyyMMdd").stringFromDate(date);
}

std::string listURL()
{
    return qk::ServiceURLs::url(
        qk::Service::Partners, "app/recipe/act/calendar.php?do=list&hd_from=" + qk::Sandbox::bundleIdentifier());
}

bool isRecipeList(const qk::Plist& document)
{
    if (document.type() != qk::Plist::Type::Array || document.size() == 0)
        return false;
    for (const auto& item : document.items()) {
        // One bad entry rejects the whole list, so a partly usable answer never replaces a stored
        // day.
        if (item.type() != qk::Plist::Type::Dictionary || !item.contains("Title"))
            return false;
    }
    return true;
}

bool isFileExsite(const qk::Plist& recipes, qk::Date date)
{
    if (!isRecipeList(recipes))
        return false;
    // Has to run before the read, so that a first write adds to the seed's days instead of
    // starting from nothing.
    QKGlobal::isFileExsiteInDocuments(kName);
    qk::Plist file = stored();
    if (file.isNull())
        file = qk::Plist::dictionary();
    // A second list for the same day replaces the first; other days stay as read.
    file.set(getFormatDate(date), recipes);
    if (!file.writeFile(path(), qk::Plist::Atomically::AsCache)) {
        qk::NSLog("recipes: writing " + path() + " failed");
        return false;
    }
    return true;
}

qk::Plist recipesOf(qk::Date date)
{
    return stored().get(getFormatDate(date));
}

} // namespace HaoDouList
