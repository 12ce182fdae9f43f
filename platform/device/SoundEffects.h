#pragma once

#include "platform/foundation/Result.h"

#include <string>
#include <vector>

namespace qk {

// Short sounds played once and forgotten (alarm tones): each play keeps its player alive until
// the sound has ended. Every sound started is listed by its path, so a headless run and its
// tests can tell what was heard; the audio sink decides whether it reaches a speaker.
namespace SoundEffects {

// Decodes the file and starts it; fails (and plays nothing) when the file cannot be read.
Status playOnce(const std::string& path);

// The paths started since the last clear, oldest first.
std::vector<std::string> played();
void clearPlayed();

} // namespace SoundEffects

} // namespace qk
