#include "weather/WeatherLooks.h"

#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace WeatherLooks {

std::optional<std::string> dressingAdvice(long sum)
{
    struct Band {
        long from;
        long to;
        const char* text;
    };
    static constexpr std::array<Band, 8> kBands { {
        { -201, 1, "今天是冰天雪地了。建议穿厚棉衣，厚羽绒服，厚棉靴，注意防寒保暖。" },
        { 2, 11, "天气非常冷，建议穿厚棉衣，厚羽绒服，厚棉靴，注意防寒保暖。" },
        { 12, 21, "天气寒冷，建议穿棉衣，棉裤，棉靴，羽绒服。注意防寒保暖。" },
        { 22, 31, "天气清冷，建议穿保暖内衣，秋裤，毛衣，外加厚外套。注意保暖。" },
        { 32, 41, "天气偏冷，建议穿长袖，单裤，外加夹克，风衣等外套。" },
        { 42, 51, "天气凉爽，建议穿长袖衬衣，单裤，温度变化较大，早晚注意添加外套。" },
        { 52, 61, "天气较热，建议穿短袖，短裤，短裙等。中午注意避暑。" },
        { 62, 199, "天气极度炎热，建议穿短袖，短裤，短裙等，注意避暑。" },
    } };
    for (const auto& band : kBands) {
        if (sum >= band.from && sum <= band.to)
            return band.text;
    }
    return std::nullopt;
}

namespace {

bool isRain(std::string_view condition)
{
    return qk::hasPrefix(condition, "雷阵雨") || qk::hasSuffix(condition, "雨");
}

} // namespace

std::string backgroundFlag(Background background)
{
    return std::to_string(static_cast<int>(background));
}

std::optional<Background> backgroundOfFlag(std::string_view flag)
{
    if (flag.size() != 1 || flag[0] < '0' || flag[0] > '3')
        return std::nullopt;
    return static_cast<Background>(flag[0] - '0');
}

namespace {

// A bit for each Background whose first picture is decoded, and one for each whose second is.
std::atomic<unsigned> s_decodedFirst { 0 };
std::atomic<unsigned> s_decodedSecond { 0 };
// The page may ask for a background the launch is still decoding ahead: one decode, the other
// caller then finds its pictures in the named-picture cache.
std::array<std::mutex, 4> s_decoding;

unsigned bitOf(Background background)
{
    return 1u << static_cast<unsigned>(background);
}

} // namespace

std::optional<BackgroundPictures> decodedBackground(Background background)
{
    unsigned bit = bitOf(background);
    if (!(s_decodedFirst.load() & bit))
        return std::nullopt;
    auto [first, second] = backgroundPictures(background);
    return BackgroundPictures { qk::Image::named(first),
        (s_decodedSecond.load() & bit) ? qk::Image::named(second) : qk::Image {} };
}

qk::Image decodeFirstBackground(Background background)
{
    std::lock_guard guard(s_decoding[static_cast<std::size_t>(background)]);
    qk::Image first = qk::Image::named(backgroundPictures(background).first);
    s_decodedFirst.fetch_or(bitOf(background));
    return first;
}

BackgroundPictures decodeBackground(Background background)
{
    std::lock_guard guard(s_decoding[static_cast<std::size_t>(background)]);
    auto [first, second] = backgroundPictures(background);
    BackgroundPictures pictures { qk::Image::named(first), qk::Image::named(second) };
    s_decodedFirst.fetch_or(bitOf(background));
    s_decodedSecond.fetch_or(bitOf(background));
    return pictures;
}

std::pair<std::string, std::string> backgroundPictures(Background background)
{
    switch (background) {
    case Background::Sunny:
        return { "天气背景.jpg", "天气背景11.jpg" };
    case Background::Rain:
        return { "雨.jpg", "雨1.jpg" };
    case Background::Snow:
        return { "雪.jpg", "雪1.jpg" };
    case Background::Other:
        break;
    }
    return { "阴.jpg", "阴1.jpg" };
}

Background backgroundAfterAnswer(std::string_view condition)
{
    if (qk::hasPrefix(condition, "晴"))
        return Background::Sunny;
    if (qk::hasPrefix(condition, "多云"))
        return Background::Other;
    if (isRain(condition))
        return Background::Rain;
    if (qk::hasSuffix(condition, "雪"))
        return Background::Snow;
    return Background::Other;
}

Background backgroundOnAppearing(std::string_view condition)
{
    if (isRain(condition))
        return Background::Rain;
    if (qk::hasSuffix(condition, "雪"))
        return Background::Snow;
    if (qk::hasSuffix(condition, "晴"))
        return Background::Sunny;
    return Background::Other;
}

std::optional<Background> backgroundOfCachedPage(std::string_view condition)
{
    if (qk::hasPrefix(condition, "晴") || qk::hasPrefix(condition, "多云"))
        return std::nullopt;
    if (isRain(condition))
        return Background::Rain;
    if (qk::hasSuffix(condition, "雪"))
        return Background::Snow;
    return std::nullopt;
}

std::pair<double, double> fadeAlphas(double offsetY)
{
    double y = std::max(offsetY, 0.0);
    return { 1 - y / 320, y / 320 };
}

AirQualityBand airQualityBand(std::string_view aqi)
{
    long long value = qk::intValue(aqi);
    if (value <= 50)
        return { "优", "优小.png" };
    if (value <= 100)
        return { "良", "良小.png" };
    if (value <= 150)
        return { "微污染", "不健康.png" };
    if (value <= 200)
        return { "轻污染", "轻污染2.png" };
    if (value <= 300)
        return { "中污染", "危险.png" };
    return { "重污染", "有毒.png" };
}

qk::Image chosenBackground()
{
    auto background = backgroundOfFlag(qk::UserDefaults::standard().stringForKey("beijingFlag"));
    if (!background)
        return {};
    return qk::Image::named(backgroundPictures(*background).first);
}

} // namespace WeatherLooks
