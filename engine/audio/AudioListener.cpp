/*
 * Keeps enabled listeners in order of enabling, each at most once, so disabling the last hands
 * over to the one before.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace Engine {

std::vector<AudioListener*>& AudioListener::Enabled() {
    static std::vector<AudioListener*> list;
    return list;
}

AudioListener* AudioListener::active() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

void AudioListener::OnEnable() {
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace Engine
