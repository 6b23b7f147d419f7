#pragma once

namespace Gunline {

class ICharacter;

// Something that blows up on request, now or after a delay, on behalf of an owner.
class IExplosion {
public:
    virtual ~IExplosion() = default;
    virtual void SetHitMask(int mask) = 0;
    virtual void StartExplode() = 0;
    virtual void StartExplode(ICharacter* owner) = 0;
    virtual void StartExplode(ICharacter* owner, float delay) = 0;
    virtual void StartExplode(float delay) = 0;
};

}  // namespace Gunline
