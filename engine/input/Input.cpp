/*
 * Forwards each query to the current InputSystem and answers with a neutral value when there is
 * none. The system is looked up on every call, so nothing here goes stale when it is replaced.
 * Axis reads by name go through Resolve and then the overload that takes an index.
 */
#include "engine/input/Input.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace Engine {

// Stays silent about an unknown name, unlike Resolve, so callers can use it to test whether an
// axis exists.
int Input::FindAxis(std::string_view name) {
    const InputSystem* s = InputSystem::Current();
    return s ? s->AxisIndex(name) : -1;
}

int Input::Resolve(std::string_view name) {
    const InputSystem* s = InputSystem::Current();
    // Returns before the report, so a name read too early is not logged as unknown.
    if (!s)
        return -1;
    const int axis = s->AxisIndex(name);
    if (axis < 0) {
        // Reported once per name, so a per-frame read of a typo does not flood the log.
        static std::vector<std::string> reported;
        for (const std::string& r : reported) {
            if (r == name)
                return -1;
        }
        reported.emplace_back(name);
        Log::Error("Input axis \"" + std::string(name) + "\" is not set up in TouchControls.json");
    }
    return axis;
}

float Input::GetAxis(int axis) {
    const InputSystem* s = InputSystem::Current();
    return s ? s->Axis(axis) : 0.f;
}

float Input::GetAxisRaw(int axis) {
    const InputSystem* s = InputSystem::Current();
    return s ? s->AxisRaw(axis) : 0.f;
}

// Searches for the name on each call and passes -1 on when it is not found.
float Input::GetAxis(std::string_view name) {
    return GetAxis(Resolve(name));
}
float Input::GetAxisRaw(std::string_view name) {
    return GetAxisRaw(Resolve(name));
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->Key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->KeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->KeyUp(key);
}

// Mouse buttons are key codes too, so a held button counts.
bool Input::anyKey() {
    const InputSystem* s = InputSystem::Current();
    return s && s->frame().held.any();
}

bool Input::anyKeyDown() {
    const InputSystem* s = InputSystem::Current();
    return s && s->frame().down.any();
}

Vector2 Input::mousePosition() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->frame().mousePosition : Vector2(0, 0);
}

}  // namespace Engine
