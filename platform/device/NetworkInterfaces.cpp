#include "platform/device/NetworkInterfaces.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace qk::NetworkInterfaces {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isDottedQuad(const std::string& text)
{
    in_addr address {};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

std::string dotted(const sockaddr* address)
{
    const auto* bytes
        = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "."
        + std::to_string(bytes[3]);
}

} // namespace

std::string phoneName(std::string_view machineName)
{
    if (startsWith(machineName, "wl"))
        return "en0";
    if (startsWith(machineName, "eth") || startsWith(machineName, "en"))
        return "en1";
    return std::string(machineName);
}

std::map<std::string, std::string> parseDeviceFile(std::string_view text)
{
    std::map<std::string, std::string> addresses;
    for (const auto& line : split(text, "\n")) {
        auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = trim(line.substr(0, equals));
        std::string address = trim(line.substr(equals + 1));
        if (!name.empty() && isDottedQuad(address))
            addresses[name] = address;
    }
    return addresses;
}

Result<std::map<std::string, std::string>> ipv4Addresses()
{
    return ipv4Addresses(Sandbox::device());
}

Result<std::map<std::string, std::string>> ipv4Addresses(const std::string& deviceFolder)
{
    if (auto stored = files::read(files::join(deviceFolder, fileName)))
        return parseDeviceFile(*stored);
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return Error { std::string("getifaddrs: ") + std::strerror(errno) };
    std::map<std::string, std::string> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && entry->ifa_name)
            addresses[phoneName(entry->ifa_name)] = dotted(entry->ifa_addr);
    }
    ::freeifaddrs(list);
    return addresses;
}

bool setDeviceInterfaces(const std::string& deviceFolder, const std::map<std::string, std::string>& addresses)
{
    files::createDirectories(deviceFolder);
    std::string text;
    for (const auto& [name, address] : addresses)
        text += name + " = " + address + "\n";
    return files::writeAtomically(files::join(deviceFolder, fileName), text);
}

} // namespace qk::NetworkInterfaces
