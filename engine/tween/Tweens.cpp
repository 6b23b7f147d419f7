/*
 * Builds tweens for common transform changes and hands each one to the current TweenSystem, which
 * shares ownership with the caller. The functions that act by target forward to that system's
 * Apply or Count, and report 0 or false when there is none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"

namespace Engine {

void Tweens::Register(std::shared_ptr<Tween> tween) {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        Log::Error("A tween was made but no tween system runs, so it never moves");
        return;
    }
    system->Add(std::move(tween));
}

std::shared_ptr<PathTween> Tweens::Path(Transform* target, std::vector<Vector3> waypoints,
                                        float durationOrSpeed, const PathTweenOptions& options) {
    // Both checks only log: the tween is still built and registered, so the caller gets a non-null
    // result either way.
    if (!target)
        Log::Error("A path tween needs a transform to move");
    if (waypoints.empty())
        Log::Warning("A path tween was given no waypoints; it stays where it starts");
    auto t = std::make_shared<PathTween>(target, std::move(waypoints), durationOrSpeed, options);
    Register(t);
    return t;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::LocalMove(Transform* target, Vector3 endValue, float duration) {
    // The lambdas hold a Ref and test it on each call, so once it reads null the setter does
    // nothing and the getter falls back to zero.
    Ref<Transform> t(target);
    return To<Vector3>(
        target, [t] { return t ? t->localPosition() : Vector3(0.f); },
        [t](const Vector3& v) {
            if (t)
                t->SetLocalPosition(v);
        },
        endValue, duration);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::Scale(Transform* target, Vector3 endValue, float duration) {
    Ref<Transform> t(target);
    // The fallback is 1, the unscaled size, where moving and rotating fall back to 0.
    return To<Vector3>(
        target, [t] { return t ? t->localScale() : Vector3(1.f); },
        [t](const Vector3& v) {
            if (t)
                t->SetLocalScale(v);
        },
        endValue, duration);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::LocalRotate(Transform* target, Vector3 endEuler,
                                                         float duration) {
    Ref<Transform> t(target);
    // Blends the raw angles without taking the shorter way round: from 350 to 10 the halfway value
    // is 350 + (10 - 350) * 0.5 = 180, not 0.
    return To<Vector3>(
        target, [t] { return t ? t->localEulerAngles() : Vector3(0.f); },
        [t](const Vector3& v) {
            if (t)
                t->SetLocalEulerAngles(v);
        },
        endEuler, duration);
}

int Tweens::Pause(const Object* target) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Apply(target, TweenSystem::Action::Pause) : 0;
}

int Tweens::Play(const Object* target) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Apply(target, TweenSystem::Action::Play) : 0;
}

int Tweens::Kill(const Object* target) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Apply(target, TweenSystem::Action::Kill) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->Count(target) > 0;
}

}  // namespace Engine
