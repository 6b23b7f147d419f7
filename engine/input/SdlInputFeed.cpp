/*
 * Turns SDL events into InputSystem calls, and the Cursor settings into SDL calls. Feed translates
 * each event with the helpers at the top and passes it on at once, keeping no record of held keys.
 * Controllers do need state: the pads table ties SDL's instance ids to the slot numbers
 * InputSystem works with, and a slot can be claimed by a device being added or by its first button
 * or axis event. BeforeFrame runs the other way, remembering the cursor state it last applied so
 * that unchanged frames cost nothing.
 */
#include "engine/input/SdlInputFeed.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Works from scancodes, which name physical positions, so the user's layout plays no part.
// Letters, 1 to 9 and F1 to F12 are consecutive in both enums and map by offset: SDL_SCANCODE_C is
// 2 past A, which gives KeyCode::C. These runs must stay consecutive in KeyCode.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    }
    // SDL places 0 after 9 while KeyCode places Alpha0 before Alpha1, so 0 can't share this offset
    // and has its own case below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    }
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;  // The Android back key.
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while Mouse1 is the right button, so an
// offset would swap them.
KeyCode FromMouseButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        default:
            return KeyCode::None;
    }
}

// The negative side reaches one step further: -32768 / 32767 is slightly below -1 and is clamped,
// while 32767 gives exactly 1.
float AxisValue(int16_t v) {
    return std::max(static_cast<float>(v) / 32767.f, -1.f);
}

}  // namespace

SdlInputFeed::SdlInputFeed(InputSystem& system) : input(system) {
    // Controllers are only opened for a real window; events built by hand (tests) need no subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            // Remembered so that the destructor shuts down only a subsystem started here, not one
            // that was already running.
            ownsControllerSubsystem = true;
        } else {
            // Not fatal: OpenController checks the subsystem and returns early, and the other
            // devices keep working.
            Log::Warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
        }
    }
}

// Controllers are closed first, while the subsystem they belong to is still running.
SdlInputFeed::~SdlInputFeed() {
    for (Pad& p : pads) {
        if (p.controller)
            SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
        p = Pad{};
    }
    if (ownsControllerSubsystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Finds the slot of an SDL instance id, or with `allocate` claims the first free one; a negative
// instance marks a slot as free. All slots are searched for the id before any is claimed,
// otherwise a pad in slot 2 would get a second slot once slot 0 became free.
int SdlInputFeed::PadSlot(int32_t instance, bool allocate) {
    for (int i = 0; i < static_cast<int>(pads.size()); ++i) {
        if (pads[static_cast<size_t>(i)].instance == instance)
            return i;
    }
    if (!allocate)
        return -1;
    for (int i = 0; i < static_cast<int>(pads.size()); ++i) {
        if (pads[static_cast<size_t>(i)].instance < 0) {
            pads[static_cast<size_t>(i)].instance = instance;
            return i;
        }
    }
    return -1;  // More pads than slots: the extra one is ignored.
}

// Takes a device index, which SDL uses only for the added event. Later events carry the instance
// id, so that is what gets stored.
void SdlInputFeed::OpenController(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    const int slot = PadSlot(instance, true);
    // A slot without a controller may already exist if a button or axis event came first, and is
    // then filled in. If it has one, the device was opened twice; SDL counts opens, so this close
    // gives back only the extra one.
    if (slot < 0 || pads[static_cast<size_t>(slot)].controller) {
        SDL_GameControllerClose(gc);
        return;
    }
    pads[static_cast<size_t>(slot)].controller = gc;
    const char* name = SDL_GameControllerName(gc);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

// Looks up without allocating, so the removal of a pad that never got a slot does nothing.
void SdlInputFeed::CloseController(int32_t instance) {
    const int slot = PadSlot(instance, false);
    if (slot < 0)
        return;
    Pad& p = pads[static_cast<size_t>(slot)];
    if (p.controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
    p = Pad{};
    // InputSystem knows the pad by slot, not by instance id. Without this call, buttons held at
    // unplugging would stay down, as no release events reach it.
    input.DisconnectGamepad(slot);
    Log::Info("Game controller disconnected");
}

void SdlInputFeed::Feed(const void* sdlEvent) {
    if (!sdlEvent)
        return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat sends further key-down events while a key is held; only the first counts
            // as a press.
            if (!e.key.repeat)
                input.PressKey(FromScancode(e.key.keysym.scancode));
            break;
        case SDL_KEYUP:
            input.ReleaseKey(FromScancode(e.key.keysym.scancode));
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. They are dropped here and in
            // the other mouse cases because the finger events below already deliver them.
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            input.AddMouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            input.SetMousePosition(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                input.PressKey(FromMouseButton(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                input.ReleaseKey(FromMouseButton(e.button.button));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // With flipped (natural) scrolling SDL reports the opposite sign, so y = -1 becomes 1
            // and both settings agree.
            input.AddMouseWheel(
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Allocating here lets events work for a pad that was never opened, such as ones built
            // by hand.
            const int slot = PadSlot(e.cbutton.which, true);
            // Buttons from MISC1 upwards are ignored. The rest are cast by number, so
            // GamepadButton must keep SDL's order, as must GamepadAxis below.
            if (slot < 0 || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MISC1)
                break;
            const auto b = static_cast<GamepadButton>(e.cbutton.button);
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                input.PressGamepad(slot, b);
            } else {
                input.ReleaseGamepad(slot, b);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = PadSlot(e.caxis.which, true);
            if (slot >= 0 && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                input.SetGamepadAxis(slot, static_cast<GamepadAxis>(e.caxis.axis), AxisValue(e.caxis.value));
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, while InputSystem expects
            // pixels: 0.5 on a 1920 wide screen becomes 960.
            const Vector2 size = input.touch().screenSize();
            const float x = e.tfinger.x * size.x, y = e.tfinger.y * size.y;
            if (e.type == SDL_FINGERDOWN) {
                input.FingerDown(e.tfinger.fingerId, x, y);
            } else if (e.type == SDL_FINGERMOTION) {
                input.FingerMove(e.tfinger.fingerId, x, y);
            } else {
                input.FingerUp(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Key releases that happen while another window has the focus may never arrive here,
            // so everything held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input.ReleaseAll();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The event carries only the new size. The density is kept by converting it back
                // to dots per inch, with 25.4 mm to the inch: 10 pixels per mm gives 254.
                input.SetScreen(e.window.data1, e.window.data2, input.touch().pixelsPerMm() * 25.4f);
            }
            break;
        default:
            break;
    }
}

// Applies the cursor settings when they differ from the last applied ones; `cursorApplied` makes
// the first call go through whatever the values are. Without a video subsystem there is no cursor
// to change.
void SdlInputFeed::BeforeFrame() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (cursorApplied && appliedLock == Cursor::lockState && appliedVisible == Cursor::visible)
        return;
    cursorApplied = true;
    appliedLock = Cursor::lockState;
    appliedVisible = Cursor::visible;
    SDL_SetRelativeMouseMode(appliedLock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    if (SDL_Window* w = SDL_GetKeyboardFocus()) {
        SDL_SetWindowGrab(w, appliedLock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }
    // A locked cursor stays hidden even when Cursor::visible is true; a confined one follows that
    // setting.
    SDL_ShowCursor(appliedVisible && appliedLock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace Engine
