#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/KitLinks.h"
#include "game/kit/player/Crosshair.h"
#include "game/kit/player/IPickup.h"

namespace Engine {
class AudioSource;
class Camera;
class Collider;
}  // namespace Engine

namespace Gunline {

// The player's view: its static handles, the aim ray every physics step, the long and one-shot
// shakes and the death pose.
class PlayerCamera : public Engine::Behaviour, public virtual IItemUser {
public:
    int hitMask = 1;                             ///< Layers the aim ray can hit.
    Engine::Ref<Engine::Camera> m_secondCamera;  ///< Switched off at death.

    static Engine::Transform* m_Transform();
    static Engine::Camera* secondCamera();
    static Engine::RaycastHit& hitInfo() { return hit; }

    static inline Engine::Ref<Engine::Transform> m_transform;
    static inline Engine::Ref<PlayerCamera> instance;
    static inline Engine::Ref<Engine::Camera> mainCamera;
    static inline Engine::Ref<Engine::AudioSource> m_Audio;
    static inline bool isShaking = false;
    static inline bool isHitted = false;
    static inline Engine::RaycastHit hit{};
    static inline Engine::Ref<Engine::Collider> hitCollider;
    static inline Engine::Ref<Engine::Collider> prevHitCollider;
    static inline bool stop_raycast = false;
    static inline bool dirtHair = false;           ///< The crosshair is in pickup mode.
    static inline bool inputUse = false;           ///< A use action is being processed.
    static inline Engine::Ref<IPickup> tmpPickup;  ///< The pickup under the crosshair.
    static inline ECrosshairMode crosshairMode = ECrosshairMode::Point;

    static void Shake(float duration, float intensity);
    static void ShakeOneShot(float intensity);
    static void UpdateHit();
    static void PlayerDie();
    // The use action: a request the next physics step carries out on the pickup under the
    // crosshair, or, looking down the sights, out of them first.
    void UseItem() override;
    // The crosshair shows a pickup that the use action would take.
    static bool UseOffered();

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(Engine::TypeInfo<PlayerCamera>& t);

private:
    static void ResetPickup();
    // With a use request: take the pickup when in reach; else show what the use would do.
    static void PickupActivity();
    static ECrosshairMode ModeFor(const IPickup& pickup);
    static void SetCrosshairColor();
    Engine::Sequence StartShake(float duration, float intensity);

    static inline Engine::Ref<Engine::Collider> taggedCollider;  ///< Whose tag taggedIsPickup holds.
    static inline bool taggedIsPickup = false;
};

}  // namespace Gunline
