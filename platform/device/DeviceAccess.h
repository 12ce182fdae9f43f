#pragma once

#include <functional>
#include <string>

namespace qk {

// What the phone's user lets the application read. The answers come from the text file
// Device/permissions of the sandbox: one service per line followed by "denied" or "granted"
// ("photos denied"); "#" starts a comment. A service the file does not deny is granted, so a
// device folder without the file behaves like a phone where the user said yes to everything.
enum class DeviceService { Calendar, Contacts, Photos };
enum class AuthorizationStatus { Authorized, Denied };

AuthorizationStatus authorizationStatus(DeviceService service);

// The stand-in never asks anybody: the completion runs at once, on the caller's thread, with the
// stored answer.
void requestAccess(DeviceService service, const std::function<void(bool granted)>& completion);

// The word that names the service in the permissions file.
std::string serviceName(DeviceService service);

} // namespace qk
