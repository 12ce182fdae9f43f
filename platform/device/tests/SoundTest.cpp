#include "platform/device/AudioOutput.h"
#include "platform/device/AudioRecorder.h"
#include "platform/device/AudioSession.h"
#include "platform/device/Microphone.h"
#include "platform/device/SoundEffects.h"
#include "platform/device/SoundPlayer.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"
#include "testing/device/DeviceFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

using namespace qk;

// What a CAF file's own header says, read by hand so the test does not trust the library that
// wrote it.
struct CafHeader {
    double sampleRate = 0;
    std::string formatID;
    std::uint32_t formatFlags = 0;
    std::uint32_t bytesPerPacket = 0;
    std::uint32_t channels = 0;
    std::uint32_t bits = 0;
    std::int64_t frames = -1;
};

std::uint64_t bigEndian(const std::string& bytes, size_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

CafHeader readCaf(const std::string& path)
{
    CafHeader header;
    std::string bytes = files::read(path).value_or("");
    if (bytes.size() < 8 || bytes.substr(0, 4) != "caff")
        return header;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        std::string type = bytes.substr(at, 4);
        auto size = static_cast<std::int64_t>(bigEndian(bytes, at + 4, 8));
        size_t body = at + 12;
        if (type == "desc") {
            std::uint64_t rateBits = bigEndian(bytes, body, 8);
            std::memcpy(&header.sampleRate, &rateBits, 8);
            header.formatID = bytes.substr(body + 8, 4);
            header.formatFlags = std::uint32_t(bigEndian(bytes, body + 12, 4));
            header.bytesPerPacket = std::uint32_t(bigEndian(bytes, body + 16, 4));
            header.channels = std::uint32_t(bigEndian(bytes, body + 24, 4));
            header.bits = std::uint32_t(bigEndian(bytes, body + 28, 4));
        } else if (type == "data") {
            // The data chunk opens with a four-byte edit count.
            std::int64_t payload = size >= 0 ? size - 4 : std::int64_t(bytes.size() - body - 4);
            header.frames = header.bytesPerPacket ? payload / header.bytesPerPacket : -1;
            break;
        }
        if (size < 0)
            break;
        at = body + size_t(size);
    }
    return header;
}

class SoundTest : public SandboxTest {
protected:
    void SetUp() override
    {
        AudioOutput::install(nullptr);
        AudioSession::shared().reset();
    }

    std::string microphone(const fixtures::ToneOptions& tone = {})
    {
        std::string path = fixtures::writeDeviceFile("Microphone/voice.wav", "");
        fixtures::writeTone(path, tone);
        return path;
    }

    qk::testing::VirtualClockGuard clock;
};

