/*
 * Stores each call as a raw target plus a plain function pointer, so lists can be compared, which
 * std::function would not allow.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/object/Object.h"

namespace Gunline {

// A multicast list of calls taking the axis value; compared and combined like ActionHandler.
class AxisHandler {
public:
    using Fn = void (*)(void* target, float value);

    AxisHandler() = default;

    // The method is a template argument, so the lambda captures nothing and converts to Fn.
    template <auto Method, class T>
    static AxisHandler Of(T* target) {
        std::shared_ptr<Engine::RefBlock> alive;
        // dynamic_cast needs a polymorphic source, so other types skip the test at compile time
        // and get no liveness handle.
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto* o = dynamic_cast<Engine::Object*>(target))
                alive = o->RefHandle();
        }
        return AxisHandler(
            static_cast<void*>(target), [](void* t, float v) { (static_cast<T*>(t)->*Method)(v); },
            std::move(alive));
    }

    bool empty() const { return calls.empty(); }
    int count() const { return static_cast<int>(calls.size()); }
    AxisHandler& operator+=(const AxisHandler& other);
    AxisHandler& operator-=(const AxisHandler& other);
    bool operator==(const AxisHandler& other) const { return calls == other.calls; }

    void Invoke(float value) const;
    void operator()(float value) const { Invoke(value); }

private:
    struct Call {
        void* target = nullptr;
        Fn fn = nullptr;
        // When empty, Invoke cannot tell whether the target still exists, so such a target must
        // outlive its binding.
        std::shared_ptr<Engine::RefBlock> alive;
        // Identity is target and function; the liveness handle takes no part.
        bool operator==(const Call& o) const { return target == o.target && fn == o.fn; }
    };

    AxisHandler(void* target, Fn fn, std::shared_ptr<Engine::RefBlock> alive) {
        calls.push_back(Call{target, fn, std::move(alive)});
    }

    std::vector<Call> calls;
};

}  // namespace Gunline
