/*
 * Turns the level's raw input into move and look values, weapon calls, pausing and cursor state.
 * Awake finds the HUD, weapons manager, controller and player, binds handlers in the shared input
 * settings and caches the actions and axes that are polled directly; OnDestroy takes the handlers
 * back. The callback chosen by updateType runs InputStep, which checks for a pause, runs the bound
 * handlers, publishes the polled values in static fields and then fires or selects a weapon. Those
 * statics outlive the component, so waking, pausing, showing a panel and disabling each reset some
 * of them.
 */
#include "game/kit/input/GNLInputManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quat.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/input/SwayState.h"
#include "game/shared/CreatureDamage.h"
#include "game/shared/ProgressKeys.h"

namespace Gunline {

namespace {

constexpr int kCrossbowDamage = 100;  ///< The creature damage value only the crossbow sets.

}  // namespace

void GNLInputManager::Awake() {
    // These flags are static and would otherwise carry a pause or an open panel over from the
    // previous level.
    gameIsPaused = false;
    panelShown = false;
    // Runs before the weapons link is looked up below, so AwakeHUD can't count on this level's
    // weapons manager being linked yet.
    MakeSureOfOneHud();
    if (!Engine::FindObjectOfType<Engine::EventSystem>()) {
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    KitLinks::weapons = Engine::FindObjectOfType<IWeaponsManager>();
    controller = Engine::FindObjectOfType<IFirstPersonController>();
    if (Engine::GameObject* player = Engine::GameObject::FindWithTag("Player")) {
        playerHealth = player->GetComponent<IAlive>();
    }
    // The weapons link and the controller must be set by now, because BindActions builds its
    // handlers from them.
    BindActions();

    // These are polled in InputStep instead of bound, so their database entries are looked up once
    // here rather than by name on each step.
    pauseAction = InputSettings::FindAction(actions.pause);
    fireAction = InputSettings::FindAction(actions.fire);
    zoomActionData = InputSettings::FindAction(actions.zoom);
    runActionData = InputSettings::FindAction(actions.run);
    moveXAxis = InputSettings::FindAxis(axes.moveX);
    moveYAxis = InputSettings::FindAxis(axes.moveY);
    mouseX = Engine::Input::FindAxis("Mouse X");
    mouseY = Engine::Input::FindAxis("Mouse Y");
    useOffered = false;
    // Without an input system the index stays at -1, and Update then offers no touch button.
    if (Engine::InputSystem* input = Engine::InputSystem::Current())
        useButtonIndex = input->mapping().FindTouchButton(useButton);
}

void GNLInputManager::MakeSureOfOneHud() {
    // The first HUD found is kept and the game objects of the others are destroyed. A second HUD
    // component on the kept object is left alone, since destroying its object would take the kept
    // HUD with it.
    std::vector<IHudElements*> huds = Engine::FindObjectsOfType<IHudElements>();
    IHudElements* hud = nullptr;
    for (IHudElements* h : huds) {
        auto* c = dynamic_cast<Engine::Component*>(h);
        if (!hud) {
            hud = h;
        } else if (c && c->gameObject() != dynamic_cast<Engine::Component*>(hud)->gameObject()) {
            Engine::Destroy(c->gameObject());
        }
    }
    if (!hud) {
        if (!templates.hudElements) {
            Engine::Log::Error("UI template is not setup. Error in: " + gameObject()->name);
            return;
        }
        Engine::GameObject* copy = Engine::Instantiate(templates.hudElements.Get(), Engine::Vector3(0, 0, 0),
                                                       Engine::Quat::Identity());
        hud = copy->GetComponent<IHudElements>();
    }
    // The link is null when the template's copy has no IHudElements component, so readers test it
    // before use, as SetPaused does.
    KitLinks::hud = hud;
    if (hud)
        hud->AwakeHUD();
}

void GNLInputManager::BindActions() {
    // Binds one handler to the Down event and records it for OnDestroy. An empty handler is
    // neither bound nor recorded, so boundCount can end up below the number of calls.
    auto bind = [this](const std::string& name, ActionHandler handler) {
        if (handler.empty())
            return;
        InputSettings::BindAction(name, EActionEvent::Down, handler);
        // The record points at the name inside this manager's own actions, which lives as long as
        // the record does. The array has room for 12 entries and there are 12 calls below, so
        // another binding needs a larger array.
        bound[static_cast<size_t>(boundCount++)] = Bound{&name, std::move(handler)};
    };
    // A target the level lacks gets no handler: its action simply calls nothing.
    IFirstPersonController* fpc = controller.Get();
    IItemUser* camera = Engine::FindObjectOfType<IItemUser>();
    IWeaponsManager* w = KitLinks::weapons.Get();
    bind(actions.jump, fpc ? ActionHandler::Of<&IFirstPersonController::Jump>(fpc) : ActionHandler());
    bind(actions.crouch, fpc ? ActionHandler::Of<&IFirstPersonController::Crouch>(fpc) : ActionHandler());
    bind(actions.use, camera ? ActionHandler::Of<&IItemUser::UseItem>(camera) : ActionHandler());
    bind(actions.reloadWeapon, w ? ActionHandler::Of<&IWeaponsManager::ReloadWeapon>(w) : ActionHandler());
    bind(actions.nextFiremode, w ? ActionHandler::Of<&IWeaponsManager::SwitchFiremode>(w) : ActionHandler());
    bind(actions.nextAmmotype, w ? ActionHandler::Of<&IWeaponsManager::SwitchAmmotype>(w) : ActionHandler());
    bind(actions.toSubweapon,
         w ? ActionHandler::Of<&IWeaponsManager::SwitchToSubWeapon>(w) : ActionHandler());
    bind(actions.dropWeapon, w ? ActionHandler::Of<&IWeaponsManager::DropCurrentWeapon>(w) : ActionHandler());
    bind(actions.prevWeapon,
         w ? ActionHandler::Of<&IWeaponsManager::SelectPreviousWeapon>(w) : ActionHandler());
    bind(actions.nextWeapon, w ? ActionHandler::Of<&IWeaponsManager::SelectNextWeapon>(w) : ActionHandler());
    // These two capture this manager itself, so leaving them bound after it is destroyed would let
    // a key press call into a dead object.
    bind(actions.blockCursor, ActionHandler::Of<&GNLInputManager::BlockCursor>(this));
    bind(actions.unblockCursor, ActionHandler::Of<&GNLInputManager::UnblockCursor>(this));
}

void GNLInputManager::OnDestroy() {
    // The settings outlive the level: take back what this manager bound.
    for (int i = 0; i < boundCount; ++i) {
        // Unbinding needs the same name, event and handler that were bound; that is why the
        // handler is stored and not rebuilt from links that may have changed.
        InputSettings::UnbindAction(*bound[static_cast<size_t>(i)].name, EActionEvent::Down,
                                    bound[static_cast<size_t>(i)].handler);
    }
    boundCount = 0;
}

void GNLInputManager::Start() {
    GameSettings::UpdateMixerVolumes();
    // One stored sensitivity serves both axes. sensitivityX is the fallback passed in, so with X
    // at 15, Y at 10 and nothing stored, both become 15.
    sensitivityX = sensitivityY = Engine::Prefs::GetFloat(Quorvane::ProgressKeys::Sensitivity, sensitivityX);
    // The crossbow starts ready; until this runs, Fire holds its shot back.
    isDelay = true;
}

// The input step runs here only if updateType asks for it, but the touch button and zoom handling
// below run on each Update whatever the type. With OFF, none of the three callbacks runs the step.
void GNLInputManager::Update() {
    if (updateType == EUpdateType::Update)
        InputStep();
    if (Engine::InputSystem* input = Engine::InputSystem::Current(); input && useButtonIndex >= 0)
        input->touch().Offer(useButtonIndex, useOffered);
    // While zoom_game is off, the field of view and the slider are written again on each update,
    // so a value set elsewhere doesn't last.
    if (!SwayState::zoom_game) {
        if (Engine::Camera* cam = zoom_cam.Get())
            cam->fieldOfView = 60.f;
        if (Engine::Slider* slider = Slide.Get())
            slider->SetValue(40.f);
    }
}

void GNLInputManager::LateUpdate() {
    if (updateType == EUpdateType::LateUpdate)
        InputStep();
}

void GNLInputManager::FixedUpdate() {
    if (updateType == EUpdateType::FixedUpdate)
        InputStep();
}

// One polling step. The order matters: pause first, then bound handlers, then the published
// values, then weapons. A shown panel stops all of it, including the pause key.
void GNLInputManager::InputStep() {
    if (panelShown)
        return;
    // Read before a pause returns, so the key that paused also resumes; the step that pauses still
    // runs, the one that resumes polls nothing else.
    const bool wasPaused = gameIsPaused;
    if (InputSettings::GetAction(pauseAction, actions.pause, EActionEvent::Down))
        Pause();
    if (wasPaused)
        return;

    // Handlers run before the values below are refreshed, so a handler that reads MoveHorizontal
    // or ZoomAction sees what the previous step left there.
    InputSettings::RunActions();
    InputSettings::RunActionAxis();
    InputSettings::RunAxis();

    // The pause flag is tested again because Pause may have freed the cursor earlier in this same
    // step, and locking here would undo that. A BlockCursor or UnblockCursor handler that has just
    // run takes effect at once.
    if (cursorIsBlocked && !gameIsPaused && Engine::Time::timeSinceLevelLoad > 0.1) {
        Engine::Cursor::lockState = Engine::CursorLockMode::Locked;
        Engine::Cursor::visible = false;
    }

    // The cached entry saves a search by name; without one, the lookup by name logs the missing
    // axis and yields 0.
    moveHorizontal = moveXAxis ? InputSettings::GetAxisValue(*moveXAxis) : InputSettings::GetAxis(axes.moveX);
    moveVertical = moveYAxis ? InputSettings::GetAxisValue(*moveYAxis) : InputSettings::GetAxis(axes.moveY);
    lookHorizontal =
        (mouseX >= 0 ? Engine::Input::GetAxis(mouseX) : Engine::Input::GetAxis("Mouse X")) * sensitivityX;
    lookVertical =
        (mouseY >= 0 ? Engine::Input::GetAxis(mouseY) : Engine::Input::GetAxis("Mouse Y")) * sensitivityY;

    runAction = InputSettings::GetAction(runActionData, actions.run, EActionEvent::Press);
    zoomAction = InputSettings::GetAction(zoomActionData, actions.zoom, EActionEvent::Press);
    zoomActionDown = InputSettings::GetAction(zoomActionData, actions.zoom, EActionEvent::Down);
    zoomActionUp = InputSettings::GetAction(zoomActionData, actions.zoom, EActionEvent::Up);

    Fire();

    IWeaponsManager* weapons = KitLinks::weapons.Get();
    // Number keys 1 to 9 map to indices 0 to 8, so key 3 selects index 2. This relies on the key
    // codes following one another from Alpha1. If several go down together, the lowest digit wins.
    for (int i = 0; i < 9; ++i) {
        const auto key = static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha1) + i);
        if (!Engine::Input::GetKeyDown(key))
            continue;
        if (weapons)
            weapons->SelectWeaponByIndex(i);
        break;
    }
}

