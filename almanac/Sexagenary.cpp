#include "almanac/Sexagenary.h"

#include <array>

namespace Sexagenary {

namespace {

constexpr std::array<std::string_view, 12> kAnimals { "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗",
    "猪" };
constexpr std::array<std::string_view, 12> kAnimalsTraditional { "鼠", "牛", "虎", "兔", "龍", "蛇", "馬", "羊", "猴",
    "雞", "狗", "豬" };

} // namespace

std::string_view animal(int branch, AlmanacScript script)
{
    const auto& animals = script == AlmanacScript::Traditional ? kAnimalsTraditional : kAnimals;
    return animals[floorMod(branch, 12)];
}

} // namespace Sexagenary
