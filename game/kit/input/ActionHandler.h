#pragma once

#include <memory>
#include <vector>

#include "engine/object/Object.h"

namespace Gunline {

// A multicast list of argument-free calls, each a target and a method. Lists compare equal when
// they hold the same calls in the same order, which is what BindAction's "already bound" test needs.
// A call whose target (an engine object) has been destroyed is skipped.
class ActionHandler {
public:
    using Fn = void (*)(void* target);

    ActionHandler() = default;

    // A single call of `Method` on `target`:  ActionHandler::Of<&WeaponsManager::ReloadWeapon>(manager)
    template <auto Method, class T>
    static ActionHandler Of(T* target) {
        return ActionHandler(
            static_cast<void*>(target), [](void* t) { (static_cast<T*>(t)->*Method)(); }, AliveBlock(target));
    }

    bool empty() const { return calls.empty(); }
    int count() const { return static_cast<int>(calls.size()); }

    // Appends the other list's calls.
    ActionHandler& operator+=(const ActionHandler& other);
    // Removes the last run of calls equal to the other list; nothing when it does not occur.
    ActionHandler& operator-=(const ActionHandler& other);
    bool operator==(const ActionHandler& other) const { return calls == other.calls; }

    // Calls every handler in the order they were added.
    void Invoke() const;
    void operator()() const { Invoke(); }

private:
    struct Call {
        void* target = nullptr;
        Fn fn = nullptr;
        std::shared_ptr<Engine::RefBlock> alive;  ///< Empty for targets that are not engine objects.
        bool operator==(const Call& o) const { return target == o.target && fn == o.fn; }
    };

    ActionHandler(void* target, Fn fn, std::shared_ptr<Engine::RefBlock> alive) {
        calls.push_back(Call{target, fn, std::move(alive)});
    }
    template <class T>
    static std::shared_ptr<Engine::RefBlock> AliveBlock(T* target) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto* o = dynamic_cast<Engine::Object*>(target))
                return o->RefHandle();
        }
        return nullptr;
    }

    std::vector<Call> calls;
};

}  // namespace Gunline
