#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <functional>
#include <memory>
#include <string>

// What the weather subsystem offers the information page about car-plate restrictions: the line
// of a day from the stored rotas, whether a city's rota must be downloaded again, the download,
// and the rotation texts of the restriction detail page. The weather subsystem registers them at
// start-up; without them the restriction card logs that they are not built yet and stays empty.
namespace CarLimitData {

struct Functions {
    // The one-line restriction text of that day for the city of QKSETTINGS_XX.
    std::function<std::string(qk::CFGregorianDate)> xianxingshow;
    // Whether the city's stored rota is missing or was not downloaded on that day.
    std::function<bool(const std::string& cityKey, qk::CFGregorianDate)> needsDownload;
    // Starts the city's download; `stored` runs on the main loop once the rota was stored. The
    // download is abandoned, and `stored` never runs, once the handle is let go.
    std::function<std::shared_ptr<void>(const std::string& cityKey, std::function<void()> stored)> getHtmlXianXing;
    // The weekday rotation texts: a city's last one, and Beijing's and Tianjin's of a day.
    std::function<std::string(const std::string& cityKey)> XianxingString;
    std::function<std::string(qk::CFGregorianDate)> BeiJingxianxingString;
    std::function<std::string(qk::CFGregorianDate)> TianjinxianxingString;
};

// What the card and the detail page say for a city whose rules were never received: a default
// rota is no rule of that city.
inline constexpr const char* kNoRules = "暂无该城市的限行规定";
// Whether the stored rotas (CarXianXing.plist's dictionary) hold rules for the city: an entry
// with at least one rota period.
bool hasRules(const qk::Plist& file, const std::string& cityKey);

// An empty set of functions forgets them again (tests).
void registerFunctions(Functions functions);
const Functions& functions();

} // namespace CarLimitData
