#include "almanac/LunarMansion.h"

#include "almanac/Sexagenary.h"
#include "engine/DateCalculations.h"

#include <array>

namespace LunarMansion {

namespace {

constexpr std::array<std::string_view, kMansionCount> kEntries { "壁水貐吉", "奎木狼凶", "娄金狗吉", "胃土雉吉",
    "昴日鸡凶", "毕月乌吉", "觜火猴凶", "参水猿吉", "井木犴吉", "鬼金羊凶", "柳土獐凶", "星日马凶", "张月鹿吉",
    "翼火蛇凶", "轸水蚓吉", "角木蛟吉", "亢金龙凶", "氐土貉凶", "房日兔吉", "心月狐凶", "尾火虎吉", "箕水豹吉",
    "斗木獬吉", "牛金牛凶", "女土蝠凶", "虚日鼠凶", "危月燕凶", "室火猪吉" };
constexpr std::array<std::string_view, kMansionCount> kEntriesTraditional { "壁水貐吉", "奎木狼兇", "婁金狗吉",
    "胃土雉吉", "昴日雞兇", "畢月烏吉", "觜火猴兇", "參水猿吉", "井木犴吉", "鬼金羊兇", "柳土獐兇", "星日馬兇",
    "張月鹿吉", "翼火蛇兇", "軫水蚓吉", "角木蛟吉", "亢金龍兇", "氐土貉兇", "房日兔吉", "心月狐兇", "尾火虎吉",
    "箕水豹吉", "斗木獬吉", "牛金牛兇", "女土蝠兇", "虛日鼠兇", "危月燕兇", "室火豬吉" };

constexpr int kBaseIndex = 25;

} // namespace

int mansionIndex(qk::CivilDate date)
{
    return Sexagenary::floorMod(
        int(DateCalculations::daysWithinEraFromDate(kBaseDay, date)) + kBaseIndex, kMansionCount);
}

std::string_view mansionEntry(int index, AlmanacScript script)
{
    const auto& entries = script == AlmanacScript::Traditional ? kEntriesTraditional : kEntries;
    return entries[Sexagenary::floorMod(index, kMansionCount)];
}

} // namespace LunarMansion
