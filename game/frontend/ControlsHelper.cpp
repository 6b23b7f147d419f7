/*
 * Keeps a controls help text in step with the input scheme in use. Awake finds the Text on the
 * same object and hides it. Each Update first records which scheme was touched last, then handles
 * F1, and only then picks the text, so help that has just been opened already shows the current
 * scheme.
 */
#include "game/frontend/ControlsHelper.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quorvane {

namespace {
constexpr const char* kKeyboardHelp =
    "W A S D  move        MOUSE  look\n"
    "LEFT BUTTON  fire    RIGHT BUTTON  sights\n"
    "R  reload    Q / WHEEL  next gun\n"
    "SHIFT  run    SPACE  jump    C  crouch\n"
    "ESC  pause    F1  hide this help";
constexpr const char* kGamepadHelp =
    "LEFT STICK  move     RIGHT STICK  look\n"
    "RIGHT TRIGGER  fire  LEFT TRIGGER  sights\n"
    "X  reload    RB  next gun    Y  use\n"
    "A  jump    B  crouch    START  pause\n"
    "F1  hide this help";
constexpr const char* kTouchHelp =
    "LEFT PAD  move       DRAG RIGHT SIDE  look\n"
    "FIRE  shoot    ZOOM  sights\n"
    "SWAP  next gun    II  pause\n"
    "F1  hide this help";
}  // namespace

// Touch wins over the gamepad flag, and the keyboard list is what remains. The result points at a
// string constant, so callers never free it.
const char* ControlsHelper::HelpFor(bool touch, bool gamepad) {
    if (touch)
        return kTouchHelp;
    return gamepad ? kGamepadHelp : kKeyboardHelp;
}

void ControlsHelper::Awake() {
    helpText = GetComponent<Engine::Text>();
    SetShown(false);
}

// Only the two components are disabled, not their object, so this behaviour keeps updating and can
// react to the next F1.
void ControlsHelper::SetShown(bool shown) {
    if (helpText)
        helpText->SetEnabled(shown);
    if (backdrop)
        backdrop->SetEnabled(shown);
}

void ControlsHelper::Update() {
    if (!helpText)
        return;
    // The scheme in use is the last one the player touched.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::JoystickButton0) ||
        Engine::Input::GetKeyDown(Engine::KeyCode::JoystickButton1))
        padShown = true;
    else if (Engine::Input::GetKeyDown(Engine::KeyCode::Mouse0))
        padShown = false;
    // Without a current input system the last known touch state stays.
    if (Engine::InputSystem* input = Engine::InputSystem::Current())
        touchShown = input->touch().visible();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F1))
        SetShown(!helpText->enabled());
    if (helpText->enabled()) {
        const char* help = HelpFor(touchShown, padShown);
        // Writing only on a difference leaves the text untouched while the scheme stays the same.
        if (helpText->text != help)
            helpText->text = help;
    }
}

void ControlsHelper::Describe(Engine::TypeInfo<ControlsHelper>& t) {
    t.Field("helpText", &ControlsHelper::helpText).Field("backdrop", &ControlsHelper::backdrop);
}

}  // namespace Quorvane
