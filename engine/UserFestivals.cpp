#include "engine/UserFestivals.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace QKGlobal {

namespace {

std::mutex s_lock;
std::shared_ptr<UserFestivalSource> s_source;

std::shared_ptr<UserFestivalSource> source()
{
    std::shared_ptr<UserFestivalSource> installed;
    {
        std::lock_guard guard(s_lock);
        installed = s_source;
    }
    // A program that forgot to install the source would quietly lose the user's festivals.
    static std::atomic<bool> told { false };
    if (!installed && !told.exchange(true))
        qk::logWarning("no source of user festivals installed");
    return installed;
}

} // namespace

std::vector<Rows> UserFestivalSource::daysRows(qk::CivilDate first, int count, const std::vector<int>& regionCodes)
{
    std::vector<Rows> days;
    for (int k = 0; k < count; ++k) {
        qk::CivilDate day = qk::addDays(first, k);
        days.push_back(dayRows(day.year, day.month, day.day, regionCodes));
    }
    return days;
}

void SetUserFestivalSource(std::shared_ptr<UserFestivalSource> source)
{
    std::lock_guard guard(s_lock);
    s_source = std::move(source);
}

UserFestivalMonth UserFestivalsOfMonth(
    const std::string& codeList, int year, int month, const std::array<int, 3>& lunarWindow)
{
    auto installed = source();
    return installed ? installed->monthRows(codeList, year, month, lunarWindow) : UserFestivalMonth {};
}

Rows UserFestivalRowsOfDay(int year, int month, int day, const std::vector<int>& regionCodes)
{
    auto installed = source();
    return installed ? installed->dayRows(year, month, day, regionCodes) : Rows {};
}

std::vector<Rows> UserFestivalRowsOfDays(qk::CivilDate first, int count, const std::vector<int>& regionCodes)
{
    auto installed = source();
    return installed ? installed->daysRows(first, count, regionCodes)
                     : std::vector<Rows>(std::size_t(std::max(count, 0)));
}

} // namespace QKGlobal
