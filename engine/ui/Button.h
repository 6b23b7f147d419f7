#pragma once

#include "engine/core/CallList.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// Calls `onClick` when a press starts and ends on it, or when it is submitted by keyboard or gamepad.
// Listeners are wired in data ("onClick": [{"target": "GameManager", "method": "Pause"}], with an
// optional "argument") or added in code (onClick.AddListener(...)).
class Button final : public Selectable {
public:
    CallList onClick;

    static void Describe(TypeInfo<Button>& t);

    // Clicks it as a pointer would; nothing happens while it is not interactable.
    void Press();

    void OnPointerClick() override { Press(); }
    void OnSubmit() override { Press(); }
};

}  // namespace Engine