// Fires while the action is held, and otherwise resets the weapon. Running or pointing at a button
// counts as not firing, so either one also leads to WeaponReset.
void GNLInputManager::Fire() {
    IWeaponsManager* weapons = KitLinks::weapons.Get();
    const IFirstPersonController* fpc = controller.Get();
    const bool running = fpc && fpc->isRunning();
    if (InputSettings::GetAction(fireAction, actions.fire, EActionEvent::Press) && !running &&
        !PointerOnButton()) {
        // The damage value doubles as the sign that the crossbow is in hand; other weapons are
        // called on each step and left to time their own shots.
        if (Quorvane::CreatureDamage::damage == kCrossbowDamage) {
            // The crossbow looses at most one bolt a second, however long fire is held.
            if (!isDelay)
                return;
            if (weapons)
                weapons->WeaponFire();
            // AddDelay is called by name, so the string must match the message registered in
            // Describe. A bolt at 5.0 s clears isDelay, and the next can follow from about 6.0 s.
            // Returning early in between also leaves WeaponReset uncalled.
            Invoke("AddDelay", 1.f);
            isDelay = false;
        } else if (weapons) {
            weapons->WeaponFire();
        }
    } else if (weapons) {
        weapons->WeaponReset();
    }
}

// Tells a player that was never found from one that is gone: with no block the answer is true, but
// a block whose Get() gives null counts as not alive.
bool GNLInputManager::IsPlayerAlive() const {
    // A level without a player has nobody dead, so the kit can still be paused there.
    if (!playerHealth.Block())
        return true;
    const IAlive* h = playerHealth.Get();
    return h && h->isAlive();
}

