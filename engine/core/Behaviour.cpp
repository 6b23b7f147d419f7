/*
 * Passes a behaviour's enabling, sequences and delayed calls on to the current Runtime. The
 * `registered` flag guards that path: without it, stops, invokes and cancels do nothing, and the
 * queries answer false.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

void Behaviour::RefreshActiveAndEnabled() {
    // A stored result, so it must be refreshed whenever one of its three inputs changes.
    activeAndEnabled = registered && isEnabled && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (value == isEnabled)
        return;
    // Before registration only the flag is stored, and the Runtime isn't told.
    isEnabled = value;
    if (registered)
        Runtime::Current()->SetBehaviourEnabled(this, value);
}

void Behaviour::StartSequence(std::string name, Sequence sequence) {
    // Tests the object's activity and not `enabled`, so a disabled behaviour on an active object
    // can still start one.
    if (!registered || !gameObject()->activeInHierarchy()) {
        Log::Warning("Sequence \"" + name + "\" couldn't be started because the object " +
                     gameObject()->name + " is inactive");
        return;
    }
    Runtime::Current()->StartSequence(this, std::move(name), std::move(sequence));
}

void Behaviour::StopSequence(std::string_view name) {
    if (registered)
        Runtime::Current()->StopSequences(this, name, false);
}

void Behaviour::StopAllSequences() {
    if (registered)
        Runtime::Current()->StopSequences(this, {}, true);
}

bool Behaviour::IsSequenceRunning(std::string_view name) const {
    return registered && Runtime::Current()->IsSequenceRunning(this, name);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    // Passes -1 as the repeat rate, where InvokeRepeating passes the caller's.
    if (registered)
        Runtime::Current()->ScheduleInvoke(this, method, delay, -1.f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    if (registered)
        Runtime::Current()->ScheduleInvoke(this, method, delay, repeatRate);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (registered)
        Runtime::Current()->CancelInvokes(this, method, false);
}

void Behaviour::CancelInvoke() {
    // The empty name goes with `true`, which selects all calls; CancelInvoke with a name passes
    // false.
    if (registered)
        Runtime::Current()->CancelInvokes(this, {}, true);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return registered && Runtime::Current()->IsInvoking(this, method);
}

}  // namespace Engine
