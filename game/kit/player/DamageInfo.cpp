/*
 * Fills a hit record through one routine, SetInfo, so a dealer can reuse the same record for
 * several targets.
 */
#include "game/kit/player/DamageInfo.h"

#include "game/kit/player/ICharacter.h"

namespace Gunline {

DamageInfo::DamageInfo(float d, Engine::Transform* s, ICharacter* o, EDamageType t) {
    SetInfo(d, s, o, t);
}

void DamageInfo::SetInfo(float d, Engine::Transform* s, ICharacter* o, EDamageType t) {
    damage = d;
    source = s;
    owner = o;
    type = t;
}

void DamageInfo::GetItByInfo(float d, Engine::Transform* s, ICharacter* o, EDamageType t) {
    SetInfo(d, s, o, t);
}

}  // namespace Gunline
