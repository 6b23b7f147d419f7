#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/input/InputFrameState.h"
#include "engine/input/InputMapping.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"

namespace Engine {

class InputRecorder;
class InputReplayer;
class SdlInputFeed;

// The touch-control layer. Feeds (keyboard, mouse, gamepads, touch, a script) report what happens
// between frames; at the frame's input step the layer turns it, through the mapping, into this
// frame's key codes held / went down / went up and its axis values. A press and a release within
// one frame report both edges (and the key reads as held for that frame).
// Headless runs simply have no SDL feed. One input system is current at a time.
class InputSystem final : public RuntimeModule {
public:
    static constexpr int kMaxGamepads = 4;

    explicit InputSystem(InputMapping mapping = InputMapping::Defaults());
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current();

    void PollInput() override;

    // ---- what the game reads (through Input::) ----
    const InputFrameState& frame() const { return state; }
    const InputMapping& mapping() const { return map; }
    int AxisIndex(std::string_view name) const { return map.FindAxis(name); }
    float Axis(int index) const;
    float AxisRaw(int index) const;
    bool Key(KeyCode key) const { return Test(state.held, key); }
    bool KeyDown(KeyCode key) const { return Test(state.down, key); }
    bool KeyUp(KeyCode key) const { return Test(state.up, key); }

    // ---- feeds, between frames ----
    void PressKey(KeyCode key);  ///< A keyboard key or mouse button went down.
    void ReleaseKey(KeyCode key);
    void PressGamepad(int pad, GamepadButton button);  ///< pad 0..kMaxGamepads-1
    void ReleaseGamepad(int pad, GamepadButton button);
    // Raw value: sticks -1..1 (y down), triggers 0..1; dead zones apply at the input step.
    void SetGamepadAxis(int pad, GamepadAxis axis, float value);
    void DisconnectGamepad(int pad);  ///< Releases everything the pad held.
    void AddMouseMotion(float dx, float dy);
    void AddMouseWheel(float steps);
    void SetMousePosition(float x, float y);            ///< Pixels from the top-left, as windows report them.
    void FingerDown(int64_t finger, float x, float y);  ///< Pixels from the top-left.
    void FingerMove(int64_t finger, float x, float y);
    void FingerUp(int64_t finger);
    void ReleaseAll();  ///< Focus lost: every held control lets go.
    // Shows the touch controls and lets them take fingers only while the game is in play.
    void SetTouchInPlay(bool inPlay);

    void SetScreen(int width, int height, float dpi);
    TouchControls& touch() { return touchControls; }
    ScriptedInput& script() { return scripted; }

    // Takes SDL events (an SDL_Event*) from the window; opens game controllers as they are plugged in
    // and applies Cursor::lockState and Cursor::visible each frame. Only windowed runs call it.
    void FeedSdlEvent(const void* sdlEvent);

    // From now on every frame's state is written to `path` (`--record`); false with `error` if it cannot be.
    bool StartRecording(const std::string& path, std::string& error);
    // Frames come from the recording at `path` (`--replay`) instead of the feeds until it runs out.
    bool StartReplay(const std::string& path, std::string& error);
    bool replayFinished() const;
    std::vector<std::string> AxisNames() const;

private:
    static constexpr int kTouchSlots = InputMapping::kMaxTouchButtons;
    static constexpr int kPadSlots = kGamepadButtonCount;
    static constexpr int kFirstPadSlot = kKeyCodeCount;
    static constexpr int kFirstTouchSlot = kFirstPadSlot + kMaxGamepads * kPadSlots;
    static constexpr int kFirstScriptSlot = kFirstTouchSlot + kTouchSlots;
    static constexpr int kSlotCount = kFirstScriptSlot + kKeyCodeCount;

    struct Range {
        uint16_t begin = 0;
        uint16_t count = 0;
    };

    static bool Test(const KeySet& set, KeyCode key) {
        const auto k = static_cast<size_t>(key);
        return k < set.size() && set.test(k);
    }
    void BuildTables();
    void Press(int slot);
    void Release(int slot);
    Range TargetsOf(DigitalSource::Device device, int index) const;
    void ComputeFrame();
    float PadAxes(GamepadAxis x, GamepadAxis y, bool wantY) const;
    float PadTrigger(GamepadAxis axis) const;

    InputMapping map;
    TouchControls touchControls;
    ScriptedInput scripted;
    InputFrameState state;

    // Key codes each source slot presses, and how many held sources press each key code.
    std::vector<KeyCode> targets;
    std::array<Range, kKeyCodeCount> keyTargets{};
    std::array<Range, kPadSlots> padTargets{};
    std::array<Range, kTouchSlots> touchTargets{};
    std::vector<bool> slotHeld;
    std::array<uint8_t, kKeyCodeCount> pressCount{};
    KeySet pendingDown;
    KeySet pendingUp;
    KeySet scriptHeldBefore;

    std::array<std::array<float, kGamepadAxisCount>, kMaxGamepads> padRaw{};
    std::array<float, kAnalogSourceCount> analog{};
    std::vector<float> keyPart;  ///< Smoothed keys' part of each axis.
    Vector2 mouseDelta{0, 0};
    float wheel = 0.f;
    Vector2 mouseTopLeft{0, 0};
    Vector2 screen{0, 0};

    std::unique_ptr<SdlInputFeed> sdl;
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<InputReplayer> replayer;
    std::vector<int> releasedScratch;
};

}  // namespace Engine
