#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// Blinks the object's image half a second off, half a second on, until `ali` stops it (shown).
class blinkingimage : public Engine::Behaviour {
public:
    bool ali = false;  ///< Stop blinking.

    void Start() override;

    static void Describe(Engine::TypeInfo<blinkingimage>& t) { t.Field("ali", &blinkingimage::ali); }

private:
    Engine::Sequence Blink();
};

}  // namespace Quorvane
