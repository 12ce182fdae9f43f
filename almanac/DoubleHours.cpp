#include "almanac/DoubleHours.h"

#include "almanac/DayOfficer.h"
#include "almanac/GodDirections.h"
#include "almanac/Sexagenary.h"

#include <map>

namespace DoubleHours {

namespace {

constexpr std::array<std::string_view, kCount> kNames { "子时", "丑时", "寅时", "卯时", "辰时", "巳时", "午时", "未时",
    "申时", "酉时", "戌时", "亥时" };
constexpr std::array<std::string_view, kCount> kNamesTraditional { "子時", "丑時", "寅時", "卯時", "辰時", "巳時",
    "午時", "未時", "申時", "酉時", "戌時", "亥時" };
constexpr std::array<std::string_view, kCount> kRanges { "23:00-00:59", "01:00-02:59", "03:00-04:59", "05:00-06:59",
    "07:00-08:59", "09:00-10:59", "11:00-12:59", "13:00-14:59", "15:00-16:59", "17:00-18:59", "19:00-20:59",
    "21:00-22:59" };
constexpr std::array<std::string_view, 4> kSha { "南", "东", "北", "西" };
constexpr std::array<std::string_view, 4> kShaTraditional { "南", "東", "北", "西" };

struct Base {
    qk::Rect frame;
    // The share of (H − 568) the element moves down by on the wide phones.
    double down = 0;
    bool leftColumn = false;
};

const std::map<int, Base>& baseFrames()
{
    static const std::map<int, Base> frames {
        { 10, { { 16, 0, 285, 382 }, 0, true } },
        { 11, { { 120, 0, 80, 44 }, 1 / 4.0 } },
        { 12, { { 110, 30, 100, 44 }, 1 / 3.0 } },
        { 13, { { 75, 65, 50, 44 }, 1 / 2.5 } },
        { 14, { { 210, 78, 20, 20 }, 1 / 2.5 } },
        { 28, { { 230, 78, 60, 20 }, 1 / 2.5 } },
        { 15, { { 28, 140, 20, 20 }, 1 / 2.0, true } },
        { 16, { { 58, 110, 235, 80 }, 1 / 2.0, true } },
        { 17, { { 28, 195, 20, 20 }, 1 / 1.5, true } },
        { 18, { { 58, 165, 235, 80 }, 1 / 1.5, true } },
        { 19, { { 80, 240, 50, 44 }, 1 / 1.5 } },
        { 20, { { 200, 240, 50, 44 }, 1 / 1.5 } },
        { 27, { { 28, 285, 262, 0.5 }, 1 / 1.5, true } },
        { 21, { { 50, 290, 50, 44 }, 1 / 1.5 } },
        { 22, { { 50, 330, 50, 44 }, 1 / 1.5 } },
        { 23, { { 135, 290, 50, 44 }, 1 / 1.5 } },
        { 24, { { 135, 330, 50, 44 }, 1 / 1.5 } },
        { 25, { { 220, 290, 50, 44 }, 1 / 1.5 } },
        { 26, { { 220, 330, 50, 44 }, 1 / 1.5 } },
    };
    return frames;
}

} // namespace

const std::array<std::string_view, kCount>& names(AlmanacScript script)
{
    return script == AlmanacScript::Traditional ? kNamesTraditional : kNames;
}

const std::array<std::string_view, kCount>& ranges()
{
    return kRanges;
}

int startTag(int clockHour)
{
    return 100 + ((clockHour + 1) / 2) % kCount;
}

std::string pathGod(int dayNumber, int hour, AlmanacScript script)
{
    int dayBranch = Sexagenary::floorMod(dayNumber, 12);
    return std::string(DayOfficer::pathGodName(DayOfficer::pathGodIndex(dayBranch, hour), script));
}

std::string clash(int hour, AlmanacScript script)
{
    bool traditional = script == AlmanacScript::Traditional;
    int a = Sexagenary::floorMod(hour, kCount);
    return std::string(traditional ? "沖" : "冲") + std::string(Sexagenary::animal((a + 6) % kCount, script)) + "煞"
        + std::string((traditional ? kShaTraditional : kSha)[a % 4]);
}

std::string godDirections(std::string_view stem, AlmanacScript script)
{
    auto directions = GodDirections::godOrientation(stem, script);
    if (!directions)
        return {};
    return std::string((*directions)[0]) + std::string((*directions)[1]) + std::string((*directions)[2]);
}

qk::Rect elementFrame(int tag, qk::Size screen)
{
    auto found = baseFrames().find(tag);
    if (found == baseFrames().end())
        return {};
    const Base& base = found->second;
    qk::Rect frame = base.frame;
    if (screen.width <= 320)
        return frame;
    double extraHeight = screen.height - 568;
    if (tag == 10)
        return { 16, 0, screen.width - 35, screen.height - 186 };
    if (!base.leftColumn)
        frame.origin.x += (screen.width - 320) / 2;
    if (tag == 16 || tag == 18)
        frame.size.width = screen.width - 85;
    if (tag == 27)
        frame.size.width = screen.width - 58;
    frame.origin.y += extraHeight * base.down;
    return frame;
}

} // namespace DoubleHours
