/*
 * Turns presses, motion and touches from several devices into one input state per frame. Between
 * frames the source methods update held slots, key press counts, pending edges and summed motion.
 * PollInput then either takes a state from the replayer and discards the live input, or calls
 * ComputeFrame to fold in the script's input, publish the key sets and work out the axes; a
 * recorder, if present, gets the result last. Slots stand for single physical controls, while
 * press counts belong to key codes, which several slots can share.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/SdlInputFeed.h"

namespace Engine {

namespace {
// The system constructed last, not owned here; null before the first one is made and after the
// current one is destroyed.
InputSystem* g_current = nullptr;

// Steps toward the target without passing it. With maxStep 0.3 and target 1, 0.2 becomes 0.5,
// while 0.9 becomes exactly 1.
float MoveToward(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep)
        return target;
    return current + (target > current ? maxStep : -maxStep);
}
}  // namespace

InputSystem::InputSystem(InputMapping mapping) : map(std::move(mapping)) {
    if (g_current)
        Log::Warning("A second input system was created; the first one stops being current");
    g_current = this;
    slotHeld.assign(kSlotCount, false);
    releasedScratch.reserve(TouchControls::kMaxFingers);
    BuildTables();
    // The state, key parts and scripted values get one entry per mapped axis, in mapping order.
    // ComputeFrame indexes them all with the same number, so their sizes must stay equal.
    const size_t axes = map.axes.size();
    state.axes.assign(axes, 0.f);
    state.axesRaw.assign(axes, 0.f);
    keyPart.assign(axes, 0.f);
    scripted.system = this;
    scripted.Resize(static_cast<int>(axes));
    touchControls.Configure(map.touch);
}

InputSystem::~InputSystem() {
    // A system that has already been replaced must not clear its successor's pointer. Destroying
    // the current one leaves null even if an earlier system is still alive.
    if (g_current == this)
        g_current = nullptr;
}

InputSystem* InputSystem::Current() {
    return g_current;
}

// Lays the key codes of all sources end to end in targets and gives each source a Range into it,
// so a press needs no search of the bindings. A source with its own code and two bindings naming
// it takes three entries. A code already in the range is skipped; otherwise one press would count
// it twice. The ranges are only valid for the mapping they were built from.
void InputSystem::BuildTables() {
    targets.clear();
    auto add = [&](DigitalSource::Device device, int index, KeyCode implicit) {
        Range r;
        r.begin = static_cast<uint16_t>(targets.size());
        if (implicit != KeyCode::None)
            targets.push_back(implicit);
        const DigitalSource self{device, static_cast<uint8_t>(index)};
        for (const KeyBinding& b : map.keys) {
            const bool produces = std::find(b.from.begin(), b.from.end(), self) != b.from.end();
            if (produces && std::find(targets.begin() + r.begin, targets.end(), b.key) == targets.end()) {
                targets.push_back(b.key);
            }
        }
        r.count = static_cast<uint16_t>(targets.size() - r.begin);
        return r;
    };
    for (int k = 0; k < kKeyCodeCount; ++k) {
        keyTargets[static_cast<size_t>(k)] =
            add(DigitalSource::Device::Key, k, k == 0 ? KeyCode::None : static_cast<KeyCode>(k));
    }
    for (int b = 0; b < kPadSlots; ++b) {
        padTargets[static_cast<size_t>(b)] = add(DigitalSource::Device::Gamepad, b, JoystickButton(b));
    }
    // On-screen buttons have no key code of their own, so one that no binding names gets an empty
    // range and presses nothing.
    for (int t = 0; t < kTouchSlots; ++t) {
        touchTargets[static_cast<size_t>(t)] = add(DigitalSource::Device::Touch, t, KeyCode::None);
    }
}

InputSystem::Range InputSystem::TargetsOf(DigitalSource::Device device, int index) const {
    switch (device) {
        case DigitalSource::Device::Key:
            return keyTargets[static_cast<size_t>(index)];
        case DigitalSource::Device::Gamepad:
            return padTargets[static_cast<size_t>(index)];
        case DigitalSource::Device::Touch:
            return touchTargets[static_cast<size_t>(index)];
    }
    return {};
}

// ---- sources ----------------------------------------------------------------------------------

void InputSystem::Press(int slot) {
    // A slot that is already held is ignored, so repeated press events do not raise the count. The
    // down edge is set only when a key's count leaves 0: if a keyboard key and a pad button share
    // a code, pressing the second while the first is held takes the count from 1 to 2 and gives no
    // new edge.
    if (slot < 0 || slot >= kSlotCount || slotHeld[static_cast<size_t>(slot)])
        return;
    slotHeld[static_cast<size_t>(slot)] = true;
    Range r;
    if (slot < kFirstPadSlot) {
        r = TargetsOf(DigitalSource::Device::Key, slot);
    } else if (slot < kFirstTouchSlot) {
        // The remainder drops the pad number, since pads share one table: button 3 of pad 1 is
        // kPadSlots + 3 past the first pad slot and uses entry 3.
        r = TargetsOf(DigitalSource::Device::Gamepad, (slot - kFirstPadSlot) % kPadSlots);
    } else if (slot < kFirstScriptSlot) {
        r = TargetsOf(DigitalSource::Device::Touch, slot - kFirstTouchSlot);
    } else {
        // A script presses exactly the key code it names.
        const auto k = static_cast<size_t>(slot - kFirstScriptSlot);
        if (pressCount[k]++ == 0)
            pendingDown.set(k);
        return;
    }
    for (uint16_t i = 0; i < r.count; ++i) {
        const auto k = static_cast<size_t>(targets[r.begin + i]);
        if (pressCount[k]++ == 0)
            pendingDown.set(k);
    }
}

void InputSystem::Release(int slot) {
    // Mirrors Press and must walk the same targets, or the counts would drift. A release without a
    // matching press is ignored, and the up edge comes only when the last slot holding the key
    // lets go.
    if (slot < 0 || slot >= kSlotCount || !slotHeld[static_cast<size_t>(slot)])
        return;
    slotHeld[static_cast<size_t>(slot)] = false;
    auto let = [&](size_t k) {
        if (pressCount[k] > 0 && --pressCount[k] == 0)
            pendingUp.set(k);
    };
    if (slot >= kFirstScriptSlot) {
        let(static_cast<size_t>(slot - kFirstScriptSlot));
        return;
    }
    Range r;
    if (slot < kFirstPadSlot) {
        r = TargetsOf(DigitalSource::Device::Key, slot);
    } else if (slot < kFirstTouchSlot) {
        r = TargetsOf(DigitalSource::Device::Gamepad, (slot - kFirstPadSlot) % kPadSlots);
    } else {
        r = TargetsOf(DigitalSource::Device::Touch, slot - kFirstTouchSlot);
    }
    for (uint16_t i = 0; i < r.count; ++i)
        let(static_cast<size_t>(targets[r.begin + i]));
}

void InputSystem::PressKey(KeyCode key) {
    if (key != KeyCode::None && key != KeyCode::Count)
        Press(static_cast<int>(key));
}

void InputSystem::ReleaseKey(KeyCode key) {
    if (key != KeyCode::None && key != KeyCode::Count)
        Release(static_cast<int>(key));
}

void InputSystem::PressGamepad(int pad, GamepadButton button) {
    if (pad < 0 || pad >= kMaxGamepads || button == GamepadButton::Count)
        return;
    // Each pad has its own block of kPadSlots slots, so the same button on two pads is held and
    // released separately.
    Press(kFirstPadSlot + pad * kPadSlots + static_cast<int>(button));
}

void InputSystem::ReleaseGamepad(int pad, GamepadButton button) {
    if (pad < 0 || pad >= kMaxGamepads || button == GamepadButton::Count)
        return;
    Release(kFirstPadSlot + pad * kPadSlots + static_cast<int>(button));
}

void InputSystem::SetGamepadAxis(int pad, GamepadAxis axis, float value) {
    if (pad < 0 || pad >= kMaxGamepads || axis == GamepadAxis::Count)
        return;
    // NaN and infinities become 0 here, which keeps them out of the stick sums and the trigger
    // comparison.
    const float v = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
    padRaw[static_cast<size_t>(pad)][static_cast<size_t>(axis)] = v;
    // Triggers are buttons too; they press the moment they cross the threshold, for exact edges.
    if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) {
        const GamepadButton b =
            axis == GamepadAxis::LeftTrigger ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
        // Compares the value before any dead zone is applied. Repeated values on the same side of
        // the threshold change nothing, because Press and Release ignore a slot already in that
        // state.
        if (v > map.triggerThreshold) {
            PressGamepad(pad, b);
        } else {
            ReleaseGamepad(pad, b);
        }
    }
}

void InputSystem::DisconnectGamepad(int pad) {
    if (pad < 0 || pad >= kMaxGamepads)
        return;
    // Held buttons are let go one by one so their key codes get normal up edges, and the axes are
    // zeroed so the last tilt does not stay in the sums.
    for (int b = 0; b < kPadSlots; ++b)
        Release(kFirstPadSlot + pad * kPadSlots + b);
    padRaw[static_cast<size_t>(pad)] = {};
}

void InputSystem::AddMouseMotion(float dx, float dy) {
    // Motion adds up until the next frame step: events of 3 and 4 pixels reach the axes as 7. A
    // pair with one bad component is dropped whole.
    if (std::isfinite(dx) && std::isfinite(dy))
        mouseDelta += Vector2(dx, dy);
}

void InputSystem::AddMouseWheel(float steps) {
    if (std::isfinite(steps))
        wheel += steps;
}

void InputSystem::SetMousePosition(float x, float y) {
    if (std::isfinite(x) && std::isfinite(y))
        mouseTopLeft = Vector2(x, y);
}

void InputSystem::FingerDown(int64_t finger, float x, float y) {
    // A negative result means the finger has pressed no button, so there is no slot to hold.
    const int b = touchControls.FingerDown(finger, Vector2(x, y));
    if (b >= 0)
        Press(kFirstTouchSlot + b);
}

void InputSystem::FingerMove(int64_t finger, float x, float y) {
    touchControls.FingerMove(finger, Vector2(x, y));
}

void InputSystem::FingerUp(int64_t finger) {
    const int b = touchControls.FingerUp(finger);
    if (b >= 0)
        Release(kFirstTouchSlot + b);
}

void InputSystem::ReleaseAll() {
    // Covers keys, pads and touch buttons but stops short of the script's slots, which
    // ComputeFrame presses and releases itself.
    for (int s = 0; s < kFirstScriptSlot; ++s)
        Release(s);
    releasedScratch.clear();
    touchControls.ReleaseAll(releasedScratch);
    for (int b : releasedScratch)
        Release(kFirstTouchSlot + b);
    // Sticks and triggers have no release event, so their stored values are zeroed directly.
    for (auto& pad : padRaw)
        pad = {};
}

void InputSystem::SetTouchInPlay(bool inPlay) {
    releasedScratch.clear();
    touchControls.SetInPlay(inPlay, releasedScratch);
    // Buttons let go by the change must be released here as well, or their key codes would stay
    // held.
    for (int b : releasedScratch)
        Release(kFirstTouchSlot + b);
}

void InputSystem::SetScreen(int width, int height, float dpi) {
    screen = Vector2(static_cast<float>(width), static_cast<float>(height));
    touchControls.Layout(width, height, dpi);
}

void InputSystem::FeedSdlEvent(const void* sdlEvent) {
    // The feed is made at the first event; until then PollInput has none to call.
    if (!sdl)
        sdl = std::make_unique<SdlInputFeed>(*this);
    sdl->Feed(sdlEvent);
}

// ---- the frame's input step -------------------------------------------------------------------

void InputSystem::PollInput() {
    if (sdl)
        sdl->BeforeFrame();
    if (replayer) {
        // Once the frames run out, Next has cleared the state and the replayer is dropped. This
        // step still discards live input, and the next one computes from the devices again.
        if (!replayer->Next(state)) {
            replayer.reset();
            Log::Info("The input replay has ended");
        }
        // Live input must not leak into a replayed run; it is dropped at every step.
        ReleaseAll();
        // ReleaseAll has just queued up edges for whatever it let go, so the pending sets must be
        // emptied after it, not before.
        pendingDown.reset();
        pendingUp.reset();
        mouseDelta = Vector2(0, 0);
        wheel = 0.f;
        touchControls.TakeLookDelta();
        scripted.held.reset();
        scripted.taps.reset();
        std::fill(scripted.axes.begin(), scripted.axes.end(), 0.f);
        if (!replayer)
            state.Clear();
    } else {
        ComputeFrame();
    }
    // Comes after both branches, so a replayed run can be recorded too.
    if (recorder)
        recorder->Write(static_cast<long long>(Time::frameCount), state);
}

void InputSystem::ComputeFrame() {
    // The script is one more producer: what it held last frame and not now goes up.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        const auto i = static_cast<size_t>(k);
        const bool now = scripted.held.test(i);
        if (now && !scriptHeldBefore.test(i))
            Press(kFirstScriptSlot + k);
        if (!now && scriptHeldBefore.test(i))
            Release(kFirstScriptSlot + k);
        // A tap is a press and release within one step, giving both edges in the same frame. A key
        // the script also holds is left out, as it is already down.
        if (scripted.taps.test(i) && !now) {
            Press(kFirstScriptSlot + k);
            Release(kFirstScriptSlot + k);
        }
    }
    scriptHeldBefore = scripted.held;

    // The edges are taken after the script's presses above, so those show in the same frame.
    state.down = pendingDown;
    state.up = pendingUp;
    for (int k = 0; k < kKeyCodeCount; ++k)
        state.held.set(static_cast<size_t>(k), pressCount[static_cast<size_t>(k)] > 0);
    // A key pressed and released between two frames has a count of 0 by now. Adding the down edges
    // makes it read as held for this one frame instead of being missed.
    state.held |= pendingDown;
    pendingDown.reset();
    pendingUp.reset();

    analog[static_cast<size_t>(AnalogSource::MouseX)] = mouseDelta.x;
    analog[static_cast<size_t>(AnalogSource::MouseY)] = mouseDelta.y;
    analog[static_cast<size_t>(AnalogSource::MouseWheel)] = wheel;
    analog[static_cast<size_t>(AnalogSource::GamepadLeftX)] =
        PadAxes(GamepadAxis::LeftX, GamepadAxis::LeftY, false);
    analog[static_cast<size_t>(AnalogSource::GamepadLeftY)] =
        PadAxes(GamepadAxis::LeftX, GamepadAxis::LeftY, true);
    analog[static_cast<size_t>(AnalogSource::GamepadRightX)] =
        PadAxes(GamepadAxis::RightX, GamepadAxis::RightY, false);
    analog[static_cast<size_t>(AnalogSource::GamepadRightY)] =
        PadAxes(GamepadAxis::RightX, GamepadAxis::RightY, true);
    analog[static_cast<size_t>(AnalogSource::GamepadLeftTrigger)] = PadTrigger(GamepadAxis::LeftTrigger);
    analog[static_cast<size_t>(AnalogSource::GamepadRightTrigger)] = PadTrigger(GamepadAxis::RightTrigger);
    const Vector2 stick = touchControls.stick();
    const Vector2 look = touchControls.TakeLookDelta();
    analog[static_cast<size_t>(AnalogSource::TouchMoveX)] = stick.x;
    analog[static_cast<size_t>(AnalogSource::TouchMoveY)] = stick.y;
    analog[static_cast<size_t>(AnalogSource::TouchLookX)] = look.x;
    analog[static_cast<size_t>(AnalogSource::TouchLookY)] = look.y;
    mouseDelta = Vector2(0, 0);
    wheel = 0.f;

    // Smoothing runs on real time so menus keep responding while the game is paused.
    const float dt = Time::unscaledDeltaTime;
    for (size_t a = 0; a < map.axes.size(); ++a) {
        const AxisBinding& axis = map.axes[a];
        float target = 0.f;
        // The break makes several held keys on one side count once. With both sides held the
        // target is 1 - 1 = 0, and the axis falls back by gravity.
        for (KeyCode k : axis.positive) {
            if (state.held.test(static_cast<size_t>(k))) {
                target += 1.f;
                break;
            }
        }
        for (KeyCode k : axis.negative) {
            if (state.held.test(static_cast<size_t>(k))) {
                target -= 1.f;
                break;
            }
        }
        float& part = keyPart[a];
        if (target != 0.f) {
            // A negative product means the part is still on the other side. Going from -0.6 to +1
            // with sensitivity 3 and a 0.1 s frame gives 0.3 with snap and -0.3 without.
            if (axis.snap && part * target < 0.f)
                part = 0.f;
            part = axis.sensitivity > 0.f ? MoveToward(part, target, axis.sensitivity * dt) : target;
        } else {
            part = axis.gravity > 0.f ? MoveToward(part, 0.f, axis.gravity * dt) : 0.f;
        }
        // Scripted and analog values skip the smoothing and are not stored in keyPart, so they
        // leave nothing behind for the next frame.
        float extra = scripted.axes[a];
        for (const AnalogBinding& b : axis.analog)
            extra += analog[static_cast<size_t>(b.from)] * b.scale;
        float value = part + extra;
        // The raw value uses the keys' target instead of the smoothed part: a key just pressed
        // reads 1 here while value may still be climbing.
        float raw = target + extra;
        if (axis.clamp) {
            value = std::clamp(value, -1.f, 1.f);
            raw = std::clamp(raw, -1.f, 1.f);
        }
        state.axes[a] = value;
        state.axesRaw[a] = raw;
        // Scripted values last one frame, so a script has to set an axis again each frame to keep
        // it moved.
        scripted.axes[a] = 0.f;
    }
    // Flips y so that it counts up from the bottom: 100 below the top of a 720-high screen becomes
    // 620.
    state.mousePosition = Vector2(mouseTopLeft.x, screen.y - mouseTopLeft.y);
    scripted.held.reset();
    scripted.taps.reset();
}

// Works on the length of the stick vector, so the direction is kept. With dead zone 0.2, a tilt of
// (0.6, 0) has length 0.6, rescales to 0.4 / 0.8 = 0.5 and reads 0.5. A corner of (1, 1) is capped
// at length 1 and reads about 0.71 on both axes. Pads are summed, then clamped.
float InputSystem::PadAxes(GamepadAxis xAxis, GamepadAxis yAxis, bool wantY) const {
    float sum = 0.f;
    const float dz = map.deadZone;
    for (const auto& pad : padRaw) {
        const float x = pad[static_cast<size_t>(xAxis)], y = pad[static_cast<size_t>(yAxis)];
        const float len = std::sqrt(x * x + y * y);
        // The second test matters when the dead zone is 0: a centred stick would otherwise divide
        // by zero.
        if (len <= dz || len <= 0.f)
            continue;
        // Radial dead zone, rescaled so the stick still reaches full value at its rim.
        const float scale = std::min((len - dz) / (1.f - dz), 1.f) / len;
        sum += (wantY ? y : x) * scale;
    }
    return std::clamp(sum, -1.f, 1.f);
}

// Takes the strongest pull of all pads instead of their sum. It shares the sticks' dead zone: with
// 0.2, a pull of 0.6 reads 0.4 / 0.8 = 0.5, and anything up to 0.2 reads 0.
float InputSystem::PadTrigger(GamepadAxis axis) const {
    float best = 0.f;
    const float dz = map.deadZone;
    for (const auto& pad : padRaw) {
        const float v = pad[static_cast<size_t>(axis)];
        if (v > dz)
            best = std::max(best, (v - dz) / (1.f - dz));
    }
    return best;
}

// An index outside the mapping, negative ones included, reads 0.
float InputSystem::Axis(int index) const {
    return index >= 0 && index < static_cast<int>(state.axes.size()) ? state.axes[static_cast<size_t>(index)]
                                                                     : 0.f;
}

float InputSystem::AxisRaw(int index) const {
    return index >= 0 && index < static_cast<int>(state.axesRaw.size())
               ? state.axesRaw[static_cast<size_t>(index)]
               : 0.f;
}

// ---- recording and replay ---------------------------------------------------------------------

std::vector<std::string> InputSystem::AxisNames() const {
    // The order is that of state.axes, which is what lets the recorder's values line up with the
    // names it writes.
    std::vector<std::string> names;
    for (const AxisBinding& a : map.axes)
        names.push_back(a.name);
    return names;
}

bool InputSystem::StartRecording(const std::string& path, std::string& error) {
    // The new recorder is installed only once its file is open, so a failed start leaves a running
    // recording in use.
    auto r = std::make_unique<InputRecorder>();
    if (!r->Open(path, AxisNames(), error))
        return false;
    recorder = std::move(r);
    return true;
}

bool InputSystem::StartReplay(const std::string& path, std::string& error) {
    // As with recording, a file that fails to load leaves the current replay as it was.
    auto r = std::make_unique<InputReplayer>();
    if (!r->Load(path, AxisNames(), error))
        return false;
    replayer = std::move(r);
    return true;
}

bool InputSystem::replayFinished() const {
    // True when no replay was started, and already true once the last frame has been handed out,
    // before PollInput drops the replayer.
    return !replayer || replayer->finished();
}

}  // namespace Engine
