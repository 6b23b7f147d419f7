/*
 * Exposes the source's mode to reflection under the name "mode".
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void NavMeshSource::Describe(TypeInfo<NavMeshSource>& t) {
    t.Field("mode", &NavMeshSource::mode);
}

}  // namespace Engine
