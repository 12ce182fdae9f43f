#include "platform/device/SpeechRecognizer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <sstream>

namespace qk {

namespace {

std::optional<std::vector<RecognitionStep>>& testScript()
{
    static std::optional<std::vector<RecognitionStep>> script;
    return script;
}

std::vector<RecognitionStep> currentScript()
{
    if (testScript())
        return *testScript();
    auto text = files::read(files::join(files::join(Sandbox::device(), "Dictation"), "script.txt"));
    if (text)
        return SpeechRecognizer::parseScript(*text);
    return { { 1.0, RecognitionStep::Kind::Error, "no speech heard", false, SpeechRecognizer::noSpeechCode } };
}

} // namespace

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::create()
{
    return std::shared_ptr<SpeechRecognizer>(new SpeechRecognizer());
}

void SpeechRecognizer::setScript(std::optional<std::vector<RecognitionStep>> steps)
{
    testScript() = std::move(steps);
}

std::vector<RecognitionStep> SpeechRecognizer::parseScript(std::string_view text)
{
    std::vector<RecognitionStep> steps;
    std::istringstream lines { std::string(text) };
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        RecognitionStep step;
        std::string kind;
        if (!(words >> step.after >> kind) || step.after < 0) {
            NSLog("dictation: script line " + std::to_string(number) + " is not a step");
            continue;
        }
        if (kind == "error") {
            step.kind = RecognitionStep::Kind::Error;
            if (!(words >> step.code))
                step.code = noSpeechCode;
        } else if (kind == "last") {
            step.isLast = true;
        } else if (kind != "result") {
            NSLog("dictation: script line " + std::to_string(number) + " has no step " + kind);
            continue;
        }
        std::getline(words >> std::ws, step.text);
        steps.push_back(std::move(step));
    }
    return steps;
}

void SpeechRecognizer::setParameter(const std::string& key, const std::string& value)
{
    m_parameters[key] = value;
    NSLog("dictation: " + key + " = " + value);
}

std::string SpeechRecognizer::parameter(const std::string& key) const
{
    auto found = m_parameters.find(key);
    return found == m_parameters.end() ? std::string() : found->second;
}

bool SpeechRecognizer::startListening()
{
    if (m_running)
        return false;
    m_steps = currentScript();
    m_next = 0;
    m_listening = true;
    m_running = true;
    if (m_callbacks.beganSpeech)
        m_callbacks.beganSpeech();
    scheduleNext();
    return true;
}

void SpeechRecognizer::scheduleNext()
{
    if (m_next >= m_steps.size()) {
        m_running = false;
        m_listening = false;
        return;
    }
    std::weak_ptr<SpeechRecognizer> weak = weak_from_this();
    m_timer = performAfterDelay(Owner(weak), Seconds(m_steps[m_next].after), [this] {
        RecognitionStep step = m_steps[m_next++];
        deliver(step);
    });
}

void SpeechRecognizer::deliver(const RecognitionStep& step)
{
    auto self = shared_from_this();
    bool ends = step.kind == RecognitionStep::Kind::Error || step.isLast;
    if (ends) {
        m_next = m_steps.size();
        if (m_listening && m_callbacks.endedSpeech)
            m_callbacks.endedSpeech();
        m_listening = false;
        m_running = false;
    }
    if (step.kind == RecognitionStep::Kind::Error) {
        if (m_callbacks.error)
            m_callbacks.error(step.code, step.text);
    } else {
        if (m_callbacks.result)
            m_callbacks.result(step.text, step.isLast);
        // The session also ends through the error report after its final result, with code 0:
        // pages show their end notice there whatever the outcome.
        if (step.isLast && m_callbacks.error)
            m_callbacks.error(0, "");
    }
    if (!ends && m_running)
        scheduleNext();
}

void SpeechRecognizer::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    if (m_callbacks.endedSpeech)
        m_callbacks.endedSpeech();
}

void SpeechRecognizer::cancel()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_listening = false;
    m_running = false;
    m_next = m_steps.size();
}

} // namespace qk
