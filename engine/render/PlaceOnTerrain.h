#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// Sets its object on the ground of the terrain under it when the scene starts, so props in a scene
// file need only their x and z.
class PlaceOnTerrain : public Behaviour {
public:
    float heightOffset = 0.f;    ///< Metres above the ground (negative sinks it in).
    bool alignToGround = false;  ///< Also tilt the object's up axis to the ground normal.

    void Start() override;
    static void Describe(TypeInfo<PlaceOnTerrain>& t);
};

}  // namespace Engine
