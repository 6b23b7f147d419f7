#pragma once

#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "game/kit/player/EDamageType.h"

namespace Gunline {

class ICharacter;

// Owners are held by handle so a record outliving its dealer reads an empty owner.

// One hit's damage record, shared (not copied) by the dealer and every handler it passes through.
class DamageInfo {
public:
    DamageInfo() = default;
    DamageInfo(float damage, Engine::Transform* source, ICharacter* owner, EDamageType type);

    // Both overwrite all four fields in place.
    void SetInfo(float damage, Engine::Transform* source, ICharacter* owner, EDamageType type);
    void GetItByInfo(float damage, Engine::Transform* source, ICharacter* owner, EDamageType type);

    float damage = 0.f;                     ///< Raw damage before armour and difficulty.
    Engine::Ref<Engine::Transform> source;  ///< Where it came from; may be empty.
    Engine::Ref<ICharacter> owner;          ///< Who dealt it; may be empty.
    EDamageType type = EDamageType::Unknown;
};

}  // namespace Gunline
