#include "calendar/YearLine.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSolarTerms.h"
#include "engine/Sexagenary.h"
#include "platform/foundation/Strings.h"
#include "userdata/QKGlobalDatabase.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace MonthGrid {

namespace {

qk::CivilDate civil(const CFGregorianDate& date)
{
    return { date.year, date.month, date.day };
}

} // namespace

std::string computedYearName(const CFGregorianDate& date, bool traditional)
{
    int w = Sexagenary::floorMod(Sexagenary::yearsWithinEra(Sexagenary::kYearEpoch, civil(date)).value_or(0), 60);
    const auto& animals = traditional ? Sexagenary::kAnimalsTraditional : Sexagenary::kAnimals;
    // The traditional script writes the branch 丑 as 醜 in these names.
    std::string name = traditional ? Sexagenary::jiaZiNameFT(w) : Sexagenary::jiaZiName(w);
    return name + "年(" + std::string(animals[w % 12]) + "年)";
}

std::string tableYearName(const CFGregorianDate& date)
{
    char key[16];
    std::snprintf(key, sizeof key, "%d%02d%02d", date.year, date.month, date.day);
    auto rows = QKGlobal::SelectDataBySql(std::string("select * from JYDATA where JYDATE='") + key + "'", 7);
    if (rows.empty() || rows.front().size() < 3 || rows.front()[2].size() < 2)
        return {};
    const std::string& code = rows.front()[2];
    std::string stem(1, code[0]), branch(1, code[1]);
    std::string year = QKGlobal::GetCaptionByKey("QKAPP_N");
    return QKGlobal::GetCaptionByKey("TG_" + stem) + QKGlobal::GetCaptionByKey("DZ_" + branch) + year + "("
        + QKGlobal::GetCaptionByKey("SX_" + branch) + year + ")";
}

} // namespace MonthGrid
