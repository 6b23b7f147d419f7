#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace Engine {

// How a surface is drawn. Shared between renderers; the game changes `color` and `mainTexture`
// at run time (a dinosaur's hit flash, a HUD image).
class Material {
public:
    enum class Blend { Opaque, Alpha, Additive };

    std::string name;
    Vector4 color{1, 1, 1, 1};  ///< Multiplies the texture; alpha fades Alpha and Additive surfaces.
    std::shared_ptr<Texture> mainTexture;
    bool vertexColors = false;  ///< Multiply by the mesh's vertex colours.
    bool lit = true;            ///< Sun, ambient and point lights; false draws the colour as it is.
    Blend blend = Blend::Opaque;
    bool doubleSided = false;
    bool flatShading = false;  ///< One normal per triangle, whatever the mesh's normals (the low-poly look).
    bool vertexLighting = false;  ///< Light worked out at the corners and blended: far cheaper per pixel, for
                                  ///< large surfaces whose normals already carry their facets (the terrain).
    float wind = 0.f;  ///< Metres of sway per metre of height above the mesh's foot; 0 stands still.
    Vector2 textureScale{1, 1};   ///< Texture coordinates are multiplied by this ...
    Vector2 textureOffset{0, 0};  ///< ... then moved by this.
};

}  // namespace Engine
