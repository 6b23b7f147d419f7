#pragma once

#include <string>
#include <vector>

#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
struct RaycastHit;
}  // namespace Engine

namespace Gunline {

// One surface kind: the render materials and terrain splat layers, by name, that count as it.
struct SurfaceData {
    std::string name;
    std::vector<std::string> materials;  ///< Material names.
    std::vector<std::string> textures;   ///< Terrain splat layer names.

    static void Describe(Engine::TypeInfo<SurfaceData>& t);
};

// The surface kinds, read from resources/SurfaceDetector.json on first use and kept for the run.
class SurfaceDetector {
public:
    std::vector<SurfaceData> surfaces;  ///< A kind's index is its position here.

    static inline SurfaceDetector* instance = nullptr;
    // The loaded asset (an empty table when it cannot be read).
    static SurfaceDetector* m_Instance();
    // Forgets the loaded asset (between tests).
    static void Reset() { instance = nullptr; }

    static int GetSurfaceIndexByHit(const Engine::RaycastHit& hit);
    static std::string GetSurfaceNameByHit(const Engine::RaycastHit& hit);
    static std::string GetMaterialNameByHit(const Engine::RaycastHit& hit);
    static std::string GetTerrainTextureNameByHit(const Engine::RaycastHit& hit);
    static int GetCount();
    static std::vector<std::string> GetNames();

    static void Describe(Engine::TypeInfo<SurfaceDetector>& t);
};

}  // namespace Gunline
