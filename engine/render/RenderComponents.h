#pragma once

namespace Engine {

class Registry;

// Registers Camera, Light, MeshRenderer, SkinnedMeshRenderer, Decal, Terrain, ParticleSystem and
// RenderSettings and PlaceOnTerrain under their class names.
void RegisterRenderComponents(Registry& registry);

}  // namespace Engine
