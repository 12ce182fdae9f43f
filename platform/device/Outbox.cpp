#include "platform/device/Outbox.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <fstream>

namespace qk::Outbox {

namespace {

constexpr const char* kOpenedURLs = "opened-urls.txt";

bool ensureFolder()
{
    if (files::isDirectory(folder()) || files::createDirectories(folder()))
        return true;
    logWarning("outbox: cannot create " + folder());
    return false;
}

} // namespace

std::string folder()
{
    return files::join(Sandbox::device(), "Outbox");
}

bool openURL(const std::string& url)
{
    if (!ensureFolder())
        return false;
    std::ofstream out(files::join(folder(), kOpenedURLs), std::ios::app | std::ios::binary);
    out << url << '\n';
    out.flush();
    if (!out) {
        logWarning("outbox: cannot record " + url);
        return false;
    }
    NSLog("outbox: opened " + url);
    return true;
}

std::vector<std::string> openedURLs()
{
    std::vector<std::string> urls;
    std::ifstream in(files::join(folder(), kOpenedURLs), std::ios::binary);
    for (std::string line; std::getline(in, line);)
        urls.push_back(line);
    return urls;
}

bool share(std::string_view text, std::string_view pictureBytes)
{
    if (!ensureFolder())
        return false;
    int number = 1;
    while (files::exists(files::join(folder(), "share-" + std::to_string(number) + ".txt")))
        ++number;
    std::string stem = files::join(folder(), "share-" + std::to_string(number));
    // The picture goes first so that a share whose text is there is complete.
    if (!pictureBytes.empty() && !files::writeAtomically(stem + ".png", pictureBytes)) {
        logWarning("outbox: cannot write " + stem + ".png");
        return false;
    }
    if (!files::writeAtomically(stem + ".txt", text)) {
        logWarning("outbox: cannot write " + stem + ".txt");
        return false;
    }
    NSLog("outbox: shared " + stem + ".txt");
    return true;
}

} // namespace qk::Outbox
