#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

// Making tweens and acting on them by target, on the current TweenSystem:
//   auto t = Tweens::Path(transform(), points, 5.f, {.timeBase = TimeBase::Speed, .startPaused = true});
//   t->PlayPart(0, 1);  co_await WaitFor(t->completion());
//   Tweens::Pause(gameObject());   // every tween of this object
// Without a running TweenSystem the tween is still made (and logged), but nothing advances it.
class Tweens {
public:
    static std::shared_ptr<PathTween> Path(Transform* target, std::vector<Vector3> waypoints,
                                           float durationOrSpeed, const PathTweenOptions& options = {});

    template <class T>
    static std::shared_ptr<ValueTween<T>> To(Object* target, std::function<T()> getter,
                                             std::function<void(const T&)> setter, T endValue,
                                             float duration) {
        auto t =
            std::make_shared<ValueTween<T>>(target, std::move(getter), std::move(setter), endValue, duration);
        Register(t);
        return t;
    }
    static std::shared_ptr<ValueTween<Vector3>> LocalMove(Transform* target, Vector3 endValue,
                                                          float duration);
    static std::shared_ptr<ValueTween<Vector3>> Scale(Transform* target, Vector3 endValue, float duration);
    /// Euler degrees, turned component by component (so 0 to 360 is a full turn).
    static std::shared_ptr<ValueTween<Vector3>> LocalRotate(Transform* target, Vector3 endEuler,
                                                            float duration);

    // Each acts on every live tween of `target` (a component or object, or a component of that object)
    // and returns how many there were.
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int Kill(const Object* target);
    static bool IsTweening(const Object* target);

private:
    static void Register(std::shared_ptr<Tween> tween);
};

}  // namespace Engine
