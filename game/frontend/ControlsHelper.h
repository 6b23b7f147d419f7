#pragma once

#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Text;
}

namespace Quorvane {

// F1 shows and hides a help text listing the controls of the scheme in use.
class ControlsHelper : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> helpText;

    void Awake() override;
    void Update() override;

    // The controls of the active scheme: keyboard and mouse, a gamepad, or the on-screen controls.
    static const char* HelpFor(bool touch, bool gamepad);

    static void Describe(Engine::TypeInfo<ControlsHelper>& t);

private:
    bool touchShown = false;
    bool padShown = false;
};

}  // namespace Quorvane
