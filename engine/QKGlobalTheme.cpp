#include "engine/QKGlobalTheme.h"

#include "engine/PaneLevels.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

namespace QKGlobal {

namespace {

constexpr const char* kDefaultBackground = "梦幻绿.jpg";
constexpr const char* kOrchidBackground = "优雅兰花.jpg";

} // namespace

qk::Image setBackGroundImageView()
{
    qk::Plist choice = GetQKSettingsValue("QKSettings_JMFG");
    // Element 0 is the grid's layout flag; a list too short to hold a background reads as a
    // missing setting rather than an element that is not there.
    if (choice.type() != qk::Plist::Type::Array || choice.size() < 2)
        return qk::Image::named(kDefaultBackground);
    std::string background = choice.at(1).string();
    if (background == kOrchidBackground)
        return qk::Image::named(kOrchidBackground);
    // Built-in backgrounds were once stored by number; downloaded files named "1.jpg" … "12.jpg"
    // read the same way.
    long long number = qk::intValue(background);
    if (background == kDefaultBackground || (number >= 1 && number <= 12)) {
        setClearTheme();
        return qk::Image::named(kDefaultBackground);
    }
    std::string file = background == "0" ? choice.at(2).string() : background;
    if (file.empty())
        return {};
    return qk::Image::fromFile(FileDictoryPath(file));
}

void setClearTheme()
{
    PaneLevels::chooseLevel("全透");
}

} // namespace QKGlobal
