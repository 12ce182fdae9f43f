#include "almanac/GodDirections.h"

#include "almanac/Sexagenary.h"

namespace GodDirections {

namespace {

constexpr std::array<Directions, 10> kDirections { {
    { "东北", "东北", "东南", "西南", "东北" }, // 甲
    { "东北", "西北", "东南", "西南", "正北" }, // 乙
    { "西南", "西南", "正东", "正西", "西北" }, // 丙
    { "西南", "正南", "正东", "西北", "正西" }, // 丁
    { "正北", "东南", "正北", "东北", "西南" }, // 戊
    { "正北", "东北", "正南", "正北", "西南" }, // 己
    { "正东", "西北", "西南", "东北", "西南" }, // 庚
    { "正东", "西南", "西南", "东北", "正南" }, // 辛
    { "正南", "正南", "西北", "正东", "东南" }, // 壬
    { "正南", "东南", "正西", "东南", "正东" }, // 癸
} };

// The traditional script writes 東 for 东; the other five directions are alike in both.
std::string_view traditionalOf(std::string_view direction)
{
    if (direction == "东北")
        return "東北";
    if (direction == "东南")
        return "東南";
    if (direction == "正东")
        return "正東";
    return direction;
}

constexpr Directions kCaptions { "财神", "喜神", "福神", "男贵人 ", "女贵人" };
constexpr Directions kCaptionsTraditional { "財神", "喜神", "福神", "男貴人 ", "女貴人" };

} // namespace

std::optional<Directions> godOrientation(std::string_view stem, AlmanacScript script)
{
    auto i = Sexagenary::stemIndex(stem);
    if (!i)
        return std::nullopt;
    Directions directions = kDirections[*i];
    if (script == AlmanacScript::Traditional) {
        for (auto& direction : directions)
            direction = traditionalOf(direction);
    }
    return directions;
}

const Directions& godCaptions(AlmanacScript script)
{
    return script == AlmanacScript::Traditional ? kCaptionsTraditional : kCaptions;
}

} // namespace GodDirections
