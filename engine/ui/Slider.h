#pragma once

#include "engine/core/CallList.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A value between `minValue` and `maxValue`, set by dragging along the slider or by left/right
// navigation while it is selected. The fill stretches from the start to the value and the handle
// sits at it. `onValueChanged` gets the new value (a float) whenever it changes.
class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;    ///< Stretched from the start to the value; optional.
    Ref<RectTransform> handleRect;  ///< Placed at the value; its parent is the drag area; optional.
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;       ///< [Limit: >= minValue; the two are swapped otherwise]
    bool wholeNumbers = false;  ///< Values snap to integers (halves to even).
    CallList onValueChanged;

    static void Describe(TypeInfo<Slider>& t);

    float value() const { return current; }
    // Clamps and snaps `v`, then calls the listeners if the value changed. Not-a-number is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // `v` as this slider would keep it.
    float ClampValue(float v) const;

    void OnPointerDown(Vector2 screen) override { OnPointerDrag(screen); }
    void OnPointerDrag(Vector2 screen) override;
    bool OnMove(UINavigation direction) override;
    void UpdateVisuals() override;

private:
    bool horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float current = 0.f;  ///< Written in files as "value".
};

}  // namespace Engine
