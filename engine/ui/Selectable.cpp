/*
 * Works out a widget's state from its flags and turns that state into a tint on its target
 * graphic. The tint is stored apart from the graphic's own colour, which therefore survives every
 * state change.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"

namespace Engine {

void ColorBlock::Describe(TypeInfo<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Describe(TypeInfo<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}

// The order of the tests is the priority when several flags are set: a widget both hovered and
// pressed is Pressed, and a hovered one that is also selected is Highlighted.
Selectable::State Selectable::state() const {
    if (!IsInteractable())
        return State::Disabled;
    if (pressCount > 0)
        return State::Pressed;
    if (hovered)
        return State::Highlighted;
    if (selected)
        return State::Selected;
    return State::Normal;
}

void Selectable::UpdateVisuals() {
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    Color c = colors.normalColor;
    switch (state()) {
        case State::Normal:
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Selected:
            c = colors.selectedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too: with 2, the default disabled tint (0.78, 0.78, 0.78, 0.5)
    // clamps to opaque white.
    g->tint = glm::clamp(c * colors.colorMultiplier, Color(0.f), Color(1.f));
}

// A target already set is kept; if the object has no graphic either, UpdateVisuals does nothing
// here.
void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = gameObject()->GetComponent<Graphic>();
}

// Clearing the flags keeps an old press or hover from showing when the widget is enabled again.
void Selectable::OnDisable() {
    pressCount = 0;
    hovered = false;
    selected = false;
    // Drawn while disabled only when its graphic stays enabled; it then shows the disabled tint.
    UpdateVisuals();
}

}  // namespace Engine
