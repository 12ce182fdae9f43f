#pragma once

#include <optional>
#include <string>

// The texts of the update check and the remote switches, read from the content server's small
// files under "/apk/varir/".
namespace VersionCheck {

inline constexpr const char* kNewVersionPath = "/apk/varir/newVersion.txt";
inline constexpr const char* kServerVersionPath = "/apk/varir/VaRirAppVersion.txt";
inline constexpr const char* kSwitchPath = "/apk/varir/appleAdID1.txt";

// A version text as one comparable integer: 0 without a "."; with one, the integer values of the
// two parts written one after the other ("2.4" → 24); with more, the first two parts and the
// integer value of the rest ("2.3.1" → 231). The joined digits are compared, not the parts.
int intFromString(const std::string& text);

// Whether the content server's version text knows `appVersion`, by intFromString: a server that
// does not yet know it gets every switch off.
bool serverKnows(const std::string& serverVersion, const std::string& appVersion);

// The leading integer of a text as the platform's string reads it: blanks, a sign and digits;
// 0 when there are none; clamped to the int range.
int intValue(const std::string& text);

// "version|||message": the two parts; nothing when the text has no "|||".
struct NewVersion {
    std::string version;
    std::string message;
};
std::optional<NewVersion> parseNewVersion(const std::string& text);

// What the update alert offers for the newVersion file's text: nothing when the text has no
// "|||" or its version is not above `appVersion` by intFromString.
std::optional<NewVersion> updateOffer(const std::string& appVersion, const std::string& text);

// The switch file's bytes: appleAdID is its first character, jingPinWallAdID its last, each read
// as an integer; 1 and 2 when the bytes are empty or no UTF-8 text, as for a failed request.
struct Switches {
    int appleAdID = 0;
    int jingPinWallAdID = 0;
    bool operator==(const Switches&) const = default;
};
Switches switchesFromData(const std::string& bytes);
inline constexpr Switches kSwitchesWhenUnreadable { 1, 2 };

// The bundle's version (CFBundleVersion of its Info.plist); "5.3.0" when the bundle has none.
std::string bundleVersion();

} // namespace VersionCheck
