#include "engine/PaneLevels.h"

#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

namespace PaneLevels {

namespace {

std::string documentsFile()
{
    return QKGlobal::filePath(kFileName);
}

std::string resourceFile()
{
    return qk::Sandbox::pathForResource("jmyy", "plist");
}

bool isChosen(const qk::Plist& levels, const char* level)
{
    qk::Plist value = levels.get(level);
    return value.type() == qk::Plist::Type::String && value.string() == "1";
}

} // namespace

std::optional<std::string> chosenLevel(const qk::Plist& levels)
{
    for (const auto& [level, alpha] : kLevels)
        if (isChosen(levels, level))
            return std::string(level);
    return std::nullopt;
}

double paneAlpha(const qk::Plist& levels, double fallback)
{
    for (const auto& [level, alpha] : kLevels)
        if (isChosen(levels, level))
            return alpha;
    return fallback;
}

qk::Plist readPaneLevels()
{
    std::string path = documentsFile();
    if (path.empty())
        return {};
    return qk::Plist::readStateFile(path, qk::Plist::Type::Dictionary);
}

void copyPaneLevelsWhenMissing()
{
    std::string path = documentsFile();
    if (!path.empty() && !qk::files::exists(path))
        qk::files::copy(resourceFile(), path);
}

qk::Plist readCopyingWhenMissing()
{
    copyPaneLevelsWhenMissing();
    qk::NSLog("path=" + documentsFile());
    return readPaneLevels();
}

qk::Plist loadPaneLevelsReplacingIncomplete()
{
    qk::Plist levels = readPaneLevels();
    if (!levels.contains("不透")) {
        std::string path = documentsFile();
        std::string resource = resourceFile();
        if (!path.empty() && !resource.empty()) {
            qk::files::remove(path);
            qk::files::copy(resource, path);
        }
    }
    return levels;
}

bool writePaneLevels(const qk::Plist& levels)
{
    std::string path = documentsFile();
    if (path.empty() || levels.type() != qk::Plist::Type::Dictionary)
        return false;
    bool written = levels.writeFile(path, qk::Plist::Atomically::Yes);
    if (!written)
        qk::logError("无法保存 " + path);
    return written;
}

bool chooseLevel(const std::string& level)
{
    qk::Plist levels = readCopyingWhenMissing();
    if (levels.type() != qk::Plist::Type::Dictionary)
        return false;
    // The pages that show the default background choose the clear level on every visit; a
    // file that already says so is not written again.
    bool chosen = true;
    for (const auto& [name, alpha] : kLevels) {
        qk::Plist wanted(level == name ? "1" : "0");
        chosen = chosen && levels.contains(name) && levels.get(name) == wanted;
        levels.set(name, wanted);
    }
    return chosen || writePaneLevels(levels);
}

} // namespace PaneLevels
