#pragma once

#include "engine/core/RuntimeModule.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"

namespace Engine {
class Collider;
class GameObject;
class InputSystem;
class Transform;
}  // namespace Engine

namespace Gunline {
class Firearms;
class WeaponBase;
}  // namespace Gunline

namespace Quorvane {

// Plays the level the way a player would, only through the touch-control layer: it looks for the
// nearest creature, turns the view to the middle of its body with the look axes, runs into range
// and keeps its distance with the move keys, and fires in short presses once the crosshair is on
// the body. Like a player it watches the ammunition counters: it reloads, and picks the gun it
// wants with the number keys. When calm it moves on to the next loaded gun after each kill, so every
// gun bought gets its turn; with a creature close or several coming it takes the gun that kills
// best. Hurt or short of rounds, with no creature close, it walks to a first-aid case or a crate
// of ammunition and takes it with USE; with every gun dry it goes for one whatever is near, and
// takes the knife only when no crate is out. A raider heading for its end point is hunted before
// anything but a creature close enough to bite.
class AutoplayBot final : public Engine::RuntimeModule {
public:
    explicit AutoplayBot(Engine::InputSystem& input);
    void PollInput() override;  ///< Runs before the input layer reads this frame.

private:
    static constexpr int kSlots = 9;  ///< The number keys 1..9 pick these rack slots.
    enum class Kind { None, Melee, Crossbow, Pistol, Rifle, Shotgun };
    struct RackSlot {
        Kind kind = Kind::None;
        Engine::Ref<Gunline::WeaponBase> weapon;
        Engine::Ref<Gunline::Firearms> firearm;
    };

    // The nearest creature in sight within firing range (`inSight`), else the nearest at all;
    // `close` counts the creatures within danger range.
    Engine::GameObject* NearestEnemy(const Engine::Vector3& from, int& count, int& close, bool& inSight,
                                     bool& raiderFirst) const;

    // Reads which gun sits in which slot of the rack, once a scene and again when the rack changes.
    void ReadRack();
    bool RackChanged() const;
    // True when the slot holds a gun the player owns that still has rounds (or a blade).
    bool Loaded(int slot) const;
    // The owned loaded gun that kills best up close (or `atRange`), or the blade when every gun is dry.
    int BestSlot(bool atRange) const;
    // The next loaded gun after `from` in rack order, for the calm rotation.
    int NextLoadedSlot(int from) const;
    // True when every owned firearm is out of rounds, magazine and reserve.
    bool AllDry() const;

    // Walks to and takes a pickup it needs; true while it is doing so. `urgent` goes with creatures near.
    bool SeekPickup(Engine::Transform* view, float nearestEnemy, bool urgent);
    // The nearest active pickup that would help now (health when hurt, ammunition for an owned gun low).
    Engine::GameObject* NeededPickup(const Engine::Vector3& from, float range) const;
    // The look input that turns the view `yawError` degrees to the right, steadily past the back.
    float YawInput(float yawError);
    // Where to aim at a creature and how wide its body looks from there, from its collider.
    Engine::Vector3 AimPoint(Engine::GameObject* target, float& radius);

    Engine::InputSystem& input;
    Engine::Ref<Engine::GameObject> pickupTarget;  ///< Chosen every kPickupScanEvery frames.
    Engine::Ref<Engine::GameObject> passedOver;    ///< The last pickup it gave up on.
    int pickupSince = 0;                           ///< Frame the current pickup was chosen.
    Engine::Ref<Engine::GameObject> eyes;
    RackSlot rack[kSlots];
    int rackSize = -1;                        ///< Slots read last time; another size reads again.
    Engine::Ref<Engine::GameObject> aimedAt;  ///< The creature whose collider is held below.
    Engine::Ref<Engine::Collider> aimedBody;
    int lookX = -1;
    int lookY = -1;
    int frame = 0;
    int enemiesSeen = 0;        ///< Creatures on the terrain last frame.
    float firingSinceKill = 0;  ///< Seconds spent firing since a creature last went.
    static constexpr int kNoSwitch = -2;
    int wantedSlot = kNoSwitch;  ///< The slot being changed to, until the change takes.
    bool rotateDue = false;      ///< A kill asks for the next gun once nothing is close.
    int changingFrames = 0;      ///< Frames the rack has named a slot whose gun is not out.
    float lastYawInput = 0.f;    ///< The look input of the last frame, for the way round.
    float outOfSight = 0.f;      ///< Seconds the target has been hidden behind the ground or a tree.
};

}  // namespace Quorvane
