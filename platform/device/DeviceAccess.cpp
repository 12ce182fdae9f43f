#include "platform/device/DeviceAccess.h"

#include "platform/device/DeviceFiles.h"

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <cctype>

namespace qk {

std::string serviceName(DeviceService service)
{
    switch (service) {
    case DeviceService::Calendar:
        return "calendar";
    case DeviceService::Contacts:
        return "contacts";
    case DeviceService::Photos:
        return "photos";
    }
    return {};
}

AuthorizationStatus authorizationStatus(DeviceService service)
{
    auto text = files::read(files::join(Sandbox::device(), "permissions"));
    if (!text)
        return AuthorizationStatus::Authorized;
    auto status = AuthorizationStatus::Authorized;
    std::string wanted = serviceName(service);
    for (const std::string& rawLine : split(*text, "\n")) {
        std::string line = trim(rawLine.substr(0, rawLine.find('#')));
        for (char& c : line) {
            if (c == ':' || c == '=' || c == '\t')
                c = ' ';
        }
        auto words = split(line, " ");
        std::erase(words, std::string());
        if (words.size() != 2 || asciiLowered(words[0]) != wanted)
            continue;
        // The last line about a service wins, as when a user changes their mind.
        std::string answer = asciiLowered(words[1]);
        if (answer == "denied")
            status = AuthorizationStatus::Denied;
        else if (answer == "granted")
            status = AuthorizationStatus::Authorized;
    }
    return status;
}

void requestAccess(DeviceService service, const std::function<void(bool granted)>& completion)
{
    bool granted = authorizationStatus(service) == AuthorizationStatus::Authorized;
    if (completion)
        completion(granted);
}

} // namespace qk
