#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace Engine {

class Collider;
struct Collision;
struct ControllerColliderHit;

// A component the frame calls. Awake runs once when its object is first active, Start once before
// its first Update and only while enabled; sequences end with the object's activity, not `enabled`.
class Behaviour : public Component {
public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return activeAndEnabled; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Runs `sequence` at once up to its first wait; several sequences may share a name.
    void StartSequence(std::string name, Sequence sequence);
    // Stops every running sequence of this behaviour with that name.
    void StopSequence(std::string_view name);
    void StopAllSequences();
    bool IsSequenceRunning(std::string_view name) const;

    // Calls the registered message `method` after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    friend class GameObject;
    void RefreshActiveAndEnabled();

    bool isEnabled = true;
    bool activeAndEnabled = false;
    bool awoken = false;
    bool started = false;
    bool registered = false;
};

}  // namespace Engine
