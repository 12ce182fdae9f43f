#include "almanac/AlmanacActivities.h"

#include "engine/AlmanacTables.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace {
constexpr std::string_view kYardstick
    = "纳采 订盟 嫁娶 祭祀 祈福 求嗣 开光 出行 进人口 开市 立券 入宅 移徙 安门 动土 求医 "
      "治病 会亲友 起基 修造 ";
} // namespace

std::optional<AlmanacActivities> AlmanacActivities::select(int officerIndex, int dayIndex, AlmanacScript script)
{
    // The table's rows are read once per bundle and kept (the first row of each pair).
    auto found = AlmanacTables::activities(officerIndex, dayIndex,
        script == AlmanacScript::Traditional ? AlmanacTables::Script::Traditional : AlmanacTables::Script::Simplified);
    if (!found) {
        std::string table = script == AlmanacScript::Traditional ? "TGDZYJT" : "TGDZYJ";
        qk::NSLog(
            table + " has no row for officer " + std::to_string(officerIndex) + " and day " + std::to_string(dayIndex));
        return std::nullopt;
    }
    return AlmanacActivities { found->row[3], found->row[4] };
}

bool AlmanacActivities::isLongerThanYardstick(const std::string& text)
{
    return qk::utf8::length(text) > qk::utf8::length(kYardstick);
}
