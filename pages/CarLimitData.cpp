#include "pages/CarLimitData.h"

namespace CarLimitData {

namespace {

Functions& registered()
{
    static Functions functions;
    return functions;
}

} // namespace

void registerFunctions(Functions functions)
{
    registered() = std::move(functions);
}

const Functions& functions()
{
    return registered();
}

} // namespace CarLimitData
