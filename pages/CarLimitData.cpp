#include "pages/CarLimitData.h"

namespace CarLimitData {

namespace {

Functions& registered()
{
    static Functions functions;
    return functions;
}

} // namespace

bool hasRules(const qk::Plist& file, const std::string& cityKey)
{
    qk::Plist periods = file.get(cityKey).get("limit");
    return periods.type() == qk::Plist::Type::Array && periods.size() > 0;
}

void registerFunctions(Functions functions)
{
    registered() = std::move(functions);
}

const Functions& functions()
{
    return registered();
}

} // namespace CarLimitData
