#pragma once

#include "platform/foundation/Dates.h"

#include <string>

// The feedback mail of the settings list: to the maker's address when the phone can send mail,
// else a mailto: link with a copy to the second address.
namespace FeedbackMail {

inline constexpr const char* kAddress = "support@example.com";
inline constexpr const char* kSecondAddress = "feedback@example.com";
inline constexpr const char* kSubject = "New Message";

struct AppFacts {
    std::string displayName; // CFBundleDisplayName
    std::string version; // CFBundleVersion
    std::string systemVersion;
    qk::Date today;
};

// The bundle's display name and version, the system version and now.
AppFacts currentFacts();

// "AppName:<name> App:<version>.iOS:<system> Date:yyyy/MM/dd"
std::string body(const AppFacts& facts);
// "mailto:<second>?cc=<second>&subject=New Message!&body=App:<version>.iOS:<system> Date:yyyy/MM/dd",
// escaped for a URL.
std::string fallbackLink(const AppFacts& facts);

} // namespace FeedbackMail
