#include "engine/CalendarCaptions.h"

#include "engine/QKGlobalCaptions.h"
#include "platform/foundation/Strings.h"

#include <cstdint>
#include <map>

namespace QKGlobal::CalendarCaptions {

namespace {

struct Cache {
    std::uint64_t generation = 0;
    std::map<std::string, std::vector<std::string>> characters;
};

Cache& cache()
{
    static Cache instance;
    if (instance.generation != CaptionGeneration()) {
        instance.characters.clear();
        instance.generation = CaptionGeneration();
    }
    return instance;
}

} // namespace

const std::vector<std::string>& characters(const std::string& key)
{
    auto& entries = cache().characters;
    auto it = entries.find(key);
    if (it == entries.end())
        it = entries.emplace(key, qk::utf8::characters(GetCaptionByKey(key))).first;
    return it->second;
}

std::string slice(const std::string& key, std::size_t index, std::size_t count)
{
    const auto& all = characters(key);
    if (index + count > all.size())
        return "";
    std::string text;
    for (std::size_t i = index; i < index + count; ++i)
        text += all[i];
    return text;
}

void reload(const std::string& key)
{
    cache().characters.erase(key);
}

} // namespace QKGlobal::CalendarCaptions
