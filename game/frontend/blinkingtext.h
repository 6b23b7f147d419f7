#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// Blinks the object's text black for half a second, white for half a second, until `ali` stops it.
class blinkingtext : public Engine::Behaviour {
public:
    bool ali = false;  ///< Stop blinking.

    void Start() override;

    static void Describe(Engine::TypeInfo<blinkingtext>& t) { t.Field("ali", &blinkingtext::ali); }

private:
    Engine::Sequence Blink();
};

}  // namespace Quorvane
