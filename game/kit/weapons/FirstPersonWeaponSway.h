#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/Crosshair.h"
#include "game/kit/weapons/IWeaponSway.h"

namespace Engine {
class Animation;
class AnimationClip;
class Transform;
}  // namespace Engine

namespace Gunline {

class Firearms;

// The shown weapon's motion in the player's hands: idle drift, turning lag held inside a border,
// the run pose, the lowering and raising on a change, the ironsight zoom and the spread it feeds.
// It sits on the weapon model; all motion goes to the model's parent, the pivot.
class FirstPersonWeaponSway : public Engine::Behaviour, public virtual IWeaponSway, public SwayState {
public:
    bool useSway = true;
    float swaySmoothing = 2.2f;  ///< × smoothed frame time. [Limit: >= 0]
    float borderSize = 25.f;     ///< Degrees between the model's and the camera's forward axes.
    float fpMoveSpeed = 1.f;     ///< Player speed factor while this weapon is shown.
    std::shared_ptr<Engine::AnimationClip> fireClip;
    float fireAnimSpeed = 1.f;
    std::shared_ptr<Engine::AnimationClip> reloadClip;
    float reloadAnimSpeed = 1.f;
    float dropoutSmoothing = 4.5f;                   ///< × smoothed frame time. [Limit: >= 0]
    Engine::Vector3 dropoutRotation{0.f, 0.f, 0.f};  ///< Model's local Euler angles when lowered.
    Engine::Vector3 runOffset{0.f, 0.f, 0.f};        ///< Extra pivot rotation while running, degrees.
    bool useIronsighting = true;
    float ironsightSmoothing = 3.5f;  ///< × smoothed frame time. [Limit: >= 0]
    float ironsightDispersion = 0.5f;
    float addMove = 0.85f;
    float addLook = 0.4f;
    float addRunAndInAir = 1.15f;
    float crouched = 0.55f;
    float zoomFOV = 20.f;  ///< Degrees both cameras narrow by in the ironsight view.
    float ironsightMoveSpeed = 1.f;
    Engine::Vector3 zoomPos{0.f, 0.f, 0.f};  ///< Pivot local position in the ironsight view.
    ECrosshairView m_crosshairView = ECrosshairView::All;
    Engine::Vector3 pivotPosition{0.f, 0.f, 0.f};  ///< Pivot local position at rest.

    Engine::Ref<Engine::Transform> m_Parent;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Ref<Engine::Transform> cameraTransform;
    Engine::Ref<Engine::Transform> playerTransform;
    Engine::Vector3 nativePosition{0.f, 0.f, 0.f};
    Engine::Vector3 noisePosition{0.f, 0.f, 0.f};
    Engine::Vector3 prevRotation{0.f, 0.f, 0.f};
    Engine::Vector3 prevVelocity{0.f, 0.f, 0.f};
    float halfBorderSize = 0.f;
    float fullBorderSize = 0.f;
    float divider = 400.f;
    float vel01 = 0.f, vel02 = 0.f, vel03 = 0.f;
    float magVel = 0.f;
    float idleX = 0.f, idleY = 0.f;
    float multiplier = 1.f;
    Engine::Ref<Engine::Animation> m_Animation;
    Engine::Vector3 dropinRotation{0.f, 0.f, 0.f};
    Engine::Vector3 velRotation{0.f, 0.f, 0.f};
    bool meleeWeapon = false;
    float mainCamNativeFOV = 60.f;
    float secondCamNativeFOV = 60.f;
    Engine::Vector3 zoomVel{0.f, 0.f, 0.f};
    float camFovVel = 0.f;
    Engine::Ref<Firearms> m_Firearm;
    float nativeDispersion = 0.f;
    Engine::Vector3 parentPosition{0.f, 0.f, 0.f};
    Engine::Vector3 prevPivotPosition{0.f, 0.f, 0.f};

    static inline Engine::Ref<FirstPersonWeaponSway> instance;
    static constexpr int ironsightingDigits = 4;

    void PlayFireAnimation() override;
    void PlayReloadAnimation() override;
    float ReloadClipLength() const override;
    void DropoutAnimation() override;
    void DropinAnimation() override;
    // Acts on the active sway, whichever weapon asks.
    void IronsightUnzoom() override;
    void FullReset() override;
    int crosshairView() const override { return static_cast<int>(m_crosshairView); }

    void StartZoom();
    void StartUnzoom();
    void SetPivot();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    static void Describe(Engine::TypeInfo<FirstPersonWeaponSway>& t);

private:
    void IronsightControl();
    void Sway();
    void Spread();
    Engine::Sequence ZoomSequence(bool zoomIn);
    Engine::Sequence DropSequence(Engine::Vector3 from, Engine::Vector3 to);
    void RefreshPlaying() const;

    bool crowbar = false;  ///< The pivot is the knife, which never leaves the view by reloading.
};

}  // namespace Gunline
