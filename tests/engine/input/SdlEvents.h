/*
 * Builders that return a ready SDL_Event by value, so input tests can run without a window or a
 * device. SDL_Event is a union, so each builder sets the type and then fills just the member that
 * goes with that type.
 */
#pragma once

#include <SDL.h>

// SDL events built by hand, as a window would hand them on.
namespace InputTest {

inline SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the physical scancode is filled in, not the layout-dependent keysym.sym.
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

inline SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// For a removal SDL puts the instance id in which, the same id that button and axis events carry,
// so pad must match the one used earlier.
inline SDL_Event PadRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

// Pass SDL_TOUCH_MOUSEID as which to make the event look like one SDL derived from a finger.
inline SDL_Event MouseMotion(int dx, int dy, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event MouseButton(Uint8 button, bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    return e;
}

// x and y are fractions of the window, as SDL reports fingers.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace InputTest
