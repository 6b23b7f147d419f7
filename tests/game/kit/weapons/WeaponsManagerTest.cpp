/*
 * Builds a rack of one melee weapon and several guns inside WeaponWorld and drives WeaponsManager
 * through selection, firing, reload, pickup and drop. A test first writes the shop's keys, then
 * builds the rack, then runs frames so the manager can apply those keys; only after that do the
 * checks mean anything. Results are read partly from the slots and partly from WeaponsManager's
 * static members, which outlive a single rack. Slots count from 0 while the shop's guns count from
 * 1, so gun 4 sits in slot 3.
 */
#include <algorithm>

#include "WeaponWorld.h"

namespace WeaponTest {
namespace {

class Rack : public WeaponWorld {
protected:
    // The game's rack order under the player: knife, pistol, crossbow, rifle, shotgun, then extras.
    WeaponsManager* MakeRack(int slots = 5, std::vector<EWeaponType> types = {}) {
        // One name per slot, so a rack can have at most seven slots.
        static const char* kNames[] = {"Crowbar0", "Pistol1", "Corossbow6", "AssaultRifle2",
                                       "Shotgun3", "Extra5",  "Extra6"};
        GameObject* rig = Object("Rig", Vector3(0.f), Player()->gameObject());
        std::vector<WeaponsManager::WeaponSlot> rack;
        for (int i = 0; i < slots; ++i) {
            WeaponBase* w = nullptr;
            // Slot 0 is the melee weapon; it gets a muzzle object half a unit ahead as its
            // projectileOuter instead of a bullet.
            if (i == 0) {
                GameObject* go = Object(kNames[0], Vector3(0.f), rig);
                GameObject* muzzle = Object("Muzzle", Vector3(0.f, 0.f, 0.5f), go);
                w = Add<Melee>(go, [&](Melee& m) { m.projectileOuter = muzzle->transform(); });
            } else {
                w = Gun(kNames[i], 10, 50, bullet, rig);
            }
            // Slots past the end of the type list fall back to Standart, so a test lists types
            // only up to the last one it cares about.
            const EWeaponType type =
                static_cast<size_t>(i) < types.size() ? types[static_cast<size_t>(i)] : EWeaponType::Standart;
            // Slots start out available; the shop's keys take the flag away later, once frames
            // run.
            rack.push_back({true, type, w, nullptr, nullptr});
        }
        return Add<WeaponsManager>(Object("Weapons"), [&](WeaponsManager& m) {
            m.maxWeapons = slots;
            m.weapons = rack;
        });
    }
    // Writes only the guns that were bought and leaves the other keys as they were, so a test that
    // calls it repeatedly has to empty the store in between.
    static void Shop(int gun, std::vector<int> bought) {
        Engine::Prefs::SetInt("Gun", gun);
        for (int b : bought)
            Engine::Prefs::SetString("BGun" + std::to_string(b), "true");
    }
    static std::vector<bool> Available(const WeaponsManager* m) {
        std::vector<bool> out;
        for (const auto& s : m->weapons)
            out.push_back(s.available);
        return out;
    }
    // Reads the static weapon object rather than a slot, so it reports what is in hand even after
    // slots have traded places.
    static std::string Current() {
        return WeaponsManager::weaponGo ? WeaponsManager::weaponGo->name : "none";
    }

