#include "settings/FeedbackMail.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"

namespace FeedbackMail {

namespace {

std::string dayText(qk::Date day)
{
    return qk::DateFormatter("yyyy/MM/dd").stringFromDate(day);
}

} // namespace

AppFacts currentFacts()
{
    qk::Plist info = qk::Plist::readFile(qk::files::join(qk::Sandbox::bundle(), "Info.plist"));
    AppFacts facts;
    facts.displayName = info.get("CFBundleDisplayName").string();
    facts.version = info.get("CFBundleVersion").string();
    facts.systemVersion = qk::Application::systemVersion();
    facts.today = qk::Date(qk::now());
    return facts;
}

std::string body(const AppFacts& facts)
{
    return "AppName:" + facts.displayName + " App:" + facts.version + ".iOS:" + facts.systemVersion
        + " Date:" + dayText(facts.today);
}

std::string fallbackLink(const AppFacts& facts)
{
    std::string link = std::string("mailto:") + kSecondAddress + "?cc=" + kSecondAddress
        + "&subject=New Message!&body=App:" + facts.version + ".iOS:" + facts.systemVersion
        + " Date:" + dayText(facts.today);
    return qk::escapeForURL(link);
}

} // namespace FeedbackMail
