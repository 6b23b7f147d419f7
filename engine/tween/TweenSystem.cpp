/*
 * Owns the running tweens and steps them once per AfterUpdate, then drops those no longer active.
 * Acting on tweens by target leaves the list as it is; it shrinks in the sweep after the step, or
 * in KillAll outside the step. Constructing a system makes it the current one, which is how other
 * code finds it.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/Object.h"

namespace Engine {

namespace {
TweenSystem* g_tweens = nullptr;
}

TweenSystem::TweenSystem() {
    if (g_tweens)
        Log::Error("A second tween system was created; the first one stops being current");
    g_tweens = this;
    tweens.reserve(kInitialCapacity);
}

TweenSystem::~TweenSystem() {
    KillAll();
    if (g_tweens == this)
        g_tweens = nullptr;
}

TweenSystem* TweenSystem::Current() {
    return g_tweens;
}

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (tween)
        tweens.push_back(std::move(tween));
}

void TweenSystem::AfterUpdate(float dt) {
    advancing = true;
    // Tweens made while advancing wait for the next frame; the list may grow meanwhile, so index it.
    for (size_t i = 0, n = tweens.size(); i < n; ++i) {
        // Entries below n keep their index because nothing erases from the list while `advancing`
        // is set.
        Tween* t = tweens[i].get();
        t->Advance(dt);
    }
    advancing = false;
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return !t->isActive(); });
}

int TweenSystem::Apply(const Object* target, Action action) {
    if (!target)
        return 0;
    const int64_t id = target->GetInstanceID();
    int n = 0;
    for (size_t i = 0; i < tweens.size(); ++i) {
        Tween* t = tweens[i].get();
        // Target and owner are tested together, so a tween that matches by both is counted once.
        if (!t->isActive() || (t->targetId() != id && t->ownerId() != id))
            continue;
        ++n;
        switch (action) {
            case Action::Pause:
                t->Pause();
                break;
            case Action::Play:
                t->Play();
                break;
            case Action::Kill:
                // The entry stays listed until the next sweep, so a call from inside Advance
                // cannot shift the indices.
                t->Kill();
                break;
        }
    }
    return n;
}

int TweenSystem::Count(const Object* target) const {
    if (!target)
        return 0;
    const int64_t id = target->GetInstanceID();
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [id](const auto& t) {
        return t->isActive() && (t->targetId() == id || t->ownerId() == id);
    }));
}

int TweenSystem::activeCount() const {
    return static_cast<int>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return t->isActive(); }));
}

void TweenSystem::KillAll() {
    for (const auto& t : tweens)
        t->Kill();
    // AfterUpdate may still be indexing the list; clearing it then would make that loop read past
    // the end.
    if (!advancing)
        tweens.clear();
}

}  // namespace Engine
