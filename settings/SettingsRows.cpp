#include "settings/SettingsRows.h"

#include "platform/foundation/Strings.h"

namespace SettingsRows {

namespace {

constexpr std::array<Row, 20> kRows { {
    { kKeys[0], Tap::Backup },
    { kKeys[1], Tap::Detail, 16 },
    { kKeys[2], Tap::Detail, 15 },
    { kKeys[3], Tap::Detail, 9 },
    { kKeys[4], Tap::Detail, 19 },
    { kKeys[5], Tap::Detail, 14 },
    { kKeys[6], Tap::OwnFestival },
    { kKeys[7], Tap::CalendarImport },
    { kKeys[8], Tap::Detail, 17 },
    { kKeys[9], Tap::Detail, 2 },
    { kKeys[10], Tap::Detail, 3 },
    { kKeys[11], Tap::Detail, 4 },
    { kKeys[12], Tap::NoticeTime },
    { kKeys[13], Tap::Detail, 5 },
    { kKeys[14], Tap::Detail, 8 },
    { kKeys[15], Tap::Detail, 0 },
    { kKeys[16], Tap::Detail, 1 },
    { kKeys[17], Tap::Review },
    { kKeys[18], Tap::FeedbackMail },
    { kKeys[19], Tap::About },
} };

constexpr int sumOfSizes()
{
    int sum = 0;
    for (int size : kSectionSizes)
        sum += size;
    return sum;
}
static_assert(sumOfSizes() == int(kKeys.size()));

} // namespace

std::optional<int> rowNumber(int section, int row)
{
    if (section < 0 || section >= int(kSectionSizes.size()) || row < 0 || row >= kSectionSizes[section])
        return std::nullopt;
    int d = row;
    for (int before = 0; before < section; ++before)
        d += kSectionSizes[before];
    return d;
}

Row rowAt(int d)
{
    return kRows.at(std::size_t(d));
}

std::string footerText(const std::string& bundleVersion)
{
    std::string version
        = qk::utf8::length(bundleVersion) == 7 ? qk::utf8::substring(bundleVersion, 0, 5) : bundleVersion;
    return "栎汀工作室 出品\n版本 " + version;
}

} // namespace SettingsRows
