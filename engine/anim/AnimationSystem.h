#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/RuntimeModule.h"

namespace Engine {

class Animation;
class Animator;

// Runs the animators and samples every enabled Animation in frame step 6 on scaled time. One exists per
// runtime, added by the application after the tween system: `AnimationSystem anims; runtime.AddModule(&anims,
// 20);`.
class AnimationSystem final : public RuntimeModule {
public:
    /// Players and animators held without growing.
    static constexpr size_t kInitialCapacity = 512;

    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;
    static AnimationSystem* Current();

    void AfterUpdate(float dt) override;

    void Add(Animation* animation);
    void Remove(Animation* animation);
    void Add(Animator* animator);
    void Remove(Animator* animator);
    int animationCount() const { return static_cast<int>(animations.size()); }

private:
    std::vector<Animation*> animations;
    std::vector<Animator*> animators;
};

}  // namespace Engine
