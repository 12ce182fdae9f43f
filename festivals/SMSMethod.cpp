#include "festivals/SMSMethod.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/SQLiteDatabase.h"

#include <cstdint>

namespace SMSMethod {

std::string resourcePath(const std::string& name, const std::string& type)
{
    return qk::Sandbox::pathForResource(name, type);
}

std::string docomentPath(const std::string& name)
{
    return qk::files::join(qk::Sandbox::documents(), name);
}

bool insertDesignData(const std::string& path, const std::string& text)
{
    auto database = SQLiteDatabase::open(path);
    if (!database)
        return false;
    auto outcome
        = database->execute("insert into SMSBlessing (SMScategory, selfWrite) values(?,?)", { std::int64_t(3), text });
    if (!outcome.ok())
        qk::logError("insertDesignData: " + outcome.error().message);
    return outcome.ok();
}

} // namespace SMSMethod
