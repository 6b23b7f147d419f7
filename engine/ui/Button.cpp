/*
 * Forwards clicks and submits to the `onClick` listeners, and ignores both while the button is not
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void Button::Describe(TypeInfo<Button>& t) {
    t.Base<Selectable>().Field("onClick", &Button::onClick).Message("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable())
        return;
    onClick.Invoke();
}

}  // namespace Engine