TEST_F(SoundTest, ThreeVirtualSecondsMakeThreeSecondsOfLinearPCM)
{
    struct Case {
        const char* name;
        RecordingSettings settings;
        bool withMicrophone;
    };
    const Case cases[] = {
        { "voice memo", { AudioFileType::CAF, 44100, 2, 16, SampleFormat::Integer, ByteOrder::Big }, true },
        { "little-endian mono", { AudioFileType::CAF, 16000, 1, 16, SampleFormat::Integer, ByteOrder::Little }, true },
        { "float", { AudioFileType::CAF, 8000, 1, 32, SampleFormat::Float, ByteOrder::Big }, true },
        { "silent room", { AudioFileType::CAF, 22050, 1, 16, SampleFormat::Integer, ByteOrder::Big }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files::remove(Microphone::folder());
        if (c.withMicrophone)
            microphone({ .sampleRate = 11025, .channels = 1, .seconds = 0.7 }); // shorter than asked: it loops
        std::string path = files::join(Sandbox::tmp(), std::string(c.name) + ".caf");
        auto recorder = AudioRecorder::create(path, c.settings);
        ASSERT_TRUE(recorder) << recorder.error().message;
        int finished = 0;
        (*recorder)->setFinished([&](AudioRecorder&, Successfully s) { finished += s == Successfully::Yes; });
        ASSERT_TRUE((*recorder)->record());
        clock.advance(3.0);
        EXPECT_DOUBLE_EQ((*recorder)->currentTime(), 3.0);
        (*recorder)->stop();
        EXPECT_EQ(finished, 1);

        CafHeader header = readCaf(path);
        EXPECT_EQ(header.formatID, "lpcm");
        EXPECT_EQ(header.sampleRate, c.settings.sampleRate);
        EXPECT_EQ(header.channels, std::uint32_t(c.settings.channels));
        EXPECT_EQ(header.bits, std::uint32_t(c.settings.bitDepth));
        EXPECT_EQ((header.formatFlags & 1) != 0, c.settings.format == SampleFormat::Float);
        EXPECT_EQ((header.formatFlags & 2) != 0, c.settings.byteOrder == ByteOrder::Little);
        EXPECT_EQ(header.frames, 3 * c.settings.sampleRate);

        auto player = SoundPlayer::openFile(path);
        ASSERT_TRUE(player) << player.error().message;
        EXPECT_DOUBLE_EQ((*player)->duration(), 3.0);
        auto peak = (*player)->sound().power(0, (*player)->sound().frames()).at(0).peak;
        if (c.withMicrophone)
            EXPECT_GT(peak, -10);
        else
            EXPECT_EQ(peak, -160);
    }
}

TEST_F(SoundTest, PausedTimeIsNotRecordedAndMetersFollowTheSound)
{
    microphone();
    std::string path = files::join(Sandbox::tmp(), "paused.wav");
    auto recorder = AudioRecorder::create(path, { AudioFileType::WAV, 8000, 1, 16 });
    ASSERT_TRUE(recorder);
    auto& r = **recorder;
    r.setMeteringEnabled(true);
    EXPECT_EQ(r.averagePower(0), -160);
    ASSERT_TRUE(r.record());
    clock.advance(1.0);
    r.updateMeters();
    EXPECT_GT(r.averagePower(0), -12); // a half-scale sine is about -9 dB
    EXPECT_LT(r.averagePower(0), r.peakPower(0));
    r.pause();
    EXPECT_FALSE(r.isRecording());
    clock.advance(5.0);
    ASSERT_TRUE(r.record());
    clock.advance(1.25);
    r.stop();
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_TRUE(file);
    sf_close(file);
    EXPECT_EQ(info.frames, 18000);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    EXPECT_TRUE(r.deleteRecording());
    EXPECT_FALSE(files::exists(path));
}

TEST_F(SoundTest, RecordingNeedsAMicrophoneAndSettingsTheFileCanHold)
{
    fixtures::writeDeviceFile("Microphone/no-input", "");
    EXPECT_FALSE(AudioSession::shared().isInputAvailable());
    auto recorder = AudioRecorder::create(files::join(Sandbox::tmp(), "x.caf"), {});
    ASSERT_TRUE(recorder);
    EXPECT_FALSE((*recorder)->record());

    struct Case {
        const char* name;
        RecordingSettings settings;
    };
    const Case refused[] = {
        { "big-endian WAV", { AudioFileType::WAV, 44100, 1, 16, SampleFormat::Integer, ByteOrder::Big } },
        { "12-bit", { AudioFileType::CAF, 44100, 1, 12 } },
        { "no channels", { AudioFileType::CAF, 44100, 0, 16 } },
        { "no rate", { AudioFileType::CAF, 0, 1, 16 } },
    };
    for (const auto& c : refused)
        EXPECT_FALSE(AudioRecorder::create(files::join(Sandbox::tmp(), "y.caf"), c.settings)) << c.name;
}

TEST_F(SoundTest, SoundFilesPlayToTheirEndOnTheNullSink)
{
    struct Case {
        const char* name;
        int format;
        int channels;
    };
    const Case cases[] = {
        { "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1 },
        { "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2 },
        { "caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioOutput::install(nullptr);
        std::string path = files::join(Sandbox::tmp(), std::string("tone.") + c.name);
        fixtures::writeTone(path, { .format = c.format, .sampleRate = 8000, .channels = c.channels, .seconds = 0.75 });
        auto opened = SoundPlayer::openFile(path);
        ASSERT_TRUE(opened) << opened.error().message;
        auto& player = **opened;
        EXPECT_EQ(player.numberOfChannels(), c.channels);
        int finished = 0;
        player.setFinished([&](SoundPlayer&, Successfully) { ++finished; });
        ASSERT_TRUE(player.play());
        clock.advance(0.5);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_DOUBLE_EQ(player.currentTime(), 0.5);
        clock.advance(0.25);
        EXPECT_FALSE(player.isPlaying());
        clock.advance(2.0);
        EXPECT_EQ(finished, 1);
        EXPECT_DOUBLE_EQ(player.currentTime(), player.duration());
        auto played = AudioOutput::nullSink()->played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].framesHeard(clock.now()), 6000);
        EXPECT_TRUE(played[0].stopped);
    }
}

TEST_F(SoundTest, ASoundPlayedOnceIsHeardToItsEndAndListed)
{
    AudioOutput::install(nullptr);
    SoundEffects::clearPlayed();
    std::string path = files::join(Sandbox::tmp(), "alarm.aiff");
    fixtures::writeTone(path, { .format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .sampleRate = 8000, .seconds = 0.5 });
    ASSERT_TRUE(SoundEffects::playOnce(path));
    // Nobody holds the player: it must live on until the sound has ended.
    clock.advance(1.0);
    auto played = AudioOutput::nullSink()->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].framesHeard(clock.now()), 4000);

    std::string broken = files::join(Sandbox::tmp(), "broken.aiff");
    ASSERT_TRUE(files::write(broken, "not a sound"));
    EXPECT_FALSE(SoundEffects::playOnce(broken));
    EXPECT_FALSE(SoundEffects::playOnce(files::join(Sandbox::tmp(), "missing.aiff")));
    EXPECT_EQ(SoundEffects::played(), std::vector<std::string> { path });
}

