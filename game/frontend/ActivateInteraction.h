#pragma once

#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Button;
}

namespace Quorvane {

// Makes the object's button pressable `delay` real seconds after it is seen disabled, whatever the
// game's time scale (a result panel stops game time).
class ActivateInteraction : public Engine::Behaviour {
public:
    float delay = 10.f;

    void Awake() override;
    void Update() override;

    static void Describe(Engine::TypeInfo<ActivateInteraction>& t) {
        t.Field("delay", &ActivateInteraction::delay);
    }

private:
    Engine::Sequence EnableLater();

    Engine::Ref<Engine::Button> button;
};

}  // namespace Quorvane
