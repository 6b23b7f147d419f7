/*
 * Keeps a number inside a range and links it to the screen. Drags and navigation go through
 * SetValue, which clamps, stores and notifies, while UpdateVisuals turns the stored value into
 * anchors for the fill and handle. Those anchors take effect when the two rectangles are next laid
 * out.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"

namespace Engine {

void Slider::Describe(TypeInfo<Slider>& t) {
    t.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::current)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Message("SetValue", &Slider::SetValue);
}

// With whole numbers, a range of 0.5 to 3.7 becomes 1 to 3, so 3.6 rounds to 4 and is clamped to
// 3. A range holding no integer, such as 0.2 to 0.8, keeps its raw ends, and the result is then
// not whole.
float Slider::ClampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (wholeNumbers) {
        // Snapping must not leave the range: the range's own ends are rounded inwards.
        if (std::ceil(lo) <= std::floor(hi)) {
            lo = std::ceil(lo);
            hi = std::floor(hi);
        }
        return std::clamp(std::nearbyint(v), lo, hi);
    }
    return std::clamp(v, lo, hi);
}

// Clamping would let not-a-number through, and it never equals the stored value, so it is dropped
// first. The value is stored before the listeners run, so they read the new one from value().
void Slider::SetValue(float v) {
    if (std::isnan(v))
        return;
    const float next = ClampValue(v);
    if (next == current)
        return;
    current = next;
    onValueChanged.Invoke(Value(current));
}

void Slider::SetValueWithoutNotify(float v) {
    if (!std::isnan(v))
        current = ClampValue(v);
}

float Slider::normalizedValue() const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A range with equal ends has no fraction and gives 0 rather than a division by zero.
    return hi > lo ? (current - lo) / (hi - lo) : 0.f;
}

void Slider::SetNormalizedValue(float t) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    SetValue(lo + (hi - lo) * std::clamp(t, 0.f, 1.f));
}

void Slider::OnPointerDrag(Vector2 screen) {
    // The drag area is the handle's parent (or the fill's), as laid out on screen.
    const UIPose* area = nullptr;
    RectTransform* inner = handleRect ? handleRect.Get() : fillRect.Get();
    if (inner && inner->transform()->parent()) {
        if (auto* p = inner->transform()->parent()->gameObject()->GetComponent<RectTransform>())
            area = &p->pose();
    }
    if (!area) {
        if (auto* own = GetComponent<RectTransform>())
            area = &own->pose();
    }
    // Before the first layout the corners mean nothing, so the drag is ignored.
    if (!area || area->frame < 0)
        return;
    // The track runs between the midpoints of two opposite edges, so this also works for a rotated
    // slider.
    const Vector2* c = area->corners;  // top-left, top-right, bottom-right, bottom-left
    Vector2 from = horizontal() ? (c[0] + c[3]) * 0.5f : (c[3] + c[2]) * 0.5f;
    Vector2 to = horizontal() ? (c[1] + c[2]) * 0.5f : (c[0] + c[1]) * 0.5f;
    if (reversed())
        std::swap(from, to);
    const Vector2 axis = to - from;
    const float length2 = glm::dot(axis, axis);
    if (length2 <= 0.f)
        return;
    // Projects the pointer onto the track. From (100, 50) to (300, 50), a pointer at (250, 80)
    // gives 150 * 200 / 40000 = 0.75; distance across the track has no effect, and positions past
    // the ends are clamped.
    SetNormalizedValue(glm::dot(screen - from, axis) / length2);
}

bool Slider::OnMove(UINavigation move) {
    const bool along = horizontal() ? (move == UINavigation::Left || move == UINavigation::Right)
                                    : (move == UINavigation::Up || move == UINavigation::Down);
    if (!along)
        return false;
    // On a reversed slider the two sides of the comparison swap the sense: Right on RightToLeft
    // lowers the value.
    const bool towardsEnd = (move == UINavigation::Right || move == UINavigation::Up) != reversed();
    const float step = wholeNumbers ? 1.f : std::abs(maxValue - minValue) * 0.1f;
    SetValue(current + (towardsEnd ? step : -step));
    // The move counts as used even at the end of the range, so the selection stays on the slider.
    return true;
}

void Slider::UpdateVisuals() {
    Selectable::UpdateVisuals();
    current = ClampValue(current);  // a range changed in code keeps the value inside it, silently
    const float t = normalizedValue();
    // At a fraction of 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, with the handle
    // at 0.75. Across the slider both always span the whole parent.
    const float a = reversed() ? 1.f - t : 0.f;
    const float b = reversed() ? 1.f : t;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = horizontal() ? Vector2(a, 0.f) : Vector2(0.f, a);
        fill->anchorMax = horizontal() ? Vector2(b, 1.f) : Vector2(1.f, b);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed() ? 1.f - t : t;
        handle->anchorMin = horizontal() ? Vector2(at, 0.f) : Vector2(0.f, at);
        handle->anchorMax = horizontal() ? Vector2(at, 1.f) : Vector2(1.f, at);
    }
}

}  // namespace Engine
