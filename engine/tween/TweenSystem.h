#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Object;

// Advances every tween in frame step 6 on scaled time (at time scale 0 nothing moves). One exists per
// runtime, added by the application: `TweenSystem tweens; runtime.AddModule(&tweens, 10);`.
class TweenSystem final : public RuntimeModule {
public:
    /// Tweens held without growing; more are fine but grow the list once.
    static constexpr size_t kInitialCapacity = 512;

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    static TweenSystem* Current();

    void AfterUpdate(float dt) override;

    void Add(std::shared_ptr<Tween> tween);
    enum class Action { Pause, Play, Kill };
    // Applies `action` to every live tween whose target, or the target's object, is `target`; returns how
    // many.
    int Apply(const Object* target, Action action);
    int Count(const Object* target) const;
    int activeCount() const;
    void KillAll();

private:
    std::vector<std::shared_ptr<Tween>> tweens;
    bool advancing = false;
};

}  // namespace Engine
