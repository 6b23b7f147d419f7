#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace Engine {

// One more producer list for a key code (each keyboard key and mouse button is already its own).
struct KeyBinding {
    KeyCode key = KeyCode::None;      ///< The key code pressed.
    std::vector<DigitalSource> from;  ///< Controls that press it.
    bool operator==(const KeyBinding&) const = default;
};

struct AnalogBinding {
    AnalogSource from = AnalogSource::MouseX;
    float scale = 1.f;  ///< Multiplies the source's value (negative flips it).
    bool operator==(const AnalogBinding&) const = default;
};

// A named axis of the layer: keys pull it to -1 or +1, analog sources add their scaled value.
struct AxisBinding {
    std::string name;
    std::vector<KeyCode> negative;  ///< Any of these held pulls toward -1.
    std::vector<KeyCode> positive;  ///< Any of these held pulls toward +1.
    std::vector<AnalogBinding> analog;
    float sensitivity =
        0.f;              ///< Units a second the keys' part moves toward its target; 0 at once. [Limit: >= 0]
    float gravity = 0.f;  ///< Units a second it falls back to 0 with no key held; 0 at once. [Limit: >= 0]
    bool snap = true;     ///< Reversing direction jumps through 0 at once.
    bool clamp = true;    ///< The value stays within -1..1.
    bool operator==(const AxisBinding&) const = default;
};

struct TouchButtonLayout {
    std::string name;        ///< Referred to as "touch.<name>" by key bindings.
    std::string label;       ///< Text drawn on the button.
    Vector2 anchor{1, 1};    ///< Point of the screen it is placed from; [0, 0] top left, [1, 1] bottom right.
    Vector2 offsetMm{0, 0};  ///< Centre offset from the anchor, millimetres, y down.
    float sizeMm = 12.f;     ///< Diameter. [Limit: > 0; never drawn below minSizeMm]
    bool onDemand = false;   ///< Hidden and untouchable until the game offers it (TouchControls::Offer).
    bool operator==(const TouchButtonLayout&) const = default;
};

struct TouchLayoutSettings {
    float minSizeMm = 10.f;         ///< No control is smaller than this. [Limit: > 0]
    float alpha = 0.4f;             ///< Opacity of an idle control. [Limit: 0..1]
    float pressedAlpha = 0.75f;     ///< Opacity of a pressed control. [Limit: 0..1]
    float lookPadAlpha = 0.08f;     ///< Opacity of the look pad's area. [Limit: 0..1]
    float stickRadiusMm = 12.f;     ///< How far the move stick's knob travels for a full value. [Limit: > 0]
    Vector2 stickRestAnchor{0, 1};  ///< Where the idle stick is drawn from.
    Vector2 stickRestOffsetMm{24, -24};
    std::vector<TouchButtonLayout> buttons;
    bool operator==(const TouchLayoutSettings&) const = default;
};

// The mapping file (resources/TouchControls.json): which control produces which key code and axis.
class InputMapping {
public:
    static constexpr int kMaxTouchButtons = 16;

    std::vector<KeyBinding> keys;
    std::vector<AxisBinding> axes;
    float deadZone = 0.2f;          ///< Stick tilt below this reads 0; the rest is rescaled. [Limit: 0..0.95]
    float triggerThreshold = 0.5f;  ///< A trigger past this presses its button. [Limit: 0..1]
    TouchLayoutSettings touch;

    // The shipped mapping, built in.
    static const InputMapping& Defaults();
    // False with `error` as "path:line:column: what is wrong"; `*this` is left untouched then.
    bool Parse(std::string text, const std::string& path, std::string& error);
    bool LoadFile(const std::string& file, std::string& error);
    // The mapping at an asset path; on any fault the error goes to the log and the defaults are used.
    static InputMapping LoadOrDefaults(const std::string& assetPath = "resources/TouchControls.json");

    int FindAxis(std::string_view name) const;
    int FindTouchButton(std::string_view name) const;
    bool operator==(const InputMapping&) const = default;
};

}  // namespace Engine
