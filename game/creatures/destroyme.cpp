/*
 * Queues its object's removal in Start, using the value time has at that moment.
 */
#include "game/creatures/destroyme.h"

#include "engine/core/Runtime.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

void destroyme::Start() {
    Engine::Destroy(gameObject(), time);
}

void destroyme::Describe(Engine::TypeInfo<destroyme>& t) {
    t.Field("time", &destroyme::time);
}

}  // namespace Quorvane
