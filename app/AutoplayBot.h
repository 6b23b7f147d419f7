#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
class InputSystem;
class Transform;
}  // namespace Engine

namespace Quorvane {

// Plays the level the way a player would, only through the touch-control layer: it looks for the
// nearest creature, turns the view to it with the look axes, walks into range and keeps its
// distance with the move keys, and fires in short presses once it is on target. Like a player it
// watches the ammunition counter to reload and to change a dry gun, and after each kill it moves
// on to the next gun, so every gun bought gets its turn. Hurt or short of rounds, with no creature
// close, it walks to a first-aid case or a crate of its gun's ammunition and takes it with USE.
// A raider heading for its end point is hunted before anything but a creature close enough to bite.
class AutoplayBot final : public Engine::RuntimeModule {
public:
    explicit AutoplayBot(Engine::InputSystem& input);
    void PollInput() override;  ///< Runs before the input layer reads this frame.

private:
    // The nearest creature in sight within firing range (`inSight`), else the nearest at all.
    Engine::GameObject* NearestEnemy(const Engine::Vector3& from, int& count, bool& inSight,
                                     bool& raiderFirst) const;

    // Walks to and takes a pickup it needs when nothing is close; true while it is doing so.
    bool SeekPickup(Engine::Transform* view, float nearestEnemy);
    // The nearest active pickup that would help now (health when hurt, the gun's ammunition when low).
    Engine::GameObject* NeededPickup(const Engine::Vector3& from) const;

    Engine::InputSystem& input;
    Engine::Ref<Engine::GameObject> pickupTarget;  ///< Chosen every kPickupScanEvery frames.
    Engine::Ref<Engine::GameObject> passedOver;    ///< The last pickup it gave up on.
    int pickupSince = 0;                           ///< Frame the current pickup was chosen.
    Engine::Ref<Engine::GameObject> eyes;
    int lookX = -1;
    int lookY = -1;
    int frame = 0;
    int enemiesSeen = 0;        ///< Creatures on the terrain last frame.
    float firingSinceKill = 0;  ///< Seconds spent firing since a creature last went.
    static constexpr int kNoSwitch = -2;
    int switchingFrom = kNoSwitch;  ///< The gun slot being changed away from, until the change takes.
    bool rotateDue = false;         ///< A kill asks for the next gun once nothing is close.
    int drySlot = kNoSwitch;        ///< The slot last counted as dry, so each dry gun counts once.
    int lastAmmoIndex = -1;  ///< The ammunition of the last gun in hand, wanted back with the knife out.
    int dryGuns = 0;         ///< Guns found with no ammunition in a row; all of them leaves the knife.
};

}  // namespace Quorvane
