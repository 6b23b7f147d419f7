/*
 * Runs delayed and repeated actions as sequences on host objects created for them under the level
 * cache. RunActionOn pairs a RunTimer sequence with a timed destruction of its host.
 * RunActionAsLoopOn records the loop in the shared corLoopList and starts RunLoopTimer, which goes
 * on until its count is reached or StopLoopedAction destroys the host and drops the record.
 */
#include "game/kit/utils/ComponentExtensions.h"

#include <charconv>

#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "game/kit/utils/LevelCache.h"

namespace Gunline {

std::string ComponentExtensions::DelayText(float delay) {
    char buffer[32];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // float, regardless of locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, delay);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

EmptyHost* ComponentExtensions::SpawnEmptyHostObject(std::string name) {
    Engine::GameObject* go = Engine::GameObject::Create(std::move(name));
    auto* host = go->AddComponent<EmptyHost>();
    LevelCache::MoveToCache(go);
    return host;
}

Engine::GameObject* ComponentExtensions::SpawnCopy(Engine::GameObject* original, Engine::Vector3 position,
                                                   Engine::Quaternion rotation) {
    return original ? Engine::Instantiate(original, position, rotation) : nullptr;
}

void ComponentExtensions::RunActionOn(const std::string& name, Action action, float delay) {
    if (!action)
        return;
    EmptyHost* host = SpawnEmptyHostObject("actionTimerOf_" + name + "-td" + DelayText(delay));
    // The host outlives the wait by 0.1 s so that the timer can fire before its host goes: a delay
    // of 2 destroys it after 2.1 s.
    Engine::Destroy(host->gameObject(), delay + 0.1f);
    host->StartSequence("RunTimer", RunTimer(std::move(action), delay));
}

// The action is taken by value so that the coroutine holds its own copy across the wait.
Engine::Sequence ComponentExtensions::RunTimer(Action action, float delay) {
    co_await Engine::WaitForSeconds(delay);
    action();
}

void ComponentExtensions::RunActionAsLoopOn(const std::string& name, const ActionHandler& call,
                                            float interval, int loops) {
    EmptyHost* host =
        SpawnEmptyHostObject("loopTimerOf_" + name + "-td" + std::to_string(corLoopList.size()));
    // The record goes in before the sequence starts: its first call runs at once and a single
    // loop stops itself right there.
    corLoopList.push_back(SequenceLoopData{call, "RunLoopTimer", host});
    host->StartSequence("RunLoopTimer", RunLoopTimer(call, interval, loops));
}

Engine::Sequence ComponentExtensions::RunLoopTimer(ActionHandler action, float interval, int loops) {
    int count = 0;
    // A negative interval is treated as 0.
    interval = Engine::Mathf::Max(0.f, interval);
    while (true) {
        ++count;
        action();
        // The count is tested after the call and before the wait, so three loops at 2 s call at
        // about 0, 2 and 4 s and end without a last wait.
        if (loops > 0 && count >= loops) {
            StopLoopedAction(action);
            co_return;
        }
        co_await Engine::WaitForSeconds(interval);
    }
}

void ComponentExtensions::StopLoopedAction(const ActionHandler& call) {
    for (auto it = corLoopList.begin(); it != corLoopList.end(); ++it) {
        if (!(it->call == call))
            continue;
        if (EmptyHost* host = it->copyObj.Get())
            Engine::Destroy(host->gameObject());
        // Erasing invalidates the iterator, so the search must end here. The record goes even if
        // its host was already gone.
        corLoopList.erase(it);
        return;
    }
}

}  // namespace Gunline
