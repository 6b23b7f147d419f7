#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// The ears of the scene, on the active camera; the most recently enabled listener is the one heard.
class AudioListener final : public Behaviour {
public:
    static inline float volume = 1.f;  ///< Global volume, over every mixer group. [Limit: 0..1]

    // The listener in use, or null.
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<AudioListener>&) {}

private:
    static std::vector<AudioListener*>& Enabled();
};

}  // namespace Engine
