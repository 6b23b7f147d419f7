#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvents.h"

namespace Engine {

// The tints a selectable's target graphic takes in each state (multiplied into its colour).
struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};  ///< Under the mouse.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};      ///< Held down.
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};     ///< Chosen by keyboard or gamepad navigation.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};    ///< Not interactable.
    float colorMultiplier = 1.f;                       ///< Scales every tint. [Limit: >= 0]

    static void Describe(TypeInfo<ColorBlock>& t);
};

// A widget a pointer or navigation can act on: button, slider, toggle. The event system drives its
// state; the UI system applies the state's tint to `targetGraphic` when it lays the widget out.
class Selectable : public Behaviour {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  ///< Tinted by state; the object's own graphic when not set.
    ColorBlock colors;

    static void Describe(TypeInfo<Selectable>& t);

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool value) { interactable = value; }
    State state() const;

    // What pointers and navigation do to it; the event system calls these on interactable widgets.
    virtual void OnPointerDown(Vector2 /*screen*/) {}
    virtual void OnPointerDrag(Vector2 /*screen*/) {}
    // A press that started and ended on this widget.
    virtual void OnPointerClick() {}
    virtual void OnSubmit() {}
    // True when the widget used the move itself (a slider's value) instead of handing on the selection.
    virtual bool OnMove(UINavigation /*direction*/) { return false; }
    // Run at layout, before its children are placed: state tint, a slider's fill, a toggle's mark.
    virtual void UpdateVisuals();

    void Awake() override;
    void OnDisable() override;

    // Kept by the event system.
    int pressCount = 0;
    bool hovered = false;
    bool selected = false;
    // Kept by the UI system: screen centre at the last layout and that layout's frame.
    Vector2 screenCenter{0.f, 0.f};
    int64_t laidOutFrame = -1;

protected:
    Selectable() = default;
};

}  // namespace Engine