// Toggles the pause, but does nothing in either direction once the player is dead. SetPaused makes
// no such check.
void GNLInputManager::Pause() {
    if (!IsPlayerAlive())
        return;
    SetPaused(!gameIsPaused);
}

void GNLInputManager::SetPaused(bool paused) {
    // Asking for the current state again changes nothing, so the held input and the cursor aren't
    // reset twice.
    if (paused == gameIsPaused)
        return;
    gameIsPaused = paused;
    if (paused) {
        // Nothing held before the pause carries on behind it.
        ClearHeldInput();
        FreeCursor();
    }
    // With the HUD option off, the HUD is left untouched, so resuming can't bring back one the
    // player has hidden. The cursor isn't locked here either; the next full InputStep does that if
    // cursorIsBlocked is still set.
    if (GameSettings::ShowHud()) {
        if (IHudElements* hud = KitLinks::hud.Get())
            hud->SetActive(!gameIsPaused);
    }
}

// Works apart from the pause flag and leaves the HUD as it is. Hiding the panel just lets
// InputStep run again, and that step locks the cursor if it should be locked.
void GNLInputManager::SetPanelShown(bool shown) {
    panelShown = shown;
    if (shown) {
        ClearHeldInput();
        FreeCursor();
    }
}

// Leaves cursorIsBlocked alone, so this release is temporary: play takes the cursor back
// afterwards. UnblockCursor is the lasting one.
void GNLInputManager::FreeCursor() {
    Engine::Cursor::lockState = Engine::CursorLockMode::None;
    Engine::Cursor::visible = true;
}

