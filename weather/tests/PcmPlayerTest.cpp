// The spoken forecast's player: the WAV image it makes of raw samples, and its two states.
#include "weather/PcmPlayer.h"
#include "platform/device/AudioOutput.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t at(const std::string& bytes, std::size_t offset, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

class PcmPlayerTest : public ::testing::Test {
protected:
    std::string pcmFile(std::size_t bytes)
    {
        std::string path = qk::files::join(qk::Sandbox::caches(), "synthesizeToUri.pcm");
        qk::files::createDirectories(qk::Sandbox::caches());
        std::string samples(bytes, '\0');
        for (std::size_t i = 0; i + 1 < bytes; i += 2)
            samples[i + 1] = static_cast<char>(i % 64); // a quiet saw, not silence
        qk::files::write(path, samples);
        return path;
    }
    std::vector<std::string> log() const { return sandbox.logLines(); }
    bool logged(const std::string& line) const
    {
        auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    qk::SandboxGuard sandbox;
    qk::testing::VirtualClockGuard clock;
};

TEST_F(PcmPlayerTest, OneSecondOfSamples)
{
    auto player = std::make_shared<PcmPlayer>();
    player->setAudioData(pcmFile(32000));
    const auto& wav = player->pcmData();
    ASSERT_EQ(wav.size(), 32044u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(at(wav, 4, 4), 32036u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    const std::pair<std::size_t, std::uint32_t> fields[] { { 16, 16 }, { 24, 16000 }, { 28, 32000 } };
    for (const auto& [offset, value] : fields)
        EXPECT_EQ(at(wav, offset, 4), value) << offset;
    const std::pair<std::size_t, std::uint32_t> shorts[] { { 20, 1 }, { 22, 1 }, { 32, 2 }, { 34, 16 } };
    for (const auto& [offset, value] : shorts)
        EXPECT_EQ(at(wav, offset, 2), value) << offset;
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(at(wav, 40, 4), 32000u);
    ASSERT_TRUE(player->player());
    EXPECT_DOUBLE_EQ(player->player()->duration(), 1.0);

    player->play();
    EXPECT_TRUE(player->isPlaying());
    clock.advance(1.1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(logged("in pcmPlayer audioPlayerDidFinishPlaying"));
}

TEST_F(PcmPlayerTest, RefusalsWhilePlayingAndWithoutSamples)
{
    auto player = PcmPlayer::initWithPcmFile(pcmFile(32000));
    player->play();
    player->play();
    EXPECT_TRUE(logged("pcmPlayer isPlaying"));
    player->setAudioData(pcmFile(0)); // ignored: the speech goes on
    EXPECT_TRUE(logged("正在播放"));
    EXPECT_EQ(player->pcmData().size(), 32044u);
    clock.advance(0.5);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    player->stop(); // idle: nothing
    // Played again from the start.
    player->play();
    clock.advance(0.9);
    EXPECT_TRUE(player->isPlaying());

    auto empty = std::make_shared<PcmPlayer>();
    empty->setAudioData(pcmFile(0));
    EXPECT_EQ(empty->pcmData().size(), 44u);
    empty->play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_TRUE(logged("音频数据为空"));
    auto missing = std::make_shared<PcmPlayer>();
    missing->setAudioData(qk::files::join(qk::Sandbox::caches(), "none.pcm"));
    missing->play();
    EXPECT_FALSE(missing->isPlaying());
}

} // namespace
