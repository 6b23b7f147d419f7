/*
 * Sorts raycast hits into surface kinds by comparing the name of the terrain layer or material
 * that was hit with the names listed in a table. The table is reached through m_Instance(), which
 * loads it at the first request and then keeps it. GetSurfaceIndexByHit does the matching and
 * GetSurfaceNameByHit turns its result into text. The material and texture name queries ask
 * RaycastHitExtensions directly and do not touch the table.
 */
#include "game/kit/player/SurfaceDetector.h"

#include <algorithm>

#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Terrain.h"
#include "game/kit/player/RaycastHitExtensions.h"

namespace Gunline {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void SurfaceData::Describe(Engine::TypeInfo<SurfaceData>& t) {
    t.Field("name", &SurfaceData::name)
        .Field("materials", &SurfaceData::materials)
        .Field("textures", &SurfaceData::textures);
}

SurfaceDetector* SurfaceDetector::m_Instance() {
    if (!instance) {
        instance = Engine::Resources::Load<SurfaceDetector>("SurfaceDetector");
        // A missing asset is reported once by the loader; no kinds stand in for it.
        static SurfaceDetector empty;
        // The empty table is stored in `instance` too, so a failed load is not tried again until
        // Reset() clears the pointer.
        if (!instance)
            instance = &empty;
    }
    return instance;
}

// Returns -1 for no collider, a trigger or no match. Terrain layers are tried before materials,
// and a layer that no kind lists falls through to the material test. The first matching kind wins:
// if kinds 0 and 2 both list the name, the result is 0.
int SurfaceDetector::GetSurfaceIndexByHit(const Engine::RaycastHit& hit) {
    if (!hit.collider || hit.collider->isTrigger)
        return -1;
    const std::vector<SurfaceData>& kinds = m_Instance()->surfaces;
    if (const Engine::TerrainLayer* layer = RaycastHitExtensions::GetTerrainLayer(hit)) {
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (Contains(kinds[i].textures, layer->name))
                return static_cast<int>(i);
        }
    }
    if (const Engine::Material* material = RaycastHitExtensions::GetMaterial(hit)) {
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (Contains(kinds[i].materials, material->name))
                return static_cast<int>(i);
        }
    }
    return -1;
}

std::string SurfaceDetector::GetSurfaceNameByHit(const Engine::RaycastHit& hit) {
    const int index = GetSurfaceIndexByHit(hit);
    // The sign is tested before the cast, because -1 as a size_t would be a huge index.
    return index < 0 ? "Unknown Surface" : m_Instance()->surfaces[static_cast<size_t>(index)].name;
}

std::string SurfaceDetector::GetMaterialNameByHit(const Engine::RaycastHit& hit) {
    const Engine::Material* material = RaycastHitExtensions::GetMaterial(hit);
    return material ? material->name : "Unknown Material";
}

std::string SurfaceDetector::GetTerrainTextureNameByHit(const Engine::RaycastHit& hit) {
    const Engine::TerrainLayer* layer = RaycastHitExtensions::GetTerrainLayer(hit);
    return layer ? layer->name : "Unknown Texture";
}

int SurfaceDetector::GetCount() {
    return static_cast<int>(m_Instance()->surfaces.size());
}

std::vector<std::string> SurfaceDetector::GetNames() {
    std::vector<std::string> names;
    for (const SurfaceData& s : m_Instance()->surfaces)
        names.push_back(s.name);
    return names;
}

void SurfaceDetector::Describe(Engine::TypeInfo<SurfaceDetector>& t) {
    t.Field("surfaces", &SurfaceDetector::surfaces);
}

}  // namespace Gunline
