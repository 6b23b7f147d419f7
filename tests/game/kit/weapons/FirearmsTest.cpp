/*
 * Tests how firearms spend and refill ammunition. A typical test builds a gun with a given
 * magazine and reserve, runs a frame so that the components start, pulls the trigger and compares
 * the counts. The magazine count sits in the gun's current slot, while the reserve is held by the
 * backpack and reached by index through static calls. The numbers on the screen must follow both.
 * Reloads finish within 0.3 s here, and wrong setups or indexes are checked through the captured
 * log.
 */
#include "WeaponWorld.h"

namespace WeaponTest {
namespace {

class FirearmsAmmo : public WeaponWorld {};

TEST_F(FirearmsAmmo, ReloadMovesWhatFitsFromTheReserve) {
    struct Case {
        int magazine, reserve;
        int magazineAfter, reserveAfter;
    };
    // The magazine holds 32. From 30 it takes 2, so 100 in reserve becomes 98; from 0 with a
    // reserve of 5 it takes all 5.
    for (const Case& c : {Case{0, 5, 5, 0}, Case{30, 100, 32, 98}}) {
        // Both links are emptied so that this pass gets its own backpack and reserve. Gun sets the
        // backpack again, as its use at the end of the pass shows.
        backpack = nullptr;
        AmmoBackpack::instance.Reset();
        Firearms* gun = Gun("Pistol1", c.magazine, c.reserve);
        Frames(1);
        if (c.magazine == 0)
            gun->StartShooting();  // a pull on an empty magazine starts the reload
        else
            gun->StartReloading();
        EXPECT_TRUE(gun->isReloading);
        Seconds(0.3f);
        EXPECT_FALSE(gun->isReloading);
        EXPECT_EQ(gun->currentSlot().currentAmmo, c.magazineAfter);
        EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), c.reserveAfter);
        EXPECT_EQ(Screen::magazineShown(), c.magazineAfter);
        EXPECT_EQ(Screen::reserveShown(), c.reserveAfter);
        // The objects of this pass stay in the world, so they are switched off before the next
        // pass builds its own.
        gun->gameObject()->SetActive(false);
        backpack->gameObject()->SetActive(false);
    }
}

TEST_F(FirearmsAmmo, TheEmptyingShotReloadsByItself) {
    // One cartridge and 40 in reserve: the shot leaves 0, then the reload takes 32 and leaves 8.
    Firearms* gun = Gun("Pistol1", 1, 40, BulletTemplate());
    Frames(1);
    gun->StartShooting();
    EXPECT_EQ(gun->currentSlot().currentAmmo, 0);
    EXPECT_TRUE(gun->isReloading);
    gun->StartShooting();  // refused while reloading
    Seconds(0.3f);
    EXPECT_EQ(gun->currentSlot().currentAmmo, 32);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), 8);
}

