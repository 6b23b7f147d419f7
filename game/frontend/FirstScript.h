#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// The start scene's loader: moves on to the main menu on its first frame.
class FirstScript : public Engine::Behaviour {
public:
    static constexpr int kMenuScene = 1;
    void Start() override;
    static void Describe(Engine::TypeInfo<FirstScript>&) {}
};

}  // namespace Quorvane
