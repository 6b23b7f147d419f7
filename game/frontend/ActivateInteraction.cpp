#include "game/frontend/ActivateInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Quorvane {

void ActivateInteraction::Awake() {
    button = GetComponent<Engine::Button>();
}

void ActivateInteraction::Update() {
    // One wait per frame seen disabled: each makes the button pressable again when it ends.
    if (button && !button->interactable)
        StartSequence("EnableLater", EnableLater());
}

Engine::Sequence ActivateInteraction::EnableLater() {
    co_await Engine::WaitForSecondsRealtime(delay);
    if (button)
        button->SetInteractable(true);
}

}  // namespace Quorvane