TEST_F(FirearmsAmmo, EmptyMagazineAndReserveClicksEveryThreeQuartersOfASecondThenLeavesTheWeapon) {
    GameObject* rig = Object("Rig", Vector3(0.f), Player()->gameObject());
    Firearms* rifle = Gun("AssaultRifle2", 0, 0, nullptr, rig);
    Firearms* pistol = Gun("Pistol1", 10, 0, nullptr, rig);
    Engine::Prefs::SetString("BGun1", "true");
    Engine::Prefs::SetString("BGun2", "true");
    auto* manager = Add<WeaponsManager>(Object("Weapons"), [&](WeaponsManager& m) {
        m.weapons = {{true, EWeaponType::Standart, rifle, nullptr, nullptr},
                     {true, EWeaponType::Standart, pistol, nullptr, nullptr}};
    });
    Frames(2);
    ASSERT_EQ(WeaponsManager::m_Weapon.Get(), rifle);
    int clicks = 0;
    std::vector<int> indexAfterClick;
    for (int i = 0; i < 100; ++i) {  // two seconds of a held trigger
        const bool ready = rifle->weaponReady;
        manager->WeaponFire();
        // A click is seen as readiness lost during this very call. While the rifle is not ready
        // the held trigger adds nothing.
        if (ready && !rifle->weaponReady) {
            ++clicks;
            indexAfterClick.push_back(WeaponsManager::weaponIndex);
        }
        Frames(1);
    }
    // A frame lasts 0.02 s, so 0.75 s ends only on the 38th frame, at 0.76 s. A fourth click would
    // need frame 114, past the 100 run here.
    EXPECT_EQ(clicks, 3);  // at 0, 0.76 and 1.52 s
    // Each click's end moves the index to the first other available slot, but an empty firearm
    // stays in hand, so the index swings between the two.
    EXPECT_EQ(indexAfterClick, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(WeaponsManager::m_Weapon.Get(), rifle);
}

TEST_F(FirearmsAmmo, EightPelletsOneShellOneCartridge) {
    Projectile* pellet = BulletTemplate("Pellet");
    Firearms* gun = Gun("Shotgun3", 6, 0, pellet);
    gun->projectilesPerShot = 8;
    gun->dispersion = 50.f;
    Frames(1);
    gun->StartShooting();
    // Spawned copies carry the template's name plus (Clone), so counting by name gives what this
    // single pull produced.
    EXPECT_EQ(Count("Pellet(Clone)"), 8);
    EXPECT_EQ(Count("Case(Clone)"), 1);
    EXPECT_EQ(gun->currentSlot().currentAmmo, 5);
    EXPECT_EQ(Screen::magazineShown(), 5);
    // The muzzle is back at its own angles after the spread of each pellet.
    EXPECT_NEAR(glm::length(gun->projectileOuter->localEulerAngles()), 0.f, 1e-3f);
}

TEST_F(FirearmsAmmo, InfiniteAmmoNeverEmptiesButShowsTheCount) {
    Firearms* gun = Gun("Pistol1", 3, 0, BulletTemplate());
    gun->infiniteAmmo = true;
    Frames(1);
    // Five pulls are two more than the magazine holds, and with no reserve an ordinary gun would
    // run dry.
    for (int i = 0; i < 5; ++i) {
        gun->StartShooting();
        Seconds(0.3f);
    }
    EXPECT_EQ(gun->currentSlot().currentAmmo, 3);
    EXPECT_EQ(Screen::magazineShown(), 3);
    EXPECT_FALSE(gun->isReloading);
}

TEST_F(FirearmsAmmo, BackpackAddAndSetClamp) {
    backpack = Add<AmmoBackpack>(Object("Backpack"), [](AmmoBackpack& b) {
        b.ammunition.push_back({90, 100, nullptr});
        b.ammunition.push_back({100, 100, nullptr});
    });
    struct Add {
        int index, amount;
        bool result;
        int left, reserve;
    };
    // The amount is passed by reference and comes back as what did not fit: 90 takes 10 of 50 and
    // leaves 40. A full entry answers false and leaves all 50.
    for (const Add& c : {Add{0, 50, true, 40, 100}, Add{1, 50, false, 50, 100}}) {
        int amount = c.amount;
        EXPECT_EQ(AmmoBackpack::AddAmmo(c.index, amount), c.result);
        EXPECT_EQ(amount, c.left);
        EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(c.index), c.reserve);
    }
    struct Set {
        int count, stored;
    };
    // Stored counts are held between 0 and the entry's maximum of 100.
    for (const Set& c : {Set{-5, 0}, Set{250, 100}, Set{42, 42}}) {
        AmmoBackpack::SetCurrentAmmo(0, c.count);
        EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), c.stored);
    }
}

TEST_F(FirearmsAmmo, BackpackIndexOutOfRangeLogsAndAnswersTheFallback) {
    backpack = Add<AmmoBackpack>(Object("Backpack"), [](AmmoBackpack& b) {
        b.ammunition.push_back({7, 10, nullptr});
    });
    // Has to exist before the calls below, since the messages are looked up in it afterwards.
    Engine::Log::Capture log;
    int amount = 5;
    // The backpack has a single entry, so 1 is just past its end. A bad index reads as full and
    // not empty, with counts of 0, so the answer alone does not show the mistake.
    EXPECT_TRUE(AmmoBackpack::IsFull(3));
    EXPECT_FALSE(AmmoBackpack::IsEmpty(-1));
    EXPECT_FALSE(AmmoBackpack::AddAmmo(1, amount));
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(1), 0);
    EXPECT_EQ(AmmoBackpack::GetMaxAmmo(1), 0);
    AmmoBackpack::SetCurrentAmmo(1, 3);
    AmmoBackpack::SetMaxAmmo(1, 3);
    EXPECT_EQ(AmmoBackpack::GetHudIcon(1), nullptr);
    for (const char* op : {"IsFull", "IsEmpty", "AddAmmo", "GetCurrentAmmo", "GetMaxAmmo", "SetCurrentAmmo",
                           "SetMaxAmmo", "GetHudIcon"})
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Error, std::string(op) + " ERROR: Array index out of range."))
            << op;
    // None of the refused calls changed anything: neither the caller's amount nor the one real
    // entry.
    EXPECT_EQ(amount, 5);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), 7);
}

TEST_F(FirearmsAmmo, MissingProjectileAndShellExitAreReported) {
    Engine::Log::Capture log;
    Firearms* bare = Gun("Bare", 5, 0);
    Firearms* noExit = Gun("NoExit", 5, 0, BulletTemplate());
    noExit->shellOuter.Reset();
    Frames(1);
    bare->StartShooting();
    noExit->StartShooting();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ERROR: Projectile is not setup! Error in: Bare"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ERROR: Shell Outer is not setup! Error in: NoExit"));
    EXPECT_EQ(bare->currentSlot().currentAmmo, 4);  // the cartridge still goes
    // The one bullet comes from the gun without a shell exit, which still fires. The gun without a
    // projectile spawns none.
    EXPECT_EQ(Count("Bullet(Clone)"), 1);
}

}  // namespace
}  // namespace WeaponTest
