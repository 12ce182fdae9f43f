// The sentence the play button speaks and the voice it speaks with.
#include "weather/SpokenForecast.h"

#include <gtest/gtest.h>

namespace {

TEST(SpokenForecast, SentenceWithAndWithoutAirQuality)
{
    const std::pair<const char*, const char*> cases[] {
        { "60", "北京今天3℃~8℃，晴，北风3级，空气质量良" },
        { "", "北京今天3℃~8℃，晴，北风3级" },
        { "0", "北京今天3℃~8℃，晴，北风3级" },
        { "-5", "北京今天3℃~8℃，晴，北风3级" },
        { "1", "北京今天3℃~8℃，晴，北风3级，空气质量优" },
    };
    for (const auto& [aqi, sentence] : cases)
        EXPECT_EQ(SpokenForecast::sentence("北京", "3℃~8℃", "晴", "北风", "3级", aqi), sentence) << aqi;
    // Blanks at the ends (padded or empty slots) are not spoken.
    EXPECT_EQ(SpokenForecast::sentence(" 北京", "3℃~8℃", "晴", "北风", "3级 ", ""), "北京今天3℃~8℃，晴，北风3级");
}

TEST(SpokenForecast, AirQualityWords)
{
    const std::pair<const char*, const char*> cases[] { { "50", "优" }, { "51", "良" }, { "100", "良" },
        { "101", "微污染" }, { "150", "微污染" }, { "151", "轻污染" }, { "200", "轻污染" }, { "201", "中污染" },
        { "300", "中污染" }, { "301", "重污染" }, { "abc", "" } };
    for (const auto& [aqi, word] : cases)
        EXPECT_EQ(SpokenForecast::airQualityWord(aqi), word) << aqi;
}

TEST(SpokenForecast, Voices)
{
    const std::pair<qk::Plist, std::optional<std::string>> cases[] { { qk::Plist(0), "vixq" },
        { qk::Plist(1), "xiaoyu" }, { qk::Plist(5), "vinn" }, { qk::Plist(6), std::nullopt },
        { qk::Plist(-1), std::nullopt }, { qk::Plist(), std::nullopt } };
    for (const auto& [setting, voice] : cases)
        EXPECT_EQ(SpokenForecast::voiceName(setting), voice) << setting.string();
    EXPECT_EQ(SpokenForecast::espeakVoice("vinn"), "cmn+f1");
    EXPECT_EQ(SpokenForecast::espeakVoice(std::nullopt), "cmn");
    EXPECT_EQ(SpokenForecast::espeakRate("50"), 175);
    EXPECT_DOUBLE_EQ(SpokenForecast::loudness("50"), 1.0);
}

} // namespace