TEST_F(SoundTest, LoopsSeeksPausesAndStopsKeepTheClocksTime)
{
    std::string path = files::join(Sandbox::tmp(), "tone.wav");
    fixtures::writeTone(path, { .sampleRate = 8000, .seconds = 1.0 });
    auto bytes = files::read(path);
    auto opened = SoundPlayer::openData(*bytes);
    ASSERT_TRUE(opened) << opened.error().message;
    auto& player = **opened;
    int finished = 0;
    player.setFinished([&](SoundPlayer&, Successfully) { ++finished; });

    player.setNumberOfLoops(2);
    player.play();
    clock.advance(2.5);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTime(), 0.5);
    clock.advance(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AudioOutput::nullSink()->played().size(), 3u);

    AudioOutput::nullSink()->clear();
    player.setNumberOfLoops(0);
    player.play(); // from the top after an end
    clock.advance(0.25);
    player.pause();
    clock.advance(10);
    EXPECT_DOUBLE_EQ(player.currentTime(), 0.25);
    player.setCurrentTime(0.5);
    player.setVolume(0.3);
    player.play();
    clock.advance(0.25);
    player.stop();
    EXPECT_DOUBLE_EQ(player.currentTime(), 0.75);
    clock.advance(10);
    EXPECT_EQ(finished, 1); // stopping is not finishing
    auto played = AudioOutput::nullSink()->played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].from, 4000);
    EXPECT_DOUBLE_EQ(played[1].volume, 0.3);
    EXPECT_EQ(played[1].framesHeard(clock.now()), 2000);
}

TEST_F(SoundTest, WhatIsNotSoundIsAnErrorAndAGonePlayerFallsSilent)
{
    EXPECT_FALSE(SoundPlayer::openFile(files::join(Sandbox::tmp(), "missing.wav")));
    EXPECT_FALSE(SoundPlayer::openData("RIFF\x10\0\0\0WAVEfmt "));
    EXPECT_FALSE(SoundPlayer::openData(""));

    std::string path = files::join(Sandbox::tmp(), "tone.wav");
    fixtures::writeTone(path);
    int finished = 0;
    {
        auto player = *SoundPlayer::openFile(path);
        player->setFinished([&](SoundPlayer&, Successfully) { ++finished; });
        player->play();
        clock.advance(0.1);
    }
    clock.advance(5);
    EXPECT_EQ(finished, 0);
    auto played = AudioOutput::nullSink()->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].framesHeard(clock.now()), 2205);
}

TEST_F(SoundTest, ConversionKeepsTheLengthAcrossRatesAndChannels)
{
    struct Case {
        int fromRate, fromChannels, toRate, toChannels;
    };
    const Case cases[] = { { 48000, 2, 44100, 2 }, { 8000, 1, 44100, 2 }, { 22050, 2, 22050, 1 } };
    for (const auto& c : cases) {
        SoundBuffer sound = SoundBuffer::silence(c.fromRate, c.fromChannels, c.fromRate / 2);
        sound.samples[0] = 0.5f;
        auto converted = sound.converted(c.toRate, c.toChannels);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->channels, c.toChannels);
        EXPECT_NEAR(double(converted->frames()), c.toRate / 2.0, 2) << c.fromRate << "→" << c.toRate;
    }
}

} // namespace
