/*
 * These tests lay one pickup at a time in front of a real player and camera, run 0.02 s frames,
 * and check what the crosshair offers and what a use then takes. A probe plays the weapon rack:
 * its flags decide the answers and its counters keep what the pickup handed over. The crosshair
 * mode, the pending use, the rack link and the taken counts are static, so set-up and tear-down
 * put them back around each test. A use needs frames before it, so the aim can find the pickup,
 * and frames after it, so the taking can finish.
 */
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/Respawner.h"
#include "game/kit/utils/EventHandler.h"
#include "game/kit/utils/LevelCache.h"
#include "tests/game/kit/player/PlayerFixture.h"

using namespace Gunline;
using Engine::Vector3;

namespace {

// Stands in for the weapon rack and the reserve above the player: answers what the test sets and
// records what a pickup gave.
class RackProbe : public Engine::Behaviour, public virtual IWeaponRack {
public:
    // The defaults describe a player without the weapon and with room for both weapon and
    // ammunition, so a test sets just what differs.
    bool owned = false, crowdedRack = false, standart = true, ammoFull = false, takesWeapon = true;
    int weaponTakes = 0, ammoTaken = 0, unzooms = 0;
    bool PickupWeapon(int, bool, int) override {
        if (!takesWeapon || owned)
            return false;
        ++weaponTakes;
        return true;
    }
    bool WeaponIsAvailable(int) const override { return owned; }
    bool WeaponTypeIsStandart(int) const override { return standart; }
    bool crowded() const override { return crowdedRack; }
    // The amount is taken in full and zeroed through the reference, which is how the caller learns
    // that nothing is left over. A refusal leaves it as it was.
    bool AddAmmo(int, int& amount) override {
        if (ammoFull)
            return false;
        ammoTaken += amount;
        amount = 0;
        return true;
    }
    bool AmmoIsFull(int) const override { return ammoFull; }
    void IronsightUnzoom() override { ++unzooms; }
    static void Describe(Engine::TypeInfo<RackProbe>&) {}
};

// Goes through transforms to reach the game objects, because the name sits on the object and not
// on a component.
int CountNamed(const std::string& name) {
    int n = 0;
    for (Engine::Transform* t : Engine::FindObjectsOfType<Engine::Transform>())
        n += t->gameObject()->name == name ? 1 : 0;
    return n;
}

class PickupTest : public PlayerTest::PlayerFixture {
protected:
    void SetUp() override {
        // Registered before the rack object adds it as a component below.
        Engine::Registry::Global().Register<RackProbe>("RackProbe");
        LevelCache::cache.Reset();
        // The counts are static and would carry over, while a test expects exactly 1 after one
        // pickup.
        Pickup::takenByType = {};
        // Centred at -0.5 with a height of 1, the floor has its top face at y = 0, and the player
        // starts 0.1 above it.
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        MakePlayer(Vector3(0, 0.1f, 0));
        MakeHud();
        rack = Engine::GameObject::Create("Rack")->AddComponent<RackProbe>();
        KitLinks::rack = rack;
        Frames(5);
    }
    void TearDown() override {
        // The link is dropped here so that it does not outlast the rack of this test.
        KitLinks::rack.Reset();
        PlayerCamera::inputUse = false;
        PlayerCamera::crosshairMode = ECrosshairMode::Point;
        SwayState::Reset();
    }
    // A pickup straight ahead of the camera, 1 m in front of it; in reach or 1 m too far away.
    Engine::Ref<Pickup> Lay(EPickupType type, bool inReach, bool respawns = false,
                            const char* name = "Medkit") {
        const Vector3 eye = camera->transform()->position();
        const Vector3 at(eye.x, eye.y, eye.z + 1.f);
        Engine::BoxCollider* box = Box(name, at, Vector3(0.5f, 0.5f, 0.3f), true);
        Engine::GameObject* go = box->gameObject();
        go->tag = "GNL/Pickup";
        // Switched off while the components are added and their fields set, so activation at the
        // end finds the type, amount and distance already in place.
        go->SetActive(false);
        Pickup* p = go->AddComponent<Pickup>();
        p->pickupType = type;
        p->amount = 25;
        // Reach is set from the player's position, not from the eye. If the two points are 1.9 m
        // apart, the pickup allows 2.0 m when in reach and 0.9 m when not, while the box stays in
        // the same place ahead of the camera.
        p->pickupDistance =
            Engine::Vec::Distance(player->transform()->position(), at) + (inReach ? 0.1f : -1.f);
        if (respawns) {
            Respawner* r = go->AddComponent<Respawner>();
            // Equal bounds leave no spread, so the test can count on 2 s.
            r->minRespawnTime = r->maxRespawnTime = 2.f;
        }
        go->SetActive(true);
        return p;
    }
    void Hurt(int to) { character->currentHealth = to; }
    void Use() {
        camera->UseItem();
        Frames(2);
    }
    RackProbe* rack = nullptr;
};

// The cases share one player and one rack, so every flag is written afresh for each case, before
// the pickup is laid. A crowded rack offers a swap for a standart gun but a plain hand for one
// that is not. The use counts as offered in all modes except Cancel.
TEST_F(PickupTest, TheCrosshairSaysWhatTheUseWouldDo) {
    struct Case {
        const char* what;
        EPickupType type;
        int health;
        bool owned, crowded, standart, ammoFull;
        ECrosshairMode expected;
    };
    const Case cases[] = {
        {"health, full", EPickupType::Health, 100, false, false, true, false, ECrosshairMode::Cancel},
        {"health, hurt", EPickupType::Health, 40, false, false, true, false, ECrosshairMode::Health},
        {"gun not owned, room", EPickupType::Firearms, 100, false, false, true, false, ECrosshairMode::Hand},
        {"gun not owned, crowded", EPickupType::Firearms, 100, false, true, true, false,
         ECrosshairMode::Swap},
        {"kept gun not owned, crowded", EPickupType::Firearms, 100, false, true, false, false,
         ECrosshairMode::Hand},
        {"gun owned, room for ammo", EPickupType::Firearms, 100, true, false, true, false,
         ECrosshairMode::Ammo},
        {"gun owned, backpack full", EPickupType::Firearms, 100, true, false, true, true,
         ECrosshairMode::Cancel},
        {"knife owned", EPickupType::Melee, 100, true, false, true, false, ECrosshairMode::Cancel},
        {"ammo, room", EPickupType::Ammo, 100, false, false, true, false, ECrosshairMode::Ammo},
        {"ammo, backpack full", EPickupType::Ammo, 100, false, false, true, true, ECrosshairMode::Cancel},
    };
    for (const Case& c : cases) {
        Hurt(c.health);
        rack->owned = c.owned;
        rack->crowdedRack = c.crowded;
        rack->standart = c.standart;
        rack->ammoFull = c.ammoFull;
        Engine::Ref<Pickup> p = Lay(c.type, true);
        Frames(2);
        EXPECT_EQ(PlayerCamera::crosshairMode, c.expected) << c.what;
        EXPECT_EQ(GNLInputManager::useOffered, c.expected != ECrosshairMode::Cancel) << c.what;
        // Removing the pickup must bring the crosshair back to Point, which also gives the next
        // case a neutral start.
        Engine::DestroyImmediate(p->gameObject());
        Frames(2);
        EXPECT_EQ(PlayerCamera::crosshairMode, ECrosshairMode::Point) << c.what;
    }
}

TEST_F(PickupTest, UsingAHealthPickupHealsAndTakesIt) {
    Hurt(50);
    Engine::Ref<Pickup> p = Lay(EPickupType::Health, true);
    Frames(2);
    ASSERT_EQ(PlayerCamera::crosshairMode, ECrosshairMode::Health);
    Use();
    // 50 health plus the pickup's amount of 25.
    EXPECT_EQ(character->currentHealth, 75);
    EXPECT_EQ(Pickup::takenByType[0], 1);
    EXPECT_EQ(p.Get(), nullptr);
    EXPECT_EQ(PlayerCamera::crosshairMode, ECrosshairMode::Point);
}

TEST_F(PickupTest, WithFullHealthTheUseIsRefusedAndThePickupStays) {
    Engine::Ref<Pickup> p = Lay(EPickupType::Health, true);
    Frames(2);
    camera->UseItem();
    // The refusal shows right after the call, before a frame has run: no use is left pending that
    // a later frame could act on.
    EXPECT_FALSE(PlayerCamera::inputUse);
    Frames(2);
    EXPECT_NE(p.Get(), nullptr);
}

TEST_F(PickupTest, APickupOutOfReachKeepsTheCrosshairAndCannotBeTaken) {
    Hurt(50);
    Engine::Ref<Pickup> p = Lay(EPickupType::Health, false);
    Frames(2);
    EXPECT_EQ(PlayerCamera::crosshairMode, ECrosshairMode::Point);
    Use();
    EXPECT_EQ(character->currentHealth, 50);
    EXPECT_NE(p.Get(), nullptr);
}

// The press comes first and the pickup two frames later. If the press were still pending by then,
// health would rise from 50 to 75.
TEST_F(PickupTest, AUsePressedAwayFromPickupsIsNotKeptForTheNextOne) {
    Hurt(50);
    camera->UseItem();
    Frames(2);
    Lay(EPickupType::Health, true);
    Frames(2);
    EXPECT_EQ(character->currentHealth, 50);
}

TEST_F(PickupTest, LookingDownTheSightsTheUseLeavesThemFirst) {
    Hurt(50);
    Lay(EPickupType::Health, true);
    Frames(2);
    // With the sights up, the use is spent on one unzoom call to the rack and no pending use is
    // raised, although a pickup is in reach.
    SwayState::ironsightZoomed = true;
    camera->UseItem();
    EXPECT_EQ(rack->unzooms, 1);
    EXPECT_FALSE(PlayerCamera::inputUse);
}

TEST_F(PickupTest, AThrownPickupWhoseWeaponIsTakenLeavesTheRestAsAmmunition) {
    Engine::Ref<Pickup> p = Lay(EPickupType::Thrown, true, false, "Grenades");
    p->amount = 3;
    p->pickupSound = std::make_shared<Engine::AudioClip>();
    p->pickupSound->frequency = 8000;
    p->pickupSound->samples.assign(8000, 0);  // One second, so the sound object is still there.
    Frames(2);
    ASSERT_EQ(PlayerCamera::crosshairMode, ECrosshairMode::Hand);
    Use();
    EXPECT_EQ(rack->weaponTakes, 1);
    // Of the 3 in the pickup, one goes with the weapon itself and the other 2 are handed over as
    // ammunition.
    EXPECT_EQ(rack->ammoTaken, 2);
    EXPECT_EQ(CountNamed("GNL_OneShotSound"), 1);
    EXPECT_EQ(p.Get(), nullptr);
}

TEST_F(PickupTest, AnOwnedWeaponPickupStaysWithTheAmmunitionThatDidNotFit) {
    rack->owned = true;
    Engine::Ref<Pickup> p = Lay(EPickupType::Firearms, true, false, "Pistol");
    Frames(2);
    ASSERT_EQ(PlayerCamera::crosshairMode, ECrosshairMode::Ammo);
    Use();
    // The probe takes all 25 and writes 0 back. The pickup object is still there afterwards with
    // amount 0, unlike a used health pickup, which is gone.
    EXPECT_EQ(rack->ammoTaken, 25);
    ASSERT_NE(p.Get(), nullptr);
    EXPECT_EQ(p->amount, 0);
}

TEST_F(PickupTest, ADropSurvivesItsSpawnByDropChance) {
    // Only the two ends are tried, 0 and 100, where the outcome is certain for each of the 20
    // drops. The drops lie out of reach, so nothing but the spawn event can remove them.
    for (int chance : {0, 100}) {
        int kept = 0;
        for (int i = 0; i < 20; ++i) {
            Engine::Ref<Pickup> p = Lay(EPickupType::Ammo, false, false, "Drop");
            p->dropChance = chance;
            EventHandler::Send(p->gameObject(), "OnSpawn");
            Frames(1);
            kept += p ? 1 : 0;
            if (p)
                Engine::DestroyImmediate(p->gameObject());
        }
        EXPECT_EQ(kept, chance == 0 ? 0 : 20) << chance;
    }
}

TEST_F(PickupTest, ARespawningPickupComesBackOnTimeWithItsAmount) {
    Hurt(10);
    Engine::Ref<Pickup> p = Lay(EPickupType::Health, true, true);
    Respawner* r = p->gameObject()->GetComponent<Respawner>();
    Frames(2);
    Use();
    EXPECT_EQ(character->currentHealth, 35);
    ASSERT_NE(p.Get(), nullptr);
    // With a Respawner the object is switched off instead of destroyed, so p and r stay usable
    // through the wait.
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(CountNamed("respawTimerOf-Medkit"), 1);
    p->amount = 0;  // The amount it came back with is its own again.
    EXPECT_EQ(r->seconds, 2);
    Seconds(0.8f);
    EXPECT_EQ(r->seconds, 1);
    EXPECT_NEAR(r->progress, 0.4f, 0.03f);
    // The two frames in Use, 40 more and these 55 make 97 frames, or 1.94 s: just short of the 2 s
    // wait. The next 7 bring it to 2.08 s, just past it.
    Seconds(1.1f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    Seconds(0.14f);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(r->seconds, 0);
    // Here true compares as 1, so progress must have reached exactly 1.
    EXPECT_EQ(r->progress, true);
    EXPECT_EQ(p->amount, 25);
    Frames(2);
    EXPECT_EQ(CountNamed("respawTimerOf-Medkit"), 0);
    Use();
    // The second use adds the restored 25 to 35, which shows that the pickup works again and not
    // merely that it is visible.
    EXPECT_EQ(character->currentHealth, 60);
}

}  // namespace
