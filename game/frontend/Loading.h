#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// The start scene's loading screen: moves on to the main menu on its first frame.
class Loading : public Engine::Behaviour {
public:
    static constexpr int kMenuScene = 1;
    void Start() override;
    static void Describe(Engine::TypeInfo<Loading>&) {}
};

}  // namespace Quorvane
