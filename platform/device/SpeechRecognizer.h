#pragma once

#include "platform/foundation/Timer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// One thing the dictation stand-in reports, `after` seconds of the clock after the step before
// (or after listening started).
struct RecognitionStep {
    enum class Kind { Result, Error };
    double after { 0 };
    Kind kind { Kind::Result };
    std::string text; // a result's text, an error's message
    bool isLast { false };
    int code { 0 };
};

// Dictation that hears what it is told to: a test's script, else the file
// Device/Dictation/script.txt, one step a line ("#" starts a comment):
//   0.5 result 今天
//   0.8 last 今天天气怎么样
//   1.0 error 20001 网络不通
// "last" is the final result. Without any script it hears nothing: after a second it reports the
// error noSpeechCode.
class SpeechRecognizer : public std::enable_shared_from_this<SpeechRecognizer> {
public:
    struct Callbacks {
        std::function<void()> beganSpeech;
        std::function<void()> endedSpeech;
        std::function<void(const std::string& text, bool isLast)> result;
        // The session ended: an error's code and message, or code 0 after the final result.
        std::function<void(int code, const std::string& message)> error;
    };
    static constexpr int noSpeechCode = 1;

    static std::shared_ptr<SpeechRecognizer> create();

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Settings a page passes to the engine (language, time-outs…); kept and logged.
    void setParameter(const std::string& key, const std::string& value);
    std::string parameter(const std::string& key) const;

    // Starts listening; false while already listening.
    bool startListening();
    // The user is done speaking; what was heard is still reported.
    void stopListening();
    // Drops everything not yet reported.
    void cancel();
    bool isListening() const { return m_listening; }

    // The script for every recognizer from now on; none: the device folder's again.
    static void setScript(std::optional<std::vector<RecognitionStep>> steps);
    static std::vector<RecognitionStep> parseScript(std::string_view text);

private:
    SpeechRecognizer() = default;
    void scheduleNext();
    void deliver(const RecognitionStep& step);

    Callbacks m_callbacks;
    std::map<std::string, std::string> m_parameters;
    std::vector<RecognitionStep> m_steps;
    std::size_t m_next { 0 };
    bool m_listening { false };
    bool m_running { false };
    std::shared_ptr<Timer> m_timer;
};

} // namespace qk
