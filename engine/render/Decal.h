#pragma once

#include "engine/math/Vector.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

// A quad stuck on a surface (bullet holes, blood). It faces along its object's +Z, so a decal
// turned to look along a hit normal shows on the hit surface. Each decal owns its mesh and first
// material, so setting its texture coordinates or fading its colour leaves the other copies alone.
// It draws pulled slightly towards the camera so it never flickers against the surface.
class Decal : public MeshRenderer {
public:
    Decal() { decal = true; }

    // Texture coordinates of the quad's corners: bottom left, bottom right, top right, top left
    // as seen from the front.
    void SetTextureCoordinates(Vector2 bottomLeft, Vector2 bottomRight, Vector2 topRight, Vector2 topLeft);

    void Awake() override;
    static void Describe(TypeInfo<Decal>& t);
};

}  // namespace Engine
