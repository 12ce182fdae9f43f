#include "platform/net/NetworkProbe.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <charconv>

namespace qk::NetworkProbe {

std::optional<int> statusBarNetworkType()
{
    return statusBarNetworkType(Sandbox::device());
}

std::optional<int> statusBarNetworkType(const std::string& deviceFolder)
{
    auto stored = files::read(files::join(deviceFolder, fileName));
    if (!stored)
        return defaultStatusBarType;
    auto text = trim(*stored);
    int type = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), type);
    // "none", an empty file or anything unreadable: the bar shows no network item.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return type;
}

int dataNetworkTypeFromStatusBar()
{
    return codeForStatusBarType(statusBarNetworkType());
}

int codeForStatusBarType(std::optional<int> type)
{
    if (!type)
        return 0;
    switch (*type) {
    case 0:
        return 0;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 1;
    }
}

bool setStatusBarNetworkType(const std::string& deviceFolder, std::optional<int> type)
{
    files::createDirectories(deviceFolder);
    return files::writeAtomically(
        files::join(deviceFolder, fileName), type ? std::to_string(*type) + "\n" : std::string("none\n"));
}

} // namespace qk::NetworkProbe
