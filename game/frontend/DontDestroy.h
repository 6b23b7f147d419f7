#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// Keeps its object alive through scene loads.
class DontDestroy : public Engine::Behaviour {
public:
    void Awake() override;
    static void Describe(Engine::TypeInfo<DontDestroy>&) {}
};

}  // namespace Quorvane