void GNLInputManager::AddDelay() {
    isDelay = true;
}

void GNLInputManager::BlockCursor() {
    // A click on one of the level's buttons is the button's, not a click back into the game.
    if (!PointerOnButton())
        cursorIsBlocked = true;
}

// A locked cursor has no meaningful position on the UI, so it is never on a button.
bool GNLInputManager::PointerOnButton() {
    if (Engine::Cursor::lockState == Engine::CursorLockMode::Locked)
        return false;
    const Engine::UISystem* ui = Engine::UISystem::Current();
    if (!ui)
        return false;
    // The input layer counts from the bottom left; the UI from the top left.
    const Engine::Vector2 mouse = Engine::Input::mousePosition();
    Engine::Selectable* owner = nullptr;
    // On a screen 1080 high, a mouse y of 100 becomes a UI y of 980. A hit counts only if it also
    // has an owning Selectable, so plain graphics don't block firing.
    return ui->Raycast(Engine::Vector2(mouse.x, static_cast<float>(Engine::Screen::height()) - mouse.y),
                       owner) &&
           owner;
}

// The flag has to be cleared as well, or InputStep would lock the cursor again later in the same
// step.
void GNLInputManager::UnblockCursor() {
    cursorIsBlocked = false;
    FreeCursor();
}

// The published values are static, so without this, readers would go on seeing the last movement
// after the manager stops polling.
void GNLInputManager::OnDisable() {
    ClearHeldInput();
}

void GNLInputManager::ClearHeldInput() {
    moveHorizontal = moveVertical = lookHorizontal = lookVertical = 0.f;
    zoomAction = zoomActionDown = zoomActionUp = runAction = false;
}

void GNLInputManager::Templates::Describe(Engine::TypeInfo<Templates>& t) {
    t.Field("hudElements", &Templates::hudElements);
}

void GNLInputManager::Axes::Describe(Engine::TypeInfo<Axes>& t) {
    t.Field("moveX", &Axes::moveX)
        .Field("moveY", &Axes::moveY)
        .Field("lookX", &Axes::lookX)
        .Field("lookY", &Axes::lookY);
}

void GNLInputManager::Actions::Describe(Engine::TypeInfo<Actions>& t) {
    t.Field("fire", &Actions::fire)
        .Field("zoom", &Actions::zoom)
        .Field("run", &Actions::run)
        .Field("jump", &Actions::jump)
        .Field("crouch", &Actions::crouch)
        .Field("use", &Actions::use)
        .Field("reloadWeapon", &Actions::reloadWeapon)
        .Field("nextFiremode", &Actions::nextFiremode)
        .Field("nextAmmotype", &Actions::nextAmmotype)
        .Field("toSubweapon", &Actions::toSubweapon)
        .Field("dropWeapon", &Actions::dropWeapon)
        .Field("prevWeapon", &Actions::prevWeapon)
        .Field("nextWeapon", &Actions::nextWeapon)
        .Field("pause", &Actions::pause)
        .Field("blockCursor", &Actions::blockCursor)
        .Field("unblockCursor", &Actions::unblockCursor);
}

// Registers the configurable fields and the methods that can be called by name. Run-time state
// such as isDelay and the cached indices is not listed, because Awake and Start set it up.
void GNLInputManager::Describe(Engine::TypeInfo<GNLInputManager>& t) {
    t.Field("updateType", &GNLInputManager::updateType)
        .Field("templates", &GNLInputManager::templates)
        .Field("axes", &GNLInputManager::axes)
        .Field("actions", &GNLInputManager::actions)
        .Field("zoom_cam", &GNLInputManager::zoom_cam)
        .Field("Slide", &GNLInputManager::Slide)
        .Field("sensitivityX", &GNLInputManager::sensitivityX)
        .Field("sensitivityY", &GNLInputManager::sensitivityY)
        .Field("useButton", &GNLInputManager::useButton)
        .Message("BlockCursor", &GNLInputManager::BlockCursor)
        .Message("UnblockCursor", &GNLInputManager::UnblockCursor)
        .Message("Pause", &GNLInputManager::Pause)
        .Message("AddDelay", &GNLInputManager::AddDelay)
        .Message("PlayerDie", &GNLInputManager::PlayerDie);
}

}  // namespace Gunline
