/*
 * Numbers objects from 1 and empties their handles on destruction.
 */
#include "engine/object/Object.h"

namespace Engine {

namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : block(std::make_shared<RefBlock>()), instanceId(g_nextInstanceId++) {}

Object::~Object() {
    // Handles share the block, so it can outlive the object.
    block->alive = false;
}

}  // namespace Engine
