#include "memo/MemoCategories.h"

#include "engine/QKGlobalDatabase.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace MemoCategories {

void ensureCategoryFile()
{
    std::string path = QKGlobal::filePath("classification.plist");
    // A file that cannot be read is kept aside and replaced, like the other state files.
    if (qk::Plist::readStateFile(path, qk::Plist::Type::Dictionary))
        return;
    auto categories = qk::Plist::dictionary();
    for (const char* name : { "随记", "重要", "购物", "学习", "灵感", "全部" })
        categories.set(name, qk::Plist::array());
    categories.writeFile(path, qk::Plist::Atomically::Yes);
}

std::optional<std::string> firstCategory()
{
    auto rows = QKGlobal::SelectVireCalendarBySql("select filename from file", 2);
    if (rows.empty() || rows.front().front().empty())
        return std::nullopt;
    return rows.front().front();
}

} // namespace MemoCategories