    // Built once the base fixture exists and before a test body runs, because MakeRack hands it to
    // each gun.
    Projectile* bullet = BulletTemplate("Bullet", false);
};

// Each row is a fresh store and rack. With gun 4 alone, the rifle moves from slot 3 to slot 0 and
// brings its true flag along, while the unowned crowbar lands in slot 3 with false.
TEST_F(Rack, TheShopPicksTheSlotsOnTheFirstFrame) {
    struct Case {
        const char* what;
        int gun;
        std::vector<int> bought;
        int slots;
        std::vector<bool> available;
        std::string current;
    };
    const std::vector<Case> cases = {
        {"fresh install", 1, {1, 2}, 5, {true, true, false, false, false}, "Crowbar0"},
        // The chosen owned gun trades places with slot 0; each slot keeps its own gun's flag.
        {"gun 4 bought", 4, {1, 2, 4}, 5, {true, true, false, true, false}, "AssaultRifle2"},
        {"gun 4, even count", 4, {1, 4}, 6, {true, false, false, true, false, false}, "AssaultRifle2"},
        {"gun 4 alone", 4, {4}, 5, {true, false, false, false, false}, "AssaultRifle2"},
        // The menu writes "Gun" for a locked gun too: the level starts with the first owned gun.
        {"locked crossbow chosen", 3, {1, 2}, 5, {true, true, false, false, false}, "Crowbar0"},
        {"locked shotgun chosen", 5, {2}, 5, {false, true, false, false, false}, "Pistol1"},
        {"slots from 5 on", 1, {1, 2, 3, 4, 5}, 7, {true, true, true, true, true, false, false}, "Crowbar0"},
    };
    for (const Case& c : cases) {
        Engine::Prefs::DeleteAll();
        Shop(c.gun, c.bought);
        WeaponsManager* m = MakeRack(c.slots);
        Frames(2);
        EXPECT_EQ(Available(m), c.available) << c.what;
        // The expected index is the first owned slot: 0 in most rows, but 1 when only gun 2 is
        // owned, because slot 0 is then locked.
        const auto first = std::find(c.available.begin(), c.available.end(), true) - c.available.begin();
        EXPECT_EQ(WeaponsManager::weaponIndex, first) << c.what;
        EXPECT_EQ(Current(), c.current) << c.what;
        // The rack counts what the shop left, so a gun lying in the level is taken, not swapped.
        EXPECT_EQ(WeaponsManager::weaponsCount,
                  static_cast<int>(std::count(c.available.begin(), c.available.end(), true)))
            << c.what;
        // Owning five guns is not enough to be crowded: the row with seven slots has five owned
        // and two free, and expects false.
        EXPECT_EQ(m->crowded(), c.slots == 5 && c.bought.size() == 5) << c.what;
        EXPECT_TRUE(WeaponsManager::weaponGo->activeSelf()) << c.what;
        EXPECT_EQ(KitLinks::weapons.Get(), static_cast<IWeaponsManager*>(m)) << c.what;
        // Statics and fixture pointers survive the destroyed objects, so they are cleared here;
        // otherwise the next row would start from the last row's weapon index and from pointers to
        // dead objects.
        runtime.DestroyAllObjects();
        WeaponsManager::ResetStatics();
        AmmoBackpack::instance.Reset();
        holder = nullptr;
        backpack = nullptr;
    }
}

TEST_F(Rack, TheWeaponInHandSetsCreatureDamageAndTheCrowbarFlag) {
    Shop(1, {1, 2, 3, 4, 5});
    WeaponsManager* m = MakeRack();
    Frames(2);
    struct Case {
        int slot;
        const char* name;
        int damage;
        bool crow;
    };
    // The order makes the damage change at each step (300, 50, 80, 100, 50), so a value left over
    // from the previous weapon fails the check. The crowbar and the pistol share 50 and are told
    // apart by the flag.
    for (const Case& c :
         {Case{4, "Shotgun3", 300, false}, Case{0, "Crowbar0", 50, true}, Case{3, "AssaultRifle2", 80, false},
          Case{2, "Corossbow6", 100, false}, Case{1, "Pistol1", 50, false}}) {
        m->SelectWeaponByIndex(c.slot);
        Frames(1);
        EXPECT_EQ(Current(), c.name);
        EXPECT_EQ(Quorvane::playdeadanim::damage, c.damage) << c.name;
        EXPECT_EQ(Quorvane::LevelFlags::crowSelected, c.crow) << c.name;
    }
}

// The creature stands 40 units ahead with 1000 health, and one shot must leave exactly 1000 - 300
// = 700. A second hit, or damage left from the crowbar, would give another number.
TEST_F(Rack, TheShotgunTakes300ThroughTheEnemyLine) {
    Shop(1, {1, 2, 3, 4, 5});
    WeaponsManager* m = MakeRack();
    Quorvane::playdeadanim* dino = Dino("Raptor", Vector3(0.f, 0.f, 40.f), 1000.f);
    Frames(2);
    m->SelectWeaponByIndex(4);
    Frames(2);
    m->WeaponFire();
    Frames(3);
    EXPECT_EQ(dino->dinoHealth, 700.f);
}

// Guns 1, 2 and 4 fill slots 0, 1 and 3. Going forward from 0 visits 1, skips 2 to reach 3, then
// passes 4 and wraps to 0; going back from 0 wraps to 3 and then skips to 1.
TEST_F(Rack, NextAndPreviousWrapOverAvailableSlots) {
    Shop(1, {1, 2, 4});
    WeaponsManager* m = MakeRack();
    Frames(2);
    struct Step {
        bool next;
        int index;
    };
    for (const Step& s : {Step{true, 1}, Step{true, 3}, Step{true, 0}, Step{false, 3}, Step{false, 1}}) {
        if (s.next)
            m->SelectNextWeapon();
        else
            m->SelectPreviousWeapon();
        Frames(1);
        EXPECT_EQ(WeaponsManager::weaponIndex, s.index);
        EXPECT_EQ(WeaponsManager::m_Weapon.Get(), m->weapons[static_cast<size_t>(s.index)].weapon.Get());
    }
    // The steps ended on slot 1, so closing 0 and 3 leaves nowhere to go; both calls must return
    // with the index unchanged.
    m->weapons[0].available = m->weapons[3].available = false;
    m->SelectNextWeapon();
    m->SelectPreviousWeapon();
    EXPECT_EQ(WeaponsManager::weaponIndex, 1);  // only one slot left
}

TEST_F(Rack, EverythingIsRefusedDuringAReload) {
    Shop(1, {1, 2, 3, 4});
    WeaponsManager* m = MakeRack();
    Frames(2);
    m->SelectWeaponByIndex(3);
    Frames(1);
    auto* rifle = static_cast<Firearms*>(WeaponsManager::m_Weapon.Get());
    rifle->firingModes = {EFiringMode::Automatic, EFiringMode::Single};
    // The count of 3 is the marker for the refused shot: it must still be 3 after WeaponFire is
    // called during the reload.
    rifle->currentSlot().currentAmmo = 3;
    m->ReloadWeapon();
    ASSERT_TRUE(rifle->isReloading);
    EXPECT_TRUE(WeaponsManager::bespoken());
    m->WeaponFire();
    m->SwitchFiremode();
    m->SelectNextWeapon();
    m->SelectWeaponByIndex(0);
    EXPECT_EQ(rifle->currentSlot().currentAmmo, 3);
    EXPECT_EQ(rifle->firingMode, EFiringMode::Automatic);
    EXPECT_EQ(WeaponsManager::weaponIndex, 3);
    // Long enough for the reload to end, after which the same mode switch that was refused goes
    // through.
    Seconds(0.3f);
    EXPECT_FALSE(WeaponsManager::bespoken());
    m->SwitchFiremode();
    EXPECT_EQ(rifle->firingMode, EFiringMode::Single);
}

TEST_F(Rack, AUsedUpThrownWeaponLeavesTheRack) {
    Shop(1, {1, 2, 3});
    WeaponsManager* m = MakeRack(3, {EWeaponType::Standart, EWeaponType::Standart, EWeaponType::Thrown});
    auto* thrown = static_cast<Firearms*>(m->weapons[2].weapon.Get());
    backpack->ammunition.push_back({0, 10, nullptr});
    thrown->currentSlot().ammoIndex = 1;
    // A single round is loaded, so one WeaponFire uses the weapon up.
    thrown->currentSlot().currentAmmo = 1;
    Frames(2);
    m->SelectWeaponByIndex(2);
    Frames(1);
    m->WeaponFire();
    Seconds(0.3f);
    EXPECT_FALSE(m->weapons[2].available);
    EXPECT_FALSE(thrown->gameObject()->activeSelf());
    // With the thrown weapon gone, selection falls back to slot 0 and the count drops from 3 to 2.
    EXPECT_EQ(WeaponsManager::weaponIndex, 0);
    EXPECT_EQ(Current(), "Crowbar0");
    EXPECT_EQ(WeaponsManager::weaponsCount, 2);
}

TEST_F(Rack, PickupAndDrop) {
    Shop(1, {1});
    WeaponsManager* m = MakeRack(3);
    // The rack is counted before the shop applies its keys, so the editor flags agree with them.
    m->weapons[1].available = m->weapons[2].available = false;
    Frames(2);
    EXPECT_FALSE(m->PickupWeapon(0, false, 0));  // already there
    // The pickup asks for 99 rounds but only 32 end up in the gun, as checked below.
    EXPECT_TRUE(m->PickupWeapon(1, true, 99));
    EXPECT_TRUE(m->WeaponIsAvailable(1));
    EXPECT_EQ(static_cast<Firearms*>(m->weapons[1].weapon.Get())->currentSlot().currentAmmo, 32);
    EXPECT_EQ(WeaponsManager::weaponsCount, 2);
    // The capture has to exist before the drop, since it is the drop that logs the error.
    Engine::Log::Capture log;
    m->DropCurrentWeapon();  // the knife has no dropout
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "ERROR: Dropout item is null! Item index in weapons: 0"));
    // A missing dropout item costs only the object on the ground: the slot is still emptied, the
    // pistol comes to hand and the count goes from 2 to 1.
    EXPECT_FALSE(m->WeaponIsAvailable(0));
    Frames(1);
    EXPECT_EQ(Current(), "Pistol1");
    EXPECT_EQ(WeaponsManager::weaponsCount, 1);
}

}  // namespace
}  // namespace WeaponTest
