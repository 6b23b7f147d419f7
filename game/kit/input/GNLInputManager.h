#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"
#include "game/kit/input/InputSettings.h"
#include "game/kit/input/KitLinks.h"

namespace Engine {
class Camera;
class Slider;
}  // namespace Engine

namespace Gunline {

enum class EUpdateType : int32_t { Update = 0, LateUpdate = 2, FixedUpdate = 3, OFF = 4 };

// The level's input step: polls the input settings once per step, publishes the move and look
// values, fires the weapon, pauses the kit and locks the cursor; bound actions call the player,
// the camera and the weapons manager directly.
class GNLInputManager : public Engine::Behaviour {
public:
    struct Templates {
        Engine::Ref<Engine::GameObject> hudElements;  ///< The HUD template.
        static void Describe(Engine::TypeInfo<Templates>& t);
    };
    struct Axes {
        std::string moveX = "Joystick Move X";
        std::string moveY = "Joystick Move Y";
        std::string lookX = "Look Horizontal";
        std::string lookY = "Look Vertical";
        static void Describe(Engine::TypeInfo<Axes>& t);
    };
    struct Actions {
        std::string fire = "Fire";
        std::string zoom = "Zoom";
        std::string run = "Run";
        std::string jump = "Jump";
        std::string crouch = "Crouch";
        std::string use = "Use";
        std::string reloadWeapon = "Reload Weapon";
        std::string nextFiremode = "Next Firemode";
        std::string nextAmmotype = "Next Ammotype";
        std::string toSubweapon = "To Subweapon";
        std::string dropWeapon = "Drop Weapon";
        std::string prevWeapon = "Prev Weapon";
        std::string nextWeapon = "Next Weapon";
        std::string pause = "Pause";
        std::string blockCursor = "Block Cursor";
        std::string unblockCursor = "Unblock Cursor";
        static void Describe(Engine::TypeInfo<Actions>& t);
    };

    EUpdateType updateType = EUpdateType::Update;
    Templates templates;
    Axes axes;
    Actions actions;
    Engine::Ref<Engine::Camera> zoom_cam;
    Engine::Ref<Engine::Slider> Slide;
    float sensitivityX = 15.f;
    float sensitivityY = 15.f;
    bool isDelay = false;           ///< The crossbow may fire.
    std::string useButton = "use";  ///< The on-screen button shown while a pickup can be taken.

    static float MoveHorizontal() { return moveHorizontal; }
    static float MoveVertical() { return moveVertical; }
    static float LookHorizontal() { return lookHorizontal; }
    static float LookVertical() { return lookVertical; }
    static bool RunAction() { return runAction; }
    static bool ZoomAction() { return zoomAction; }
    static bool ZoomActionDown() { return zoomActionDown; }
    static bool ZoomActionUp() { return zoomActionUp; }
    static bool GameIsPaused() { return gameIsPaused; }
    static bool PanelShown() { return panelShown; }

    static inline float moveHorizontal = 0.f;
    static inline float moveVertical = 0.f;
    static inline float lookHorizontal = 0.f;
    static inline float lookVertical = 0.f;
    static inline bool runAction = false;
    static inline bool zoomAction = false;
    static inline bool zoomActionDown = false;
    static inline bool zoomActionUp = false;
    static inline bool cursorIsBlocked = true;
    static inline bool gameIsPaused = false;
    static inline bool useOffered = false;  ///< The crosshair rests on a pickup the use action takes.
    static inline bool panelShown = false;  ///< A result panel is up: no play input, the cursor free.

    // The input settings' operations, forwarded.
    static void BindAction(std::string_view name, EActionEvent e, const ActionHandler& h) {
        InputSettings::BindAction(name, e, h);
    }
    static void UnbindAction(std::string_view name, EActionEvent e, const ActionHandler& h) {
        InputSettings::UnbindAction(name, e, h);
    }
    static void BindActionAxis(std::string_view name, EAxisState s, const ActionHandler& h) {
        InputSettings::BindActionAxis(name, s, h);
    }
    static void UnbindActionAxis(std::string_view name, EAxisState s, const ActionHandler& h) {
        InputSettings::UnbindActionAxis(name, s, h);
    }
    static void BindAxis(std::string_view name, const AxisHandler& h) { InputSettings::BindAxis(name, h); }
    static void UnbindAxis(std::string_view name, const AxisHandler& h) {
        InputSettings::UnbindAxis(name, h);
    }
    static bool GetAction(std::string_view name, EActionEvent e) { return InputSettings::GetAction(name, e); }
    static bool GetActionAxis(std::string_view name, EAxisState s) {
        return InputSettings::GetActionAxis(name, s);
    }
    static float GetAxis(std::string_view name) { return InputSettings::GetAxis(name); }

    void BlockCursor();
    void UnblockCursor();
    void Pause();
    // Pauses or resumes the kit: a paused kit takes no play input but the pause key, and frees the cursor.
    void SetPaused(bool paused);
    // A result panel is up (or gone): the level takes no play input and the cursor is free for its buttons.
    static void SetPanelShown(bool shown);
    void AddDelay();
    void PlayerDie() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeInfo<GNLInputManager>& t);

private:
    int useButtonIndex = -1;  ///< useButton in the touch layout, resolved on waking.
    struct Bound {
        const std::string* name;
        ActionHandler handler;
    };

    void MakeSureOfOneHud();
    void BindActions();
    void InputStep();
    void Fire();
    bool IsPlayerAlive() const;
    static void FreeCursor();
    // The free cursor is over one of the UI's buttons, so a press there is the button's.
    static bool PointerOnButton();
    static void ClearHeldInput();

    std::array<Bound, 12> bound{};
    int boundCount = 0;
    // Resolved once on creation; null names log their not-found line when read.
    ActionData* pauseAction = nullptr;
    ActionData* fireAction = nullptr;
    ActionData* zoomActionData = nullptr;
    ActionData* runActionData = nullptr;
    AxisData* moveXAxis = nullptr;
    AxisData* moveYAxis = nullptr;
    int mouseX = -1;
    int mouseY = -1;
    Engine::Ref<IFirstPersonController> controller;
    Engine::Ref<IAlive> playerHealth;
};

}  // namespace Gunline
