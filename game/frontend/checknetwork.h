#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// A scene fixture with three flags; it does nothing itself.
class checknetwork : public Engine::Behaviour {
public:
    bool check = false;
    bool load = false;
    bool show = false;
    static void Describe(Engine::TypeInfo<checknetwork>& t) {
        t.Field("check", &checknetwork::check)
            .Field("load", &checknetwork::load)
            .Field("show", &checknetwork::show);
    }
};

}  // namespace Quorvane
