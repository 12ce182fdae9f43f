#include "platform/graphics/ShownText.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace qk {

namespace {

ShownTextFilter& filter()
{
    static ShownTextFilter installed;
    return installed;
}

std::atomic<std::uint64_t> generation = 0;
// Pictures may be drawn off the main thread (shares, the widget's snapshots): the users' texts are
// guarded.
std::mutex usersTextsLock;
std::unordered_set<std::string> usersTexts;
// Users write a few hundred texts; the bound keeps a long session from growing without end.
constexpr std::size_t kUsersTexts = 50000;
thread_local int asWrittenDepth = 0; // per thread, as a scope is

} // namespace

void setShownTextFilter(ShownTextFilter installed)
{
    filter() = std::move(installed);
    ++generation;
}

std::string shownText(std::string_view text)
{
    if (asWrittenDepth > 0 || !filter() || text.empty())
        return std::string(text);
    {
        std::lock_guard guard(usersTextsLock);
        if (usersTexts.contains(std::string(text)))
            return std::string(text);
    }
    return filter()(text);
}

std::uint64_t shownTextGeneration()
{
    return generation;
}

void showAsWritten(std::string_view text)
{
    if (text.empty())
        return;
    std::lock_guard guard(usersTextsLock);
    if (usersTexts.size() >= kUsersTexts)
        usersTexts.clear();
    usersTexts.emplace(text);
}

void shownTextChanged()
{
    ++generation;
}

ShownTextAsWritten::ShownTextAsWritten()
{
    ++asWrittenDepth;
}

ShownTextAsWritten::~ShownTextAsWritten()
{
    --asWrittenDepth;
}

} // namespace qk
