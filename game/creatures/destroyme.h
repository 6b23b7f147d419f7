#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Quorvane {

// Removes its object a set time after its first frame: blood sprays, dust puffs, dropped props.
class destroyme : public Engine::Behaviour {
public:
    float time = 2.f;  ///< Seconds until the object goes. [Limit: >= 0]

    void Start() override;
    static void Describe(Engine::TypeInfo<destroyme>& t);
};

}  // namespace Quorvane
