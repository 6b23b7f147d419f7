/*
 * Keeps the lists of registered animators and players and drives both once per frame. Components
 * add and remove themselves through the current system, and the lists hold plain pointers without
 * owning them, so an entry must be removed before its object dies.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
AnimationSystem* g_animations = nullptr;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    // Null and repeated entries are ignored, so adding twice does not advance a component twice a
    // frame.
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}
}  // namespace

AnimationSystem::AnimationSystem() {
    if (g_animations)
        Log::Error("A second animation system was created; the first one stops being current");
    g_animations = this;
    animations.reserve(kInitialCapacity);
    animators.reserve(kInitialCapacity);
}

AnimationSystem::~AnimationSystem() {
    // A newer system may have taken over as the current one; it then stays in place.
    if (g_animations == this)
        g_animations = nullptr;
}

AnimationSystem* AnimationSystem::Current() {
    return g_animations;
}

void AnimationSystem::Add(Animation* animation) {
    AddOnce(animations, animation);
}
void AnimationSystem::Remove(Animation* animation) {
    std::erase(animations, animation);
}
void AnimationSystem::Add(Animator* animator) {
    AddOnce(animators, animator);
}
void AnimationSystem::Remove(Animator* animator) {
    std::erase(animators, animator);
}

// The loops use an index and read the size again each turn, so a component added during a step may
// grow a list without invalidating the loop.
void AnimationSystem::AfterUpdate(float dt) {
    // Animators first: the clips they cross-fade to are sampled in the same frame.
    for (size_t i = 0; i < animators.size(); ++i)
        animators[i]->Step();
    for (size_t i = 0; i < animations.size(); ++i)
        animations[i]->Advance(dt);
}

}  // namespace Engine
