/*
 * Ties the render components into the engine's registry and hands geometry fields their file
 * readers. RegisterRenderComponents sets the two GeometryFields readers first, then registers the
 * component types one after another.
 */
#include "engine/render/RenderComponents.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PlaceOnTerrain.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Vegetation.h"

namespace Engine {

void RegisterRenderComponents(Registry& registry) {
    // Meshes and terrains in scene files are read the renderer's way, for physics too.
    GeometryFields::meshReader = &RenderAssets::ReadMesh;
    GeometryFields::terrainReader = &Terrain::ReadData;
    // The names are spelled out by hand, so renaming a class leaves its registered string
    // unchanged.
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<Decal>("Decal");
    registry.Register<Terrain>("Terrain");
    registry.Register<Vegetation>("Vegetation");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<PlaceOnTerrain>("PlaceOnTerrain");
}

}  // namespace Engine
