#pragma once

#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Text;
class Image;
}  // namespace Engine

namespace Quorvane {

// F1 shows and hides a help text listing the controls of the scheme in use.
class ControlsHelper : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> helpText;
    Engine::Ref<Engine::Image> backdrop;  ///< Shown and hidden with the text, so it reads over the scene.

    void Awake() override;
    void Update() override;

    // The controls of the active scheme: keyboard and mouse, a gamepad, or the on-screen controls.
    static const char* HelpFor(bool touch, bool gamepad);

    static void Describe(Engine::TypeInfo<ControlsHelper>& t);

private:
    void SetShown(bool shown);

    bool touchShown = false;
    bool padShown = false;
};

}  // namespace Quorvane
