#pragma once

#include "platform/foundation/Result.h"

namespace qk {

// How the application means to use sound, and whether its sound is switched on. The stand-in
// only keeps what it was told; recording asks it for the input.
class AudioSession {
public:
    enum class Category { Ambient, SoloAmbient, Playback, Record, PlayAndRecord };

    static AudioSession& shared();

    Category category() const { return m_category; }
    Status setCategory(Category category);
    bool isActive() const { return m_active; }
    Status setActive(bool active);
    // Whether the phone has a microphone (see Microphone).
    bool isInputAvailable() const;
    // Whether the category lets the application record.
    bool allowsRecording() const { return m_category == Category::Record || m_category == Category::PlayAndRecord; }

    // Back to a fresh process: solo ambient, inactive.
    void reset();

private:
    Category m_category { Category::SoloAmbient };
    bool m_active { false };
};

} // namespace qk
