#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// Hides the mouse cursor every frame.
class MouseLock : public Engine::Behaviour {
public:
    void Update() override;
    static void Describe(Engine::TypeInfo<MouseLock>&) {}
};

}  // namespace Quorvane
