#pragma once

#include "engine/core/RuntimeModule.h"

namespace Quorvane {

// Hands the input layer's mouse and navigation keys to the UI's event system each frame, so every
// menu works with a pointer, a keyboard or a gamepad.
class UiInputFeed final : public Engine::RuntimeModule {
public:
    void PollInput() override;

private:
    bool wasDown = false;
};

}  // namespace Quorvane
