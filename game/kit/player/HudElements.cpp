/*
 * Runs the in-level HUD by joining the health bar, crosshair and weapon panel under one component.
 * AwakeHUD publishes the instance and the parts' handles, and has to come before ShowPainScreen
 * and PlayerDie can have an effect. Hits start short colour sequences that are restarted by name,
 * so the newest hit wins. Update eases the HUD group after the head bob, and OnDestroy withdraws
 * the handles.
 */
#include "game/kit/player/HudElements.h"

#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/player/CameraHeadBob.h"
#include "game/kit/player/PlayerCharacter.h"

namespace Gunline {

namespace {
// A missing player counts as not alive, so callers need no null check of their own.
bool PlayerAlive() {
    ICharacter* player = PlayerCharacter::Instance();
    return player && player->isAlive();
}
}  // namespace

// The camera is looked up before SetHudActive, which switches it, and the group's rest pose is
// read before Update starts to move it.
void HudElements::AwakeHUD() {
    m_Instance = this;
    Engine::Camera* cam = GetComponentInChildren<Engine::Camera>(true);
    cameraObj = cam ? cam->gameObject() : nullptr;
    healthBar.Setup();
    crosshair.Setup();
    WeaponInformer::m_Instance = &weaponInformer;
    if (Engine::Transform* group = rotationElements.Get()) {
        nativePosition = group->localPosition();
        nativeRotation = group->localEulerAngles();
    }
    SetHudActive(GameSettings::ShowHud());
}

// The flag is stored even when there is no camera, so isActive reports the last request and not
// what is drawn.
void HudElements::SetHudActive(bool value) {
    m_isActive = value;
    if (Engine::GameObject* cam = cameraObj.Get())
        cam->SetActive(value);
}

void HudElements::ShowPainScreen() {
    HudElements* hud = m_Instance.Get();
    if (!hud || !PlayerAlive())
        return;
    // The running sequence is stopped first, or two fades would write the same colours in turn.
    hud->StopSequence("ClearPainScreen");
    // Clears the arrow as well: a hit without a direction never touches it, so one left by the
    // interrupted sequence would stay on screen.
    hud->healthBar.SetPainColor(Engine::Color(0, 0, 0, 0), true);
    hud->StartSequence("ClearPainScreen", hud->ClearPainScreen());
}

// Holds the overlay at full colour, then fades it. The colour is a local copy, so painColor keeps
// its value for the next hit. The direction is judged once at the start, so the damage position
// should be set before ShowPainScreen is called.
Engine::Sequence HudElements::ClearPainScreen() {
    HealthBar& bar = healthBar;
    Engine::Color c = bar.painColor;
    const bool pointed = bar.damageTargetPosition != Engine::Vector3(0, 0, 0);
    bar.SetPainColor(c, false);
    if (pointed) {
        bar.SetPainColor(c, true);
        bar.PlacePointer();
    }
    // Counted frame by frame so a stopped game time holds the overlay.
    for (float waited = 0.f; waited < bar.painClearDelay;) {
        co_await Engine::NextFrame();
        waited += Engine::Time::deltaTime;
    }
    while (c.a > 0.f) {
        // One unit of alpha per second: with the default delay of 1.2 s and an alpha of 1 the
        // overlay is gone after about 2.2 s.
        c.a -= Engine::Time::deltaTime;
        bar.SetPainColor(c, pointed);
        co_await Engine::NextFrame();
    }
}

void HudElements::ShowDamegeIndicator() {
    if (!PlayerAlive())
        return;
    StopSequence("ClearDamageIndicator");
    crosshair.SetDamageIndicatorColor(Engine::Color(0, 0, 0, 0));
    StartSequence("ClearDamageIndicator", ClearDamageIndicator());
}

// Works like ClearPainScreen but without a hold: the marker begins to fade at once.
Engine::Sequence HudElements::ClearDamageIndicator() {
    Engine::Color c = crosshair.onDamageColor;
    crosshair.SetDamageIndicatorColor(c);
    while (c.a > 0.f) {
        c.a -= Engine::Time::deltaTime;
        crosshair.SetDamageIndicatorColor(c);
        co_await Engine::NextFrame();
    }
}

void HudElements::PlayerDie() {
    HudElements* hud = m_Instance.Get();
    if (!hud)
        return;
    // Both fades must stop before the overlay is painted, or the next frame would overwrite it.
    // The overlay then stays, since ShowPainScreen refuses to start for a dead player.
    hud->StopSequence("ClearPainScreen");
    hud->StopSequence("ClearDamageIndicator");
    if (Engine::Image* screen = hud->healthBar.painScreen.Get())
        screen->color = hud->healthBar.painColor;
    Crosshair::SetActive(ECrosshairView::None);
    Crosshair::SetColor(ECrosshairColor::Normal);
    WeaponInformer::SetActive(false);
    HealthBar::SetActive(false);
}

void HudElements::Update() {
    Engine::Transform* group = rotationElements.Get();
    if (!group)
        return;
    // At 60 frames per second t is about 0.25, so each frame closes a quarter of the remaining gap
    // and the HUD trails the head softly.
    const float t = Engine::Time::smoothDeltaTime * 15.f;
    const Engine::Vector3 lean(nativeRotation.x - 1.25f * CameraHeadBob::xTilt,
                               nativeRotation.y + 3.f * CameraHeadBob::yTilt, nativeRotation.z);
    group->SetLocalRotation(Engine::Quat::Slerp(group->localRotation(), Engine::Quat::Euler(lean), t));
    // The target is built from the rest pose, not the current one, so the offsets do not add up
    // over time. A yPos of 0.02 shifts the group by -2.5 units.
    const Engine::Vector3 target =
        nativePosition + Engine::Vector3(-100.f * CameraHeadBob::xPos, -125.f * CameraHeadBob::yPos, 0.f);
    const Engine::Vector3 p = group->localPosition();
    // On frames longer than 1/15 s t exceeds 1; the clamp keeps the group from overshooting its
    // target.
    const float k = Engine::Mathf::Clamp01(t);
    group->SetLocalPosition(p + (target - p) * k);
}

// Each handle is cleared only if it still points to this component's part, so a newer HUD that has
// already taken over keeps its own.
void HudElements::OnDestroy() {
    // The parts' handles point into this component, so they must not outlive it.
    if (HealthBar::m_Instance == &healthBar)
        HealthBar::m_Instance = nullptr;
    if (Crosshair::m_Instance == &crosshair)
        Crosshair::m_Instance = nullptr;
    if (WeaponInformer::m_Instance == &weaponInformer)
        WeaponInformer::m_Instance = nullptr;
}

void HudElements::Describe(Engine::TypeInfo<HudElements>& t) {
    t.Field("healthBar", &HudElements::healthBar)
        .Field("crosshair", &HudElements::crosshair)
        .Field("weaponInformer", &HudElements::weaponInformer)
        .Field("rotationElements", &HudElements::rotationElements);
}

}  // namespace Gunline
