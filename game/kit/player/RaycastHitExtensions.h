#pragma once

namespace Engine {
struct RaycastHit;
struct TerrainLayer;
class Material;
class Texture;
}  // namespace Engine

namespace Gunline {

// What lies under a physics hit: the render material of the struck triangle, or the terrain's
// dominant splat layer there.
class RaycastHitExtensions {
public:
    static Engine::Material* GetMaterial(const Engine::RaycastHit& hit);
    // The first splat layer weighing more than 0.5 under the hit point; none on a mixed patch.
    static const Engine::TerrainLayer* GetTerrainLayer(const Engine::RaycastHit& hit);
    static Engine::Texture* GetTerrainTexture(const Engine::RaycastHit& hit);
};

}  // namespace Gunline
