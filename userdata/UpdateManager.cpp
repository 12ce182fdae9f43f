/*
 * Works on string tables stored as JSON files. A lookup loads the whole table through readTable,
 * and an edit changes that copy and writes all of it back. Nothing is cached between calls, so two
 * objects see each other's saved changes. A saved picture is a file plus an entry that holds its
 * path; setAvatar copies such a path into CurrentAvatar and into the history, keyed by the time
 * from nowText. getAvatarary later reads those keys as numbers to decide which entries, and which
 * picture files, have expired.
 */
#include "userdata/UpdateManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Image.h"
#include "platform/net/HTTPClient.h"

#include <cstdio>

namespace {

// 30 days are 30 * 86400 = 2592000 seconds. With the extra second and a strict comparison, an age
// of exactly 30 days still passes.
constexpr double kThirtyDaysAndASecond = 2592001;

enum class Atomically { No, Yes };

// A file that is absent, blank, unparsable or not a JSON object reads as an empty table, so
// callers need no error path and the first write creates the file.
qk::Json readTable(const std::string& path)
{
    auto bytes = qk::files::read(path);
    if (!bytes || qk::trim(*bytes).empty())
        return qk::Json::object();
    auto table = qk::parseJson(*bytes, path);
    return table && table->is_object() ? *table : qk::Json::object();
}

// A failed write is only logged; callers get no result and carry on.
void writeTable(const std::string& path, const qk::Json& table, Atomically atomically)
{
    std::string text = table.dump();
    bool written
        = atomically == Atomically::Yes ? qk::files::writeAtomically(path, text) : qk::files::write(path, text);
    if (!written)
        qk::logWarning("UpdateManager: cannot write " + path);
}

// A value that is not a string counts as absent, so get is never asked to convert a number or an
// object.
std::optional<std::string> stringIn(const qk::Json& table, const std::string& key)
{
    auto found = table.find(key);
    if (found == table.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

} // namespace

// The item type selects no file: objects of every type share the same three tables.
UpdateManager::UpdateManager(int itemType)
    : m_itemType(itemType)
    , m_filePath(qk::files::join(qk::Sandbox::documents(), "test.txt"))
    , m_timePath(qk::files::join(qk::Sandbox::documents(), "time.txt"))
    , m_avatarPath(qk::files::join(qk::Sandbox::documents(), "avatar.txt"))
{
}

// The %f format keeps six decimals, so entries made within the same second can still get different
// keys.
std::string UpdateManager::nowText()
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", qk::now().time_since_epoch().count());
    return text;
}

std::optional<std::string> UpdateManager::getObjectbykey(const std::string& key) const
{
    return stringIn(readTable(m_filePath), key);
}

void UpdateManager::addObjectbykey(const std::string& key, const std::string& value)
{
    auto table = readTable(m_filePath);
    table[key] = value;
    writeTable(m_filePath, table, Atomically::No);
}

void UpdateManager::updateValuebykey(const std::string& key, const std::string& value)
{
    addObjectbykey(key, value);
}

void UpdateManager::removeObjectbykey(const std::string& key)
{
    auto table = readTable(m_filePath);
    // The path has to be taken from the table before the key is erased, since the entry is the
    // only place it is looked up.
    removeImagebypath(stringIn(table, key));
    table.erase(key);
    writeTable(m_filePath, table, Atomically::No);
}

void UpdateManager::removeImagebypath(const std::optional<std::string>& path)
{
    if (path && !path->empty() && qk::files::exists(*path))
        qk::files::remove(*path);
}

void UpdateManager::cleanText()
{
    // Empty text is enough, because readTable turns a blank file into an empty table. The picture
    // files stay on disk.
    if (!qk::files::write(m_filePath, ""))
        qk::logWarning("UpdateManager: cannot write " + m_filePath);
}

bool UpdateManager::savePicturefromurl(
    const std::string& url, const std::optional<std::string>& path, const std::string& imgName)
{
    auto result = qk::HTTPClient::fetch(qk::HTTPRequest::get(url));
    if (!result.ok()) {
        qk::NSLog("savePicturefromurl " + url + ": " + result.message);
        return false;
    }
    auto picture = qk::Image::fromData(result.response.body);
    if (!picture) {
        qk::NSLog("savePicturefromurl " + url + ": no picture");
        return false;
    }
    // Whatever format was downloaded, the decoded picture is encoded again, so the saved file
    // holds PNG.
    std::string png = picture.encodePNG();
    return savePicturefromimage(Bytes(png.begin(), png.end()), path, imgName);
}

bool UpdateManager::savePicturefromimage(
    const Bytes& png, const std::optional<std::string>& path, const std::string& imgName)
{
    // Only an absent path selects the bundle folder; an empty string is used as given.
    std::string target = path ? *path : qk::files::join(qk::Sandbox::bundle(), imgName);
    if (!qk::files::writeAtomically(target, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        qk::logWarning("UpdateManager: cannot write " + target);
        return false;
    }
    // Recorded after the file is written, so a failed save leaves any earlier entry for this name
    // as it was.
    addObjectbykey(imgName, target);
    return true;
}

std::optional<UpdateManager::Bytes> UpdateManager::getImagefrompath(const std::string& path) const
{
    auto bytes = qk::files::read(path);
    if (!bytes)
        return std::nullopt;
    return Bytes(bytes->begin(), bytes->end());
}

void UpdateManager::setAvatar(const std::string& key)
{
    auto table = readTable(m_filePath);
    auto value = stringIn(table, key);
    // An unknown key changes neither the current picture nor the history.
    if (!value)
        return;
    table["CurrentAvatar"] = *value;
    writeTable(m_filePath, table, Atomically::Yes);
    auto history = readTable(m_avatarPath);
    history[nowText()] = *value;
    writeTable(m_avatarPath, history, Atomically::Yes);
}

std::optional<UpdateManager::Bytes> UpdateManager::getCurrentavatar() const
{
    auto path = getObjectbykey("CurrentAvatar");
    return path ? getImagefrompath(*path) : std::nullopt;
}

void UpdateManager::avatarChoosed(const std::string& path)
{
    auto history = readTable(m_avatarPath);
    for (auto entry = history.begin(); entry != history.end(); ++entry) {
        if (entry->is_string() && entry->get<std::string>() == path) {
            // Moves the entry to the present time, which restarts its 30 days. Erasing invalidates
            // the iterator, so the loop has to end here; only the first entry with this path
            // moves.
            history.erase(entry.key());
            history[nowText()] = path;
            writeTable(m_avatarPath, history, Atomically::Yes);
            break;
        }
    }
    auto table = readTable(m_filePath);
    // The path becomes current even when the history has no entry for it; none is added then.
    table["CurrentAvatar"] = path;
    writeTable(m_filePath, table, Atomically::No);
}

std::vector<std::string> UpdateManager::getAvatarary()
{
    auto history = readTable(m_avatarPath);
    // The keys are copied first, so entries can be erased from the history while this list is
    // walked, and notCurrent still compares against the full set.
    std::vector<std::string> times;
    for (auto entry = history.begin(); entry != history.end(); ++entry)
        times.push_back(entry.key());
    for (const auto& time : times) {
        if (!isValid(time) && notCurrent(time, times)) {
            removeImagebypath(stringIn(history, time));
            history.erase(time);
        }
    }
    writeTable(m_avatarPath, history, Atomically::No);
    std::vector<std::string> paths;
    for (const auto& value : history) {
        if (value.is_string())
            paths.push_back(value.get<std::string>());
    }
    return paths;
}

void UpdateManager::cleanAvatarary()
{
    writeTable(m_avatarPath, qk::Json::object(), Atomically::No);
}

void UpdateManager::recordTimebykey(const std::string& key)
{
    auto table = readTable(m_timePath);
    table[key] = nowText();
    writeTable(m_timePath, table, Atomically::No);
}

std::optional<std::string> UpdateManager::getTimebykey(const std::string& key) const
{
    return stringIn(readTable(m_timePath), key);
}

bool UpdateManager::isValid(const std::string& time) const
{
    // A time in the future gives a negative age and counts as valid.
    return qk::now().time_since_epoch().count() - qk::doubleValue(time) < kThirtyDaysAndASecond;
}

bool UpdateManager::notCurrent(const std::string& time, const std::vector<std::string>& keyAry)
{
    // Compares whole numbers, and an entry never counts as later than itself. A lone entry
    // therefore gives false and is kept however old it is; entries with equal whole numbers do not
    // outrank each other.
    long long mine = qk::intValue(time);
    for (const auto& other : keyAry) {
        if (qk::intValue(other) > mine)
            return true;
    }
    return false;
}
