/*
 * Trails a target from behind and above, easing yaw and height separately while the horizontal
 * distance stays fixed. It works in LateUpdate, after ordinary updates have moved the target.
 */
#include "game/kit/player/SmoothFollow.h"

#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace Gunline {

void SmoothFollow::LateUpdate() {
    Engine::Transform* followed = target.Get();
    if (!followed)
        return;
    Engine::Transform* self = transform();
    const float wantedYaw = followed->eulerAngles().y;
    const float wantedHeight = followed->position().y + height;
    // With damping 3 and a 0.02 second frame, 6 % of the remaining angle is closed; LerpAngle
    // turns the short way across 360 degrees.
    const float yaw =
        Engine::Mathf::LerpAngle(self->eulerAngles().y, wantedYaw, rotationDamping * Engine::Time::deltaTime);
    const float y =
        Engine::Mathf::Lerp(self->position().y, wantedHeight, heightDamping * Engine::Time::deltaTime);
    Engine::Vector3 position =
        followed->position() -
        Engine::Quat::Rotate(Engine::Quat::AngleAxis(yaw, Engine::Vector3(0.f, 1.f, 0.f)),
                             Engine::Vector3(0.f, 0.f, 1.f)) *
            distance;
    // The offset is purely horizontal, so the eased height replaces the target's own. LookAt comes
    // last because it aims from the new position.
    position.y = y;
    self->SetPosition(position);
    self->LookAt(*followed);
}

void SmoothFollow::Describe(Engine::TypeInfo<SmoothFollow>& t) {
    t.Field("target", &SmoothFollow::target)
        .Field("distance", &SmoothFollow::distance)
        .Field("height", &SmoothFollow::height)
        .Field("rotationDamping", &SmoothFollow::rotationDamping)
        .Field("heightDamping", &SmoothFollow::heightDamping);
}

}  // namespace Gunline
