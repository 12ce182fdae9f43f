#include "platform/device/AudioSession.h"

#include "platform/device/Microphone.h"

namespace qk {

AudioSession& AudioSession::shared()
{
    static AudioSession session;
    return session;
}

Status AudioSession::setCategory(Category category)
{
    m_category = category;
    return Done {};
}

Status AudioSession::setActive(bool active)
{
    m_active = active;
    return Done {};
}

bool AudioSession::isInputAvailable() const
{
    return Microphone::isInputAvailable();
}

void AudioSession::reset()
{
    m_category = Category::SoloAmbient;
    m_active = false;
}

} // namespace qk
