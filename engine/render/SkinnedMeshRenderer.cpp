/*
 * Describes the skinned renderer through the fields of its base, MeshRenderer.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void SkinnedMeshRenderer::Describe(TypeInfo<SkinnedMeshRenderer>& t) {
    t.Base<MeshRenderer>();
}

}  // namespace Engine
