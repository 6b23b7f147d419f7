/*
 * Loads mesh and terrain fields by handing their description to the installed reader. A null
 * description clears the field and succeeds even without a reader. Terrains also pass through a
 * cache keyed by the description's text.
 */
#include "engine/geometry/GeometryFields.h"

#include <map>
#include <string>

#include "engine/reflect/Json.h"

namespace Engine {

bool FieldCodec<std::shared_ptr<Mesh>>::Load(std::shared_ptr<Mesh>& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!GeometryFields::meshReader) {
        ctx.Error(j, "meshes cannot be read: no mesh reader is installed");
        return false;
    }
    return GeometryFields::meshReader(out, j, ctx);
}

bool FieldCodec<std::shared_ptr<TerrainData>>::Load(std::shared_ptr<TerrainData>& out, const Json& j,
                                                    LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!GeometryFields::terrainReader) {
        ctx.Error(j, "terrains cannot be read: no terrain reader is installed");
        return false;
    }
    // Weak pointers keep the cache from holding terrains alive; once the last user lets go, the
    // next load reads again.
    static std::map<std::string, std::weak_ptr<TerrainData>> loaded;
    const std::string key = j.dump();
    if (auto it = loaded.find(key); it != loaded.end()) {
        if ((out = it->second.lock()))
            return true;
    }
    if (!GeometryFields::terrainReader(out, j, ctx))
        return false;
    // Stored only after success, so a failed description is tried again next time.
    loaded[key] = out;
    return true;
}

}  // namespace Engine
