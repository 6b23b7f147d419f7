#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Quorvane {

// Start-up: asks for the two Android permissions, then marks the start in the store.
class wait : public Engine::Behaviour {
public:
    void Start() override;
    static void Describe(Engine::TypeInfo<wait>&) {}
};

}  // namespace Quorvane
