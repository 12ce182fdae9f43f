#include "memo/MemoCategories.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/QKGlobalDatabase.h"

namespace MemoCategories {

std::optional<std::string> firstCategory()
{
    auto rows = QKGlobal::SelectVireCalendarBySql("select filename from file", 2);
    if (rows.empty() || rows.front().front().empty())
        return std::nullopt;
    return rows.front().front();
}

} // namespace MemoCategories
