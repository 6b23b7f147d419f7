#pragma once

#include <string>

namespace Engine {

// A bus sources are routed to; its volume multiplies every group above it up to Master.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string groupName, AudioMixerGroup* parentGroup)
        : groupName(std::move(groupName)), up(parentGroup) {}

    const std::string& name() const { return groupName; }
    AudioMixerGroup* parent() const { return up; }
    float volumeDb = 0.f;  ///< [Limit: -80..20; -80 is silent]

    // This group's gain times its parents'.
    float EffectiveGain() const;

private:
    std::string groupName;
    AudioMixerGroup* up;
};

}  // namespace Engine
