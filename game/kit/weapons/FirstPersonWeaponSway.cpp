/*
 * Moves the player's weapon model frame by frame and turns the player's state into aim spread.
 * Update handles ironsight input and pivot edits; LateUpdate then applies drift, turning lag and
 * dispersion. Zooming and lowering or raising run as named sequences over several frames, and
 * shared SwayState flags keep them apart: while ironsightZooming is set the zoom sequence owns the
 * pivot's position, and while isChanging is set Update takes no zoom input. Awake has to come
 * first, since it records the rest pose and base dispersion the later steps work from.
 */
#include "game/kit/weapons/FirstPersonWeaponSway.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/player/CameraHeadBob.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/WeaponsManager.h"

namespace Gunline {

namespace {
using Engine::Mathf;
using Engine::Quat;
using Engine::Time;
using Engine::Vector3;

constexpr const char* kZoomIn = "IronsightZoom";
constexpr const char* kZoomOut = "IronsightUnzoom";
constexpr const char* kDrop = "Drop";

float RoundTo(float v, int digits) {
    const float scale = std::pow(10.f, static_cast<float>(digits));
    return std::round(v * scale) / scale;
}

// Compares lengths after rounding to the given decimals, so a damped value that only creeps toward
// its target can count as arrived: with 2 digits, 44.996 and 45 both become 45.00.
bool SameLength(Vector3 a, Vector3 b, int digits) {
    return RoundTo(glm::length(a), digits) == RoundTo(glm::length(b), digits);
}
}  // namespace

void FirstPersonWeaponSway::Awake() {
    SwayState::zoom_game = false;
    SwayState::isChanging = false;
    SwayState::ironsightZooming = false;
    SwayState::ironsightZoomed = false;
    // The tighter border for the ironsight view; a borderSize of 25 gives about 9.09 degrees. Both
    // sizes are stored because the zoom overwrites borderSize itself.
    halfBorderSize = borderSize / 2.75f;
    fullBorderSize = borderSize;

    m_Transform = transform();
    m_Parent = transform()->parent();
    m_Animation = GetComponentInChildren<Engine::Animation>(true);
    dropinRotation = transform()->localEulerAngles();
    if (Engine::Animation* anim = m_Animation.Get()) {
        if (fireClip) {
            if (!anim->GetState(fireClip->name))
                anim->AddClip(fireClip);
            if (Engine::AnimationState* s = anim->GetState(fireClip->name)) {
                s->speed = fireAnimSpeed;
                s->layer = 0;
            }
        }
        if (reloadClip) {
            if (!anim->GetState(reloadClip->name))
                anim->AddClip(reloadClip);
            if (Engine::AnimationState* s = anim->GetState(reloadClip->name)) {
                s->speed = reloadAnimSpeed;
                s->layer = 1;
            }
        }
    }
    // Must be read before SetPivot below, which overwrites the pivot's position and places the
    // model from this one.
    if (m_Parent)
        parentPosition = m_Parent->localPosition();

    m_Firearm = GetComponentInParent<Firearms>();
    if (Firearms* f = m_Firearm.Get()) {
        // Spread writes its result back into the firearm's dispersion, so the starting value is
        // kept as the base to multiply.
        nativeDispersion = f->dispersion;
    } else {
        meleeWeapon = true;
        useIronsighting = false;
    }
    crowbar = m_Parent && m_Parent->gameObject()->name == "Crowbar0";

    SetPivot();
    noisePosition = nativePosition;
    if (m_Parent)
        m_Parent->SetLocalPosition(nativePosition);
}

// Moves the turning point without shifting the model: the pivot goes to pivotPosition and the
// model gets the opposite offset, so with an unrotated, unscaled pivot the two still add up to
// parentPosition. On one axis, a parentPosition of 0.5 and a pivotPosition of 0.2 put the model at
// 0.3 below a pivot at 0.2.
void FirstPersonWeaponSway::SetPivot() {
    transform()->SetLocalPosition(parentPosition - pivotPosition);
    if (m_Parent)
        m_Parent->SetLocalPosition(pivotPosition);
    nativePosition = pivotPosition;
    prevPivotPosition = pivotPosition;
}

void FirstPersonWeaponSway::Start() {
    cameraTransform = PlayerCamera::m_Transform();
    if (ICharacter* player = PlayerCharacter::Instance())
        playerTransform = player->m_Transform();
    if (Engine::Camera* main = PlayerCamera::mainCamera.Get())
        mainCamNativeFOV = main->fieldOfView;
    if (Engine::Camera* second = PlayerCamera::secondCamera())
        secondCamNativeFOV = second->fieldOfView;
}

void FirstPersonWeaponSway::OnEnable() {
    SwayState::moveSpeed = useSway ? fpMoveSpeed : 1.f;
    instance = this;
}

void FirstPersonWeaponSway::RefreshPlaying() const {
    // The flag is shared by all sways, so only the active one may write it; another model at rest
    // would otherwise clear it.
    if (instance.Get() == this)
        SwayState::isPlaying = m_Animation && m_Animation->isPlaying();
}

void FirstPersonWeaponSway::Update() {
    RefreshPlaying();
    if (useIronsighting && !meleeWeapon && !SwayState::isPlaying && !SwayState::isChanging)
        IronsightControl();
    if (pivotPosition != prevPivotPosition)
        SetPivot();
    // Reloading forces the ironsight view closed. StartUnzoom clears zoom_game, so the next frame
    // does not start the sequence again.
    if (!crowbar && m_Firearm && m_Firearm->isReloading && SwayState::zoom_game)
        StartUnzoom();
}

void FirstPersonWeaponSway::IronsightControl() {
    if (FirstPersonController::running || SwayState::ironsightZooming)
        return;
    const bool zoomed = SwayState::ironsightZoomed;
    switch (WeaponsManager::IronsightingMode()) {
        case EIronsightingMode::Press:
            if (GNLInputManager::ZoomAction() && !zoomed)
                StartZoom();
            else if (!GNLInputManager::ZoomAction() && zoomed)
                StartUnzoom();
            break;
        case EIronsightingMode::Click:
            if (GNLInputManager::ZoomActionDown())
                zoomed ? StartUnzoom() : StartZoom();
            break;
        // A release while the weapon is still zooming in is dropped by the early return above, so
        // a quick tap leaves the view zoomed until the next press, while a longer hold ends on
        // release.
        case EIronsightingMode::Mixed:
            if (GNLInputManager::ZoomActionDown())
                zoomed ? StartUnzoom() : StartZoom();
            else if (GNLInputManager::ZoomActionUp() && zoomed)
                StartUnzoom();
            break;
    }
}

// zoom_game flips at once, while ironsightZoomed waits for ZoomSequence to arrive. The opposite
// sequence is stopped first because both would write the same pivot, cameras and flags.
void FirstPersonWeaponSway::StartZoom() {
    Crosshair::SetActive(ECrosshairView::None);
    SwayState::zoom_game = true;
    StopSequence(kZoomOut);
    StartSequence(kZoomIn, ZoomSequence(true));
}

void FirstPersonWeaponSway::StartUnzoom() {
    SwayState::zoom_game = false;
    StopSequence(kZoomIn);
    StartSequence(kZoomOut, ZoomSequence(false));
    Crosshair::SetActive(ECrosshairView::OnlyPoint);
}

// Does nothing during a transition or when not zoomed, so Sway can call it on each running frame
// and still start only one sequence.
void FirstPersonWeaponSway::IronsightUnzoom() {
    FirstPersonWeaponSway* active = instance.Get();
    if (!active || !SwayState::ironsightZoomed || SwayState::ironsightZooming)
        return;
    active->StopSequence(kZoomIn);
    active->StartSequence(kZoomOut, active->ZoomSequence(false));
}

// Eases the pivot and both cameras, then snaps them to their targets and publishes the new state.
// The pivot alone decides when the zoom ends.
Engine::Sequence FirstPersonWeaponSway::ZoomSequence(bool zoomIn) {
    SwayState::ironsightZooming = true;
    Engine::Camera* main = PlayerCamera::mainCamera.Get();
    Engine::Camera* second = PlayerCamera::secondCamera();
    const float mainTarget = zoomIn ? mainCamNativeFOV - zoomFOV : mainCamNativeFOV;
    const float secondTarget = zoomIn ? secondCamNativeFOV - zoomFOV : secondCamNativeFOV;
    while (SwayState::ironsightZooming) {
        const float s = ironsightSmoothing * Time::smoothDeltaTime;
        // Recomputed on each pass because the idle drift keeps moving; aiming at the drifting
        // point avoids a jump when Sway takes the position back.
        noisePosition = (zoomIn ? zoomPos : nativePosition) + Vector3(idleX, idleY, 0.f);
        if (main)
            main->fieldOfView = Mathf::SmoothDamp(main->fieldOfView, mainTarget, camFovVel, s);
        if (second)
            second->fieldOfView = Mathf::SmoothDamp(second->fieldOfView, secondTarget, camFovVel, s);
        Engine::Transform* pivot = m_Parent.Get();
        const Vector3 at =
            pivot ? Mathf::SmoothDamp(pivot->localPosition(), noisePosition, zoomVel, s) : noisePosition;
        if (pivot)
            pivot->SetLocalPosition(at);
        if (SameLength(at, noisePosition, ironsightingDigits)) {
            SwayState::ironsightZooming = false;
            SwayState::ironsightZoomed = zoomIn;
            if (pivot)
                pivot->SetLocalPosition(noisePosition);
            if (main)
                main->fieldOfView = mainTarget;
            if (second)
                second->fieldOfView = secondTarget;
            borderSize = zoomIn ? halfBorderSize : fullBorderSize;
            SwayState::moveSpeed = zoomIn ? fpMoveSpeed * ironsightMoveSpeed : fpMoveSpeed;
        }
        co_await Engine::NextFrame();
    }
}

void FirstPersonWeaponSway::LateUpdate() {
    RefreshPlaying();
    Sway();
    Spread();
}

void FirstPersonWeaponSway::Sway() {
    Engine::Transform* pivot = m_Parent.Get();
    if (!pivot)
        return;
    const float sdt = Time::smoothDeltaTime;
    const bool zoomed = SwayState::ironsightZoomed;
    const bool zooming = SwayState::ironsightZooming;
    if (useSway) {
        const float t = static_cast<float>(Time::time);
        idleX = std::sin(t * 1.25f) + CameraHeadBob::xPos * 50.f;
        idleY = std::sin(t * 1.5f) + CameraHeadBob::yPos * 50.f;
        // The divider sets the size of the drift: it heads for 400 at rest, 800 while moving and
        // 1600 when zoomed, and a larger value means a steadier weapon. It changes by 1000 per
        // second, so going from 400 to 1600 takes about 1.2 s, and a sine peak of 1 shrinks from
        // 0.0025 to 0.000625 units.
        const float step = sdt * 1000.f;
        if (zoomed) {
            if (divider < 1600.f)
                divider += step;
        } else if (FirstPersonController::isMoving) {
            if (divider < 800.f)
                divider += step;
            else if (divider > 800.f)
                divider -= step;
        } else if (divider > 400.f) {
            divider -= step;
        }
        idleX /= divider;
        idleY /= divider;
        // Starting again from the rest point keeps the drift added below from piling up. During a
        // zoom the sequence sets noisePosition instead, using the idleX and idleY worked out here.
        if (!zooming)
            noisePosition = zoomed ? zoomPos : nativePosition;
    } else {
        idleX = idleY = 0.f;
    }
    if (!zooming) {
        noisePosition += Vector3(idleX, idleY, 0.f);
        pivot->SetLocalPosition(noisePosition);
    }
    if (!useSway)
        return;

    // The model trails the view by the turn of the last two frames.
    Vector3 look = cameraTransform ? cameraTransform->localEulerAngles() : Vector3(0.f);
    if (playerTransform)
        look += playerTransform->localEulerAngles();
    const float fixedStep = Time::fixedDeltaTime;
    const Vector3 v = (look - prevRotation) / fixedStep;
    // The fixed step cancels out: turns of 2 and then 3 degrees give a target of -5. A wrap from
    // 359 to 1 after a still frame gives 358, which is the same angle as -2.
    const Vector3 target = (v + prevVelocity) * -fixedStep;
    prevRotation = look;
    prevVelocity = v;
    const float dt = sdt > 0.f ? sdt : Time::deltaTime;
    const float st = swaySmoothing * sdt;
    const Vector3 angles = pivot->localEulerAngles();
    float x = Mathf::SmoothDampAngle(angles.x, target.x, vel01, st, Mathf::Infinity, dt);
    float y = Mathf::SmoothDampAngle(angles.y, target.y, vel02, st, Mathf::Infinity, dt);
    float z = Mathf::SmoothDampAngle(angles.z, target.z, vel03, st, Mathf::Infinity, dt);
    const bool running = FirstPersonController::running;
    if (running) {
        IronsightUnzoom();
        x = x - runOffset.x - 10.f * CameraHeadBob::yPos;
        y = y - runOffset.y + 15.f * CameraHeadBob::xPos;
        z = z + runOffset.z;
    }
    pivot->SetLocalRotation(Quat::Slerp(pivot->localRotation(), Quat::Euler(x, y, z), sdt * 25.f));

    Engine::Transform* cam = cameraTransform.Get();
    // Running is exempt, since the run pose may itself lie outside the border.
    if (cam && !running && Engine::Vec::Angle(pivot->forward(), cam->forward()) > borderSize) {
        const float s = Mathf::Sign(GNLInputManager::LookHorizontal());
        const Vector3 edge =
            Quat::Rotate(Quat::AngleAxis(-s * borderSize, Vector3(0.f, 1.f, 0.f)), cam->forward());
        // Pulled toward the edge by a share per frame rather than clamped, so a fast turn can pass
        // the border for a moment.
        pivot->SetRotation(Quat::Slerp(pivot->rotation(), Quat::LookRotation(edge), sdt * 20.f));
    }
}

void FirstPersonWeaponSway::Spread() {
    // Out of the player's view nobody moves the weapon, so it keeps its editor spread.
    Firearms* firearm = m_Firearm.Get();
    if (!firearm || !useIronsighting || !cameraTransform)
        return;
    float a = 1.f;
    if (FirstPersonController::isMoving)
        a += addMove;
    if (GNLInputManager::LookHorizontal() != 0.f || GNLInputManager::LookVertical() != 0.f)
        a += addLook;
    if (FirstPersonController::running || !FirstPersonController::isGrounded)
        a += addRunAndInAir;
    // Crouching scales the whole sum: moving and looking give 1 + 0.85 + 0.4 = 2.25, and a factor
    // of 0.55 brings that to about 1.24. From a native dispersion of 50 this settles near 62, or
    // 31 when zoomed with a factor of 0.5.
    if (FirstPersonController::isCrouched)
        a *= crouched;
    multiplier = Mathf::SmoothDamp(multiplier, a, magVel, 5.f * Time::smoothDeltaTime);
    firearm->dispersion =
        nativeDispersion * (SwayState::ironsightZoomed ? ironsightDispersion : 1.f) * multiplier;
    Crosshair::UpdatePosition(firearm->dispersion);
}

void FirstPersonWeaponSway::PlayFireAnimation() {
    Engine::Animation* anim = m_Animation.Get();
    // zoom_game is set as soon as zooming starts, so the fire clip is already skipped on the way
    // in.
    if (!fireClip || !anim || SwayState::zoom_game)
        return;
    if (Engine::AnimationState* s = anim->GetState(fireClip->name))
        s->speed = fireAnimSpeed;
    anim->Rewind(fireClip->name);
    anim->Play(fireClip->name, Engine::Animation::PlayMode::StopAll);
    // Updates the shared flag within this call, so a melee swing asked for before the next Update
    // already sees the clip playing.
    RefreshPlaying();
}

void FirstPersonWeaponSway::PlayReloadAnimation() {
    Engine::Animation* anim = m_Animation.Get();
    if (!anim)
        return;
    // Runs even without a reload clip, so a fire clip does not play on into the reload.
    anim->Stop();
    if (reloadClip) {
        Engine::Log::Debug(reloadClip->name);
        if (Engine::AnimationState* s = anim->GetState(reloadClip->name))
            s->speed = reloadAnimSpeed;
        anim->Rewind(reloadClip->name);
        anim->CrossFade(reloadClip->name, 0.33f, Engine::Animation::PlayMode::StopAll);
    }
    RefreshPlaying();
}

float FirstPersonWeaponSway::ReloadClipLength() const {
    return reloadClip ? reloadClip->length() : -1.f;
}

void FirstPersonWeaponSway::DropoutAnimation() {
    // Set before the sequence starts, so zoom input is blocked from this call on. Raising uses the
    // same sequence name, so each change stops the other before it begins.
    SwayState::isChanging = true;
    StopSequence(kDrop);
    StartSequence(kDrop, DropSequence(dropinRotation, dropoutRotation));
}

void FirstPersonWeaponSway::DropinAnimation() {
    SwayState::isChanging = true;
    StopSequence(kDrop);
    StartSequence(kDrop, DropSequence(dropoutRotation, dropinRotation));
}

// Turns the model itself, so a change can run while Sway turns the pivot. isChanging is cleared
// only on arrival, so code that stops this sequence early has to clear the flag itself, as
// FullReset does.
Engine::Sequence FirstPersonWeaponSway::DropSequence(Vector3 from, Vector3 to) {
    // Tracked here rather than read back, so angles below 0 or past 360 do not wrap midway.
    Vector3 angles = from;
    transform()->SetLocalEulerAngles(angles);
    while (true) {
        angles = Mathf::SmoothDamp(angles, to, velRotation, dropoutSmoothing * Time::smoothDeltaTime);
        transform()->SetLocalEulerAngles(angles);
        if (SameLength(angles, to, 2))
            break;
        co_await Engine::NextFrame();
    }
    transform()->SetLocalEulerAngles(to);
    SwayState::isChanging = false;
}

void FirstPersonWeaponSway::FullReset() {
    FirstPersonWeaponSway* active = instance.Get();
    if (!active)
        return;
    // Stopped first, or a running zoom or change would move the weapon again after the reset. The
    // flags still tell what was under way, so they are cleared last.
    active->StopAllSequences();
    if ((SwayState::ironsightZoomed || SwayState::ironsightZooming) && active->m_Parent)
        active->m_Parent->SetLocalPosition(active->nativePosition);
    if (SwayState::isChanging)
        active->transform()->SetLocalEulerAngles(active->dropoutRotation);
    if (active->m_Animation && active->m_Animation->isPlaying())
        active->m_Animation->Stop();
    SwayState::isChanging = false;
    SwayState::ironsightZooming = false;
    SwayState::ironsightZoomed = false;
}

// Lists the settings only; values worked out at run time, such as nativeDispersion and divider,
// are left out.
void FirstPersonWeaponSway::Describe(Engine::TypeInfo<FirstPersonWeaponSway>& t) {
    t.Field("useSway", &FirstPersonWeaponSway::useSway)
        .Field("swaySmoothing", &FirstPersonWeaponSway::swaySmoothing)
        .Field("borderSize", &FirstPersonWeaponSway::borderSize)
        .Field("fpMoveSpeed", &FirstPersonWeaponSway::fpMoveSpeed)
        .Field("fireClip", &FirstPersonWeaponSway::fireClip)
        .Field("fireAnimSpeed", &FirstPersonWeaponSway::fireAnimSpeed)
        .Field("reloadClip", &FirstPersonWeaponSway::reloadClip)
        .Field("reloadAnimSpeed", &FirstPersonWeaponSway::reloadAnimSpeed)
        .Field("dropoutSmoothing", &FirstPersonWeaponSway::dropoutSmoothing)
        .Field("dropoutRotation", &FirstPersonWeaponSway::dropoutRotation)
        .Field("runOffset", &FirstPersonWeaponSway::runOffset)
        .Field("useIronsighting", &FirstPersonWeaponSway::useIronsighting)
        .Field("ironsightSmoothing", &FirstPersonWeaponSway::ironsightSmoothing)
        .Field("ironsightDispersion", &FirstPersonWeaponSway::ironsightDispersion)
        .Field("addMove", &FirstPersonWeaponSway::addMove)
        .Field("addLook", &FirstPersonWeaponSway::addLook)
        .Field("addRunAndInAir", &FirstPersonWeaponSway::addRunAndInAir)
        .Field("crouched", &FirstPersonWeaponSway::crouched)
        .Field("zoomFOV", &FirstPersonWeaponSway::zoomFOV)
        .Field("ironsightMoveSpeed", &FirstPersonWeaponSway::ironsightMoveSpeed)
        .Field("zoomPos", &FirstPersonWeaponSway::zoomPos)
        .Field("crosshairView", &FirstPersonWeaponSway::m_crosshairView)
        .Field("pivotPosition", &FirstPersonWeaponSway::pivotPosition);
}

}  // namespace Gunline
