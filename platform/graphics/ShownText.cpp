/*
 * Keeps the installed conversions in function-local statics and sends each non-empty program text
 * through one of them, while a counter raised by every installation or change notice tells views
 * that what they drew may be out of date.
 */
#include "platform/graphics/ShownText.h"

#include "platform/foundation/NotificationCenter.h"

#include <atomic>

namespace qk {

namespace {

ShownTextFilter& filter()
{
    static ShownTextFilter installed;
    return installed;
}

WordedTextFilter& wordedFilter()
{
    static WordedTextFilter installed;
    return installed;
}

std::function<std::string()>& pictureSuffix()
{
    static std::function<std::string()> installed;
    return installed;
}

std::atomic<std::uint64_t> generation = 0;

} // namespace

void setShownTextFilter(ShownTextFilter installed, WordedTextFilter worded)
{
    filter() = std::move(installed);
    wordedFilter() = std::move(worded);
    ++generation;
}

std::string shownText(std::string_view text, std::string_view words)
{
    if (text.empty())
        return std::string(text);
    if (!words.empty() && wordedFilter())
        return wordedFilter()(text, words);
    if (!filter())
        return std::string(text);
    return filter()(text);
}

void setShownPictureSuffix(std::function<std::string()> suffix)
{
    pictureSuffix() = std::move(suffix);
    ++generation;
}

std::string shownPictureSuffix()
{
    return pictureSuffix() ? pictureSuffix()() : std::string();
}

std::uint64_t shownTextGeneration()
{
    return generation;
}

void shownTextChanged()
{
    // Raised before the post, so an observer that reads shownTextGeneration() while handling the
    // notification already sees the new value.
    ++generation;
    NotificationCenter::defaultCenter().post(shownTextDidChangeNotification);
}

} // namespace qk
