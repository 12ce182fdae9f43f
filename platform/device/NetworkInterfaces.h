#pragma once

#include "platform/foundation/Result.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qk {

// The device's network interfaces with their IPv4 addresses, named as a phone names them: the
// Wi-Fi interface "en0", a wired one "en1", others under the machine's own names. The text file
// "interfaces.txt" in the sandbox's device folder, when present, replaces the machine's list: one
// "name = address" a line, so a test or the user chooses what the device is on.
namespace NetworkInterfaces {

inline constexpr const char* fileName = "interfaces.txt";

// Interface name to IPv4 address text ("192.168.1.5"); a later address of the same name replaces
// an earlier one. An error when the list cannot be read.
Result<std::map<std::string, std::string>> ipv4Addresses();
Result<std::map<std::string, std::string>> ipv4Addresses(const std::string& deviceFolder);

// The phone's name for one of this machine's interfaces: wireless ones ("wlan0", "wlp2s0") are
// "en0", wired ones ("eth0", "enp3s0", "eno1") "en1"; the loopback and any other keep their name.
std::string phoneName(std::string_view machineName);

// Parses the device file's text; lines that are no "name = dotted quad" are passed over.
std::map<std::string, std::string> parseDeviceFile(std::string_view text);

// Writes the device file (an empty map: a device on no network).
bool setDeviceInterfaces(const std::string& deviceFolder, const std::map<std::string, std::string>& addresses);

} // namespace NetworkInterfaces

} // namespace qk
