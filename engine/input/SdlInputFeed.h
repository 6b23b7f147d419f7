#pragma once

#include <array>
#include <cstdint>

#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"

namespace Engine {

// Turns SDL events into the input system's feeds: keyboard, mouse (touch-synthesised mouse events
// are skipped: fingers arrive as fingers), game controllers with hot-plug, fingers and focus loss.
// It also applies Cursor::lockState and Cursor::visible to the window once per frame.
class SdlInputFeed {
public:
    explicit SdlInputFeed(InputSystem& system);
    ~SdlInputFeed();
    SdlInputFeed(const SdlInputFeed&) = delete;
    SdlInputFeed& operator=(const SdlInputFeed&) = delete;

    void Feed(const void* sdlEvent);  ///< An SDL_Event*.
    void BeforeFrame();

private:
    struct Pad {
        void* controller = nullptr;  ///< SDL_GameController*, null for a pad only seen through events.
        int32_t instance = -1;       ///< SDL joystick instance id; -1 for a free slot.
    };
    int PadSlot(int32_t instance, bool allocate);
    void OpenController(int deviceIndex);
    void CloseController(int32_t instance);

    InputSystem& input;
    std::array<Pad, InputSystem::kMaxGamepads> pads{};
    bool ownsControllerSubsystem = false;
    bool cursorApplied = false;
    CursorLockMode appliedLock = CursorLockMode::None;
    bool appliedVisible = true;
};

}  // namespace Engine
