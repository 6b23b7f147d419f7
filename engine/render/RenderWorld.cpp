#include "engine/render/RenderWorld.h"

namespace Engine {

RenderWorld& RenderWorld::Get() {
    // Never destroyed: components that outlive static teardown may still leave the lists.
    static RenderWorld* world = new RenderWorld();
    return *world;
}

}  // namespace Engine
