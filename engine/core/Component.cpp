/*
 * Answers transform, name and tag queries by forwarding them to the owning game object, which must
 * be set.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Component::transform() const {
    return owner->transform();
}
const std::string& Component::name() const {
    return owner->name;
}
bool Component::CompareTag(std::string_view tag) const {
    return owner->CompareTag(tag);
}

}  // namespace Engine
