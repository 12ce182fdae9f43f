#include "platform/device/AudioOutput.h"
#include "platform/device/SoundBuffer.h"
#include "platform/device/SpeechSynthesizer.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

using namespace qk;

constexpr const char* kMandarin = "今天是二零二零年五月二十三日，星期六，天气晴。";

class SpeechTest : public SandboxTest {
protected:
    void SetUp() override
    {
        AudioOutput::install(nullptr);
        synthesizer->setCallbacks({
            .began = [this](const SpeechUtterance& u) { events.push_back("began " + u.text); },
            .paused = [this](const SpeechUtterance& u) { events.push_back("paused " + u.text); },
            .resumed = [this](const SpeechUtterance& u) { events.push_back("resumed " + u.text); },
            .finished =
                [this](const SpeechUtterance& u, SpeechSynthesizer::FinishCode code) {
                    events.push_back("finished " + u.text + " " + std::to_string(int(code)));
                },
            .cancelled = [this](const SpeechUtterance& u) { events.push_back("cancelled " + u.text); },
        });
    }

    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<SpeechSynthesizer> synthesizer = SpeechSynthesizer::create();
    std::vector<std::string> events;
};

TEST_F(SpeechTest, AMandarinSentenceSpokenToAFileLastsAsLongAsSpeech)
{
    std::string path = files::join(Sandbox::tmp(), "forecast.wav");
    ASSERT_TRUE(SpeechSynthesizer::speakToFile({ .text = kMandarin, .voice = "cmn" }, path));
    auto sound = SoundBuffer::decodeFile(path);
    ASSERT_TRUE(sound) << sound.error().message;
    // Twenty-odd syllables at a speaking pace: a few seconds, not a blip and not a minute.
    EXPECT_GT(sound->duration(), 2.0);
    EXPECT_LT(sound->duration(), 15.0);
    EXPECT_GT(sound->power(0, sound->frames()).at(0).peak, -20);

    auto slow = SpeechSynthesizer::render({ .text = kMandarin, .voice = "cmn", .rate = 100 });
    ASSERT_TRUE(slow);
    EXPECT_GT(slow->duration(), sound->duration() * 1.3);
}

TEST_F(SpeechTest, BeganThenFinishedOnTheClockThroughTheSoundPath)
{
    auto rendered = SpeechSynthesizer::render({ .text = kMandarin, .voice = "zh" });
    ASSERT_TRUE(rendered);
    synthesizer->speak({ .text = kMandarin, .voice = "zh" });
    synthesizer->speak({ .text = "好", .voice = "zh" });
    EXPECT_EQ(events, std::vector<std::string> { std::string("began ") + kMandarin });
    EXPECT_TRUE(synthesizer->isSpeaking());
    clock.advance(rendered->duration() / 2);
    synthesizer->pause();
    clock.advance(60);
    synthesizer->resume();
    clock.advance(rendered->duration() / 2 + 0.01);
    clock.advance(5);
    EXPECT_EQ(events,
        (std::vector<std::string> { std::string("began ") + kMandarin, std::string("paused ") + kMandarin,
            std::string("resumed ") + kMandarin, std::string("finished ") + kMandarin + " 0", "began 好",
            "finished 好 0" }));
    EXPECT_FALSE(synthesizer->isSpeaking());
    auto played = AudioOutput::nullSink()->played();
    ASSERT_EQ(played.size(), 3u); // the first sentence in two stretches around the pause
    EXPECT_EQ(played[1].sound, played[0].sound);
    EXPECT_EQ(played[0].framesHeard(clock.now()) + played[1].framesHeard(clock.now()), played[0].sound->frames());
}

TEST_F(SpeechTest, StoppingMidwayCancelsInsteadOfFinishing)
{
    synthesizer->speak({ .text = kMandarin, .voice = "cmn" });
    synthesizer->speak({ .text = "不说", .voice = "cmn" });
    clock.advance(0.5);
    synthesizer->stop();
    clock.advance(30);
    EXPECT_EQ(events,
        (std::vector<std::string> { std::string("began ") + kMandarin, std::string("cancelled ") + kMandarin }));
    auto played = AudioOutput::nullSink()->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].stopped);
}

TEST_F(SpeechTest, AnUnknownVoiceFinishesWithACode)
{
    synthesizer->speak({ .text = "hello", .voice = "no-such-voice-xx" });
    EXPECT_EQ(events, std::vector<std::string> { "finished hello 1" });
    EXPECT_FALSE(synthesizer->isSpeaking());
    auto voices = SpeechSynthesizer::voices();
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](const SpeechVoice& v) { return v.language == "cmn"; }));
}

} // namespace
