#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// A directional sun (shining along its object's +Z) or a point light (the muzzle flash) while enabled.
// In scene files the kind is "lightType": "directional" or "point" ("type" names the component).
class Light : public Behaviour {
public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    Vector4 color{1, 0.96f, 0.88f, 1};  ///< Linear colour; alpha unused.
    float intensity = 1.f;              ///< [Limit: >= 0]
    float range = 10.f;                 ///< Point lights reach this far, fading to nothing. [Limit: > 0]

    ~Light() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeInfo<Light>& t);

private:
    int renderSlot = -1;
};

}  // namespace Engine
