#include "pages/PageRegistry.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

#include <map>

namespace PageRegistry {

namespace {

struct Entry {
    std::type_index arguments;
    detail::ErasedFactory factory;
};

std::map<std::string, Entry, std::less<>>& entries()
{
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

} // namespace

namespace detail {

void registerErased(std::string className, std::type_index arguments, ErasedFactory factory)
{
    if (!factory) {
        entries().erase(className);
        return;
    }
    entries().insert_or_assign(std::move(className), Entry { arguments, std::move(factory) });
}

std::shared_ptr<qk::ViewController> makeErased(
    std::string_view className, qk::ViewController& opener, std::type_index arguments, const void* values)
{
    auto found = entries().find(className);
    if (found != entries().end() && found->second.arguments != arguments) {
        qk::NSLog(std::string(className) + " was given the arguments of another page");
        return nullptr;
    }
    std::shared_ptr<qk::ViewController> made;
    if (found != entries().end())
        made = found->second.factory(opener, values);
    if (!made)
        qk::NSLog(std::string(className) + " is not built yet");
    return made;
}

} // namespace detail

void forgetAll()
{
    entries().clear();
}

} // namespace PageRegistry
