#pragma once

namespace Engine {

// An engine subsystem (input, physics, navigation, animation, rendering, audio, preferences)
// plugged into the frame at its fixed places. Every hook is optional.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    virtual void PollInput() {}                ///< Step 2.
    virtual void FixedStep(float /*dt*/) {}    ///< Step 3, after every FixedUpdate.
    virtual void DispatchContacts() {}         ///< Step 3, after the physics step.
    virtual void AfterUpdate(float /*dt*/) {}  ///< Step 6: agents, tweens, animation (scaled dt).
    virtual void Render() {}                   ///< Step 8, before OnGUI.
    virtual void EndOfFrame() {}               ///< Step 9, after destructions and scene loads.
    virtual void OnSceneUnloading() {}         ///< Before a scene's objects are destroyed.
};

}  // namespace Engine
