#include "engine/nav/NavMeshSource.h"

namespace Engine {

void NavMeshSource::Describe(TypeInfo<NavMeshSource>& t) {
    t.Field("mode", &NavMeshSource::mode);
}

}  // namespace Engine
