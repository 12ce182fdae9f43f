#include "platform/device/SoundEffects.h"

#include "platform/device/SoundPlayer.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace qk::SoundEffects {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> played;
    // Players still sounding; each one removes itself when it reaches its end.
    std::vector<std::shared_ptr<SoundPlayer>> playing;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

Status playOnce(const std::string& path)
{
    auto player = SoundPlayer::openFile(path);
    if (!player)
        return Error { path + ": " + player.error().message };
    std::shared_ptr<SoundPlayer> sound = *player;
    sound->setNumberOfLoops(0);
    sound->setFinished([](SoundPlayer& finished, Successfully) {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        std::erase_if(s.playing, [&](const auto& p) { return p.get() == &finished; });
    });
    if (!sound->play())
        return Error { path + ": nothing to play" };
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.playing.push_back(sound);
    s.played.push_back(path);
    return Done {};
}

std::vector<std::string> played()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.played;
}

void clearPlayed()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.played.clear();
}

} // namespace qk::SoundEffects
