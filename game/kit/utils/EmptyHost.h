#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Gunline {

// Hosts timed sequences on a throw-away object of its own, so they outlive whoever started them.
class EmptyHost : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeInfo<EmptyHost>&) {}
};

}  // namespace Gunline
