#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Quorvane {

// The privacy notice: skipped for good once accepted with the agreement toggle on.
class privacy : public Engine::Behaviour {
public:
    bool togglekey = false;                ///< The agreement toggle's state.
    Engine::Ref<Engine::GameObject> cani;  ///< The notice panel.
    Engine::Ref<Engine::GameObject> dani;  ///< The panel shown once the notice is dismissed.

    void Start() override;
    void toggleit();
    void showcani();
    void privacypolicy(std::string link);

    static void Describe(Engine::TypeInfo<privacy>& t);
};

}  // namespace Quorvane
