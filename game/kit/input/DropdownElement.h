#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Text;
}

namespace Gunline {

enum class EEnumType : int32_t { DamageIndication = 0, DifficultyLevel = 1 };

// A settings control offering the values of the damage-indication or the difficulty option.
class DropdownElement : public Engine::Behaviour {
public:
    EEnumType enumType = EEnumType::DamageIndication;
    Engine::Ref<Engine::GameObject> dropdownButton;  ///< Button template, copied once per value.
    Engine::Ref<Engine::GameObject> dropdownPanel;   ///< The list panel the copies go under.
    Engine::Ref<Engine::Text> m_Text;                ///< The label showing the current value.

    void Start() override;
    void OnButtonClick(int eIndex, std::string eName);
    void SwitchActive();

    static void Describe(Engine::TypeInfo<DropdownElement>& t);
};

}  // namespace Gunline
