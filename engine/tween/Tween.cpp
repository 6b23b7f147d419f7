/*
 * Runs the clock and life cycle shared by all tweens. Advance adds scaled time, works out the loop
 * and the share within it, and passes the eased value to the subclass's Apply; Finish makes the
 * exact last step and signals the completion. A killed tween ignores Play, Restart, Complete and
 * Advance.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {

void Tween::SetTarget(Object* object) {
    target = Ref<Object>(object);
    targetKey = object ? object->GetInstanceID() : -1;
    // A component's tween also answers to the id of its game object; for other targets both ids
    // are the same.
    ownerKey = targetKey;
    if (auto* c = dynamic_cast<Component*>(object); c && c->gameObject())
        ownerKey = c->gameObject()->GetInstanceID();
}

void Tween::Play() {
    if (!killed && !complete)
        playing = true;
}

void Tween::Pause() {
    playing = false;
}

void Tween::BeginPlay() {
    // Waiters of the old play are released before its completion is replaced, or they would wait
    // on one that is never signalled. `started` stays set, so OnStart does not run again.
    if (!done.IsDone())
        done.Signal();
    done = Completion();
    time = 0.f;
    complete = false;
    playing = true;
}

void Tween::Restart() {
    if (!killed)
        BeginPlay();
}

void Tween::Complete() {
    if (killed || complete)
        return;
    if (!started) {
        started = true;
        OnStart();
    }
    Finish();
}

void Tween::Kill() {
    if (killed)
        return;
    killed = true;
    playing = false;
    done.Signal();
}

void Tween::Advance(float dt) {
    if (killed || !playing || complete)
        return;
    if (!target) {
        Kill();  // Its object is gone.
        return;
    }
    if (!started) {
        started = true;
        OnStart();
    }
    time += dt * timeScale;
    // A zero length finishes here even when looping for ever, which also guards the division
    // below.
    if (length <= 0.f || (loops >= 0 && time >= length * static_cast<float>(loops))) {
        Finish();
        return;
    }
    // With length 2 and time 2.5, loop is 1 and t is 0.25; Yoyo turns that odd loop round to 0.75.
    const float loop = std::floor(time / length);
    float t = (time - loop * length) / length;
    if (loopType == LoopType::Yoyo && std::fmod(loop, 2.f) == 1.f)
        t = 1.f - t;
    Apply(Easing::Evaluate(ease, t), false);
}

void Tween::Finish() {
    const int lastLoop = loops > 0 ? loops - 1 : 0;
    // Two Yoyo loops end back at 0, three end at 1. Endless loops count as one, so Complete takes
    // them to 1.
    const bool endsBackwards = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
    time = length * static_cast<float>(loops > 0 ? loops : 1);
    Apply(endsBackwards ? 0.f : 1.f, true);
    complete = true;
    playing = false;
    done.Signal();
    if (autoKill)
        killed = true;
}

}  // namespace Engine
