/*
 * Follows fingers from landing to lifting and turns them into a stick value, a look movement and
 * button presses. FingerDown gives a finger one role: a shown button under it first, then the
 * stick, then looking. The finger keeps that role until FingerUp frees its slot, while FingerMove
 * updates the stick or look state. DrawList reads the same state to build the shapes. Placement
 * needs both the settings from Configure and the screen from Layout, which may come in either
 * order.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

void TouchControls::Configure(const TouchLayoutSettings& layout) {
    settings = &layout;
    buttons.assign(layout.buttons.size(), PlacedButton{});
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].shown = !layout.buttons[i].onDemand;
    // Room for the buttons plus look pad, stick ring and knob, so DrawList need not grow the list.
    shapes.reserve(layout.buttons.size() + 3);
    // Fingers are cleared along with the button counts: one left over would hold an index into the
    // old button list.
    fingers = {};
    stickValue = lookDeltaMm = Vector2(0, 0);
    // Layout takes dpi, so the stored pixels per millimetre are turned back: 10 px/mm gives 254
    // dpi.
    Layout(static_cast<int>(screen.x), static_cast<int>(screen.y), ppm * 25.4f);
}

void TouchControls::Layout(int width, int height, float dpi) {
    screen = Vector2(static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0)));
    ppm = (dpi > 0.f ? dpi : 96.f) / 25.4f;
    if (!settings)
        return;
    // The minimum size is a diameter, hence the half: 9 mm at 10 px/mm gives a radius of at least
    // 45 px.
    const float minRadius = settings->minSizeMm * ppm * 0.5f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TouchButtonLayout& b = settings->buttons[i];
        buttons[i].radius = std::max(b.sizeMm * ppm * 0.5f, minRadius);
        buttons[i].center = Place(b.anchor, b.offsetMm, buttons[i].radius);
    }
    stickRadius = std::max(settings->stickRadiusMm, settings->minSizeMm * 0.5f) * ppm;
    stickRest = Place(settings->stickRestAnchor, settings->stickRestOffsetMm, stickRadius);
}

// The anchor is a fraction of the screen and the offset is in millimetres. With anchor 1, width
// 1000, offset -5 mm and 10 px/mm, x is 950; a radius of 80 then pulls it in to 920. When the
// radius exceeds half the screen both limits become the middle, which keeps the low one from
// passing the high one as std::clamp requires.
Vector2 TouchControls::Place(Vector2 anchor, Vector2 offsetMm, float radius) const {
    Vector2 c = anchor * screen + offsetMm * ppm;
    // A screen too small for the layout keeps every control whole rather than cut at the edge.
    c.x = std::clamp(c.x, std::min(radius, screen.x * 0.5f), std::max(screen.x - radius, screen.x * 0.5f));
    c.y = std::clamp(c.y, std::min(radius, screen.y * 0.5f), std::max(screen.y - radius, screen.y * 0.5f));
    return c;
}

TouchControls::Finger* TouchControls::FindFinger(int64_t id) {
    for (Finger& f : fingers) {
        // A free slot has id 0, so the role is tested too, or a finger with id 0 would match it.
        if (f.role != Role::None && f.id == id)
            return &f;
    }
    return nullptr;
}

void TouchControls::SetInPlay(bool value, std::vector<int>& released) {
    if (inPlay == value)
        return;
    if (!value)
        ReleaseAll(released);
    inPlay = value;
}

int TouchControls::FingerDown(int64_t id, Vector2 p) {
    // Noted even outside play, so a touch in a menu is enough to show the controls once play
    // begins.
    touchSeen = true;
    if (!inPlay)
        return -1;
    // A second down for an id still held lifts the old touch first, so one id never fills two
    // slots.
    if (FindFinger(id))
        FingerUp(id);
    Finger* slot = nullptr;
    for (Finger& f : fingers) {
        if (f.role == Role::None) {
            slot = &f;
            break;
        }
    }
    if (!slot)
        return -1;  // More fingers than a hand has: the extra one is ignored.
    slot->id = id;
    slot->last = p;
    // Buttons are tested before the screen halves, so they win over stick and look. Where two
    // overlap, the lower index takes the finger.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].shown)
            continue;
        const float r = buttons[i].radius;
        const Vector2 d = p - buttons[i].center;
        if (d.x * d.x + d.y * d.y <= r * r) {
            slot->role = Role::Button;
            slot->button = static_cast<int>(i);
            // Just the first finger on a button reports a press; a second one raises the count and
            // returns -1.
            return ++buttons[i].fingers == 1 ? static_cast<int>(i) : -1;
        }
    }
    const bool stickTaken =
        std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return f.role == Role::Stick; });
    // The stick's origin is where the finger lands, so it starts at zero without a jump. Another
    // finger on the left half, while the stick is held, looks around instead.
    if (p.x < screen.x * 0.5f && !stickTaken) {
        slot->role = Role::Stick;
        stickOrigin = p;
        stickValue = Vector2(0, 0);
    } else {
        slot->role = Role::Look;
    }
    return -1;
}

void TouchControls::FingerMove(int64_t id, Vector2 p) {
    Finger* f = FindFinger(id);
    if (!f)
        return;
    if (f->role == Role::Stick && stickRadius > 0.f) {
        // With a radius of 100 px, a finger 30 px right and 40 px above the origin gives (0.3,
        // -0.4), stored as (0.3, 0.4) because up is positive. Beyond the radius the direction
        // stays and the length is cut to 1.
        Vector2 v = (p - stickOrigin) / stickRadius;
        const float len = std::sqrt(v.x * v.x + v.y * v.y);
        if (len > 1.f)
            v /= len;
        stickValue = Vector2(v.x, -v.y);
    } else if (f->role == Role::Look) {
        // Movement adds up over events and fingers until TakeLookDelta fetches it. Dividing by ppm
        // makes 20 px at 10 px/mm count as 2 mm.
        lookDeltaMm += (p - f->last) / ppm;
    }
    f->last = p;
}

int TouchControls::FingerUp(int64_t id) {
    Finger* f = FindFinger(id);
    if (!f)
        return -1;
    int released = -1;
    if (f->role == Role::Stick) {
        stickValue = Vector2(0, 0);
    } else if (f->role == Role::Button && f->button >= 0 && f->button < static_cast<int>(buttons.size())) {
        // The release is reported when the last finger leaves, the counterpart of the first press
        // in FingerDown.
        if (--buttons[static_cast<size_t>(f->button)].fingers == 0)
            released = f->button;
    }
    *f = Finger{};
    return released;
}

void TouchControls::ReleaseAll(std::vector<int>& released) {
    for (Finger& f : fingers) {
        if (f.role == Role::None)
            continue;
        // A button held by two fingers is appended once, since the first lift returns -1.
        const int b = FingerUp(f.id);
        if (b >= 0)
            released.push_back(b);
    }
}

Vector2 TouchControls::TakeLookDelta() {
    // Reading and zeroing go together, so no movement is applied twice.
    return std::exchange(lookDeltaMm, Vector2(0, 0));
}

void TouchControls::Offer(int button, bool offered) {
    if (button >= 0 && button < static_cast<int>(buttons.size()))
        buttons[static_cast<size_t>(button)].shown = offered;
}

bool TouchControls::buttonShown(int button) const {
    return button >= 0 && button < static_cast<int>(buttons.size()) &&
           buttons[static_cast<size_t>(button)].shown;
}

bool TouchControls::buttonPressed(int button) const {
    return button >= 0 && button < static_cast<int>(buttons.size()) &&
           buttons[static_cast<size_t>(button)].fingers > 0;
}

// The returned list is a member refilled by the next call, so a caller must not keep the
// reference.
const std::vector<TouchShape>& TouchControls::DrawList() {
    shapes.clear();
    if (!visible() || !settings)
        return shapes;
    const bool stickHeld =
        std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return f.role == Role::Stick; });
    const bool lookHeld =
        std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return f.role == Role::Look; });

    // The pad goes in first so that the stick and buttons come after it in drawing order.
    if (settings->lookPadAlpha > 0.f) {
        TouchShape pad;
        pad.kind = TouchShape::Kind::Rect;
        pad.role = TouchShape::Role::LookPad;
        pad.center = Vector2(screen.x * 0.75f, screen.y * 0.5f);
        pad.size = Vector2(screen.x * 0.5f, screen.y);
        pad.alpha = settings->lookPadAlpha;
        pad.pressed = lookHeld;
        shapes.push_back(pad);
    }

    const Vector2 base = stickHeld ? stickOrigin : stickRest;
    TouchShape ring;
    ring.role = TouchShape::Role::StickBase;
    ring.center = base;
    ring.size = Vector2(stickRadius * 2.f);
    ring.alpha = stickHeld ? settings->pressedAlpha : settings->alpha;
    ring.pressed = stickHeld;
    shapes.push_back(ring);

    TouchShape knob = ring;
    knob.role = TouchShape::Role::StickKnob;
    // The stick value has up positive, so y is negated again to get back to screen pixels.
    knob.center = base + Vector2(stickValue.x, -stickValue.y) * stickRadius;
    knob.size = Vector2(std::max(stickRadius, settings->minSizeMm * ppm));
    shapes.push_back(knob);

    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].shown)
            continue;
        TouchShape b;
        b.role = TouchShape::Role::Button;
        b.center = buttons[i].center;
        b.size = Vector2(buttons[i].radius * 2.f);
        b.pressed = buttons[i].fingers > 0;
        b.alpha = b.pressed ? settings->pressedAlpha : settings->alpha;
        b.label = settings->buttons[i].label;
        shapes.push_back(b);
    }
    return shapes;
}

}  // namespace Engine
