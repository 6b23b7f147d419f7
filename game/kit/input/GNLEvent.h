#pragma once

#include <functional>

#include "engine/core/CallList.h"

namespace Gunline {

// The kit's argument-free event: listeners wired on the object in the scene file
// ("OnDead": [{"target": "Door", "method": "Open"}]) plus any added in code; raising it calls them in order.
class GNLEvent {
public:
    void AddListener(std::function<void()> listener) { calls.AddListener(std::move(listener)); }
    void RemoveAllListeners() { calls.RemoveAllListeners(); }
    void Invoke() const { calls.Invoke(); }

    Engine::CallList calls;
};

}  // namespace Gunline

namespace Engine {

template <>
struct FieldCodec<Gunline::GNLEvent> {
    static bool Load(Gunline::GNLEvent& out, const Json& j, LoadContext& ctx) {
        return FieldCodec<CallList>::Load(out.calls, j, ctx);
    }
    static void Copy(const Gunline::GNLEvent& src, Gunline::GNLEvent& dst, CloneContext& ctx) {
        FieldCodec<CallList>::Copy(src.calls, dst.calls, ctx);
    }
};

}  // namespace Engine
