#include "almanac/AlmanacActivities.h"

#include "engine/QKGlobalDatabase.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace {
constexpr std::string_view kYardstick
    = "纳采 订盟 嫁娶 祭祀 祈福 求嗣 开光 出行 进人口 开市 立券 入宅 移徙 安门 动土 求医 "
      "治病 会亲友 起基 修造 ";
} // namespace

std::optional<AlmanacActivities> AlmanacActivities::select(int officerIndex, int dayIndex, AlmanacScript script)
{
    std::string table = script == AlmanacScript::Traditional ? "TGDZYJT" : "TGDZYJ";
    auto rows = QKGlobal::SelectDataBySql("select  * from " + table + " Where diyi=?1 and dier=?2;", 5,
        { std::int64_t { officerIndex }, std::int64_t { dayIndex } });
    if (rows.empty()) {
        qk::NSLog(
            table + " has no row for officer " + std::to_string(officerIndex) + " and day " + std::to_string(dayIndex));
        return std::nullopt;
    }
    return AlmanacActivities { rows.front()[3], rows.front()[4] };
}

bool AlmanacActivities::isLongerThanYardstick(const std::string& text)
{
    return qk::utf8::length(text) > qk::utf8::length(kYardstick);
}
