#pragma once

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Gunline {

// A chase camera that trails its target from behind and above, easing into its turns and climbs.
class SmoothFollow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> target;
    float distance = 10.f;
    float height = 5.f;
    float rotationDamping = 0.f;
    float heightDamping = 0.f;

    void LateUpdate() override;
    static void Describe(Engine::TypeInfo<SmoothFollow>& t);
};

}  // namespace Gunline
