#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/InputMapping.h"
#include "engine/math/Vector.h"

namespace Engine {

// One thing to draw for the on-screen controls, in screen pixels from the top-left corner.
struct TouchShape {
    enum class Kind : uint8_t { Circle, Rect };
    enum class Role : uint8_t { LookPad, StickBase, StickKnob, Button };
    Kind kind = Kind::Circle;
    Role role = Role::Button;
    Vector2 center{0, 0};  ///< Pixels.
    Vector2 size{0, 0};    ///< Pixels: a rectangle's width and height, a circle's diameter twice.
    float alpha = 0.f;     ///< Opacity. [Limit: 0..1]
    bool pressed = false;
    std::string_view label;  ///< Button text; valid while the mapping lives.
};

// The on-screen controls: a floating move stick on the left half, a look pad on the right half and
// the mapping's buttons. Positions are laid out in millimetres so every control keeps its size on any
// screen density. It only tracks fingers; the input system turns its state into key codes and axes.
class TouchControls {
public:
    static constexpr int kMaxFingers = 10;

    // Keeps a pointer to `layout`, which must outlive the controls.
    void Configure(const TouchLayoutSettings& layout);
    // Places every control for a screen of `width` × `height` pixels at `dpi` (96 when unknown).
    void Layout(int width, int height, float dpi);

    // Drawn where the player plays, when forced on (--touch) or once a finger has touched the screen.
    bool visible() const { return inPlay && (forced || touchSeen); }
    void SetForced(bool value) { forced = value; }
    // Off (a menu), no control is drawn or takes a finger: touches go to the screen's own buttons.
    // Switching off lifts every finger; the buttons released are appended to `released`.
    void SetInPlay(bool value, std::vector<int>& released);
    bool playing() const { return inPlay; }

    // Finger events in pixels from the top-left; each returns the button pressed or released, or -1.
    int FingerDown(int64_t finger, Vector2 pixels);
    void FingerMove(int64_t finger, Vector2 pixels);
    int FingerUp(int64_t finger);
    // Lifts every finger (focus lost); the buttons released are appended to `released`.
    void ReleaseAll(std::vector<int>& released);

    // The move stick's value, -1..1 on each axis, up positive; zero when no finger holds it.
    Vector2 stick() const { return stickValue; }
    // Millimetres dragged on the look pad since the last call, y down.
    Vector2 TakeLookDelta();

    bool buttonPressed(int button) const;
    // Shows or hides an on-demand button; a hidden one is neither drawn nor pressed.
    void Offer(int button, bool offered);
    bool buttonShown(int button) const;
    int buttonCount() const { return static_cast<int>(buttons.size()); }
    Vector2 buttonCenter(int button) const { return buttons[static_cast<size_t>(button)].center; }
    float buttonRadius(int button) const { return buttons[static_cast<size_t>(button)].radius; }
    float pixelsPerMm() const { return ppm; }
    Vector2 screenSize() const { return screen; }

    // What a renderer draws this frame: the look pad (when tinted), the stick, then the buttons. Empty
    // when hidden.
    const std::vector<TouchShape>& DrawList();

private:
    enum class Role : uint8_t { None, Stick, Look, Button };
    struct Finger {
        int64_t id = 0;
        Role role = Role::None;
        int button = -1;
        Vector2 last{0, 0};
    };
    struct PlacedButton {
        Vector2 center{0, 0};
        float radius = 0.f;
        int fingers = 0;  ///< Fingers holding it.
        bool shown = true;
    };

    Finger* FindFinger(int64_t id);
    Vector2 Place(Vector2 anchor, Vector2 offsetMm, float radius) const;

    const TouchLayoutSettings* settings = nullptr;
    std::vector<PlacedButton> buttons;
    std::array<Finger, kMaxFingers> fingers{};
    std::vector<TouchShape> shapes;
    Vector2 screen{0, 0};
    float ppm = 96.f / 25.4f;
    Vector2 stickOrigin{0, 0};
    Vector2 stickRest{0, 0};
    Vector2 stickValue{0, 0};
    Vector2 lookDeltaMm{0, 0};
    float stickRadius = 0.f;
    bool forced = false;
    bool touchSeen = false;
    bool inPlay = true;
};

}  // namespace Engine
