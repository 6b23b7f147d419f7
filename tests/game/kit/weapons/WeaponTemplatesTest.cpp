/*
 * Loads weapon and pickup templates from JSON and checks that the assembled weapons work: guns hit
 * a dinosaur, shots leave the right marks, and dropped guns can be taken up again. A gun test
 * instantiates the ammo backpack, then the player, then the weapon under the holder, runs a couple
 * of frames and shoots. Aim follows the holder, because the camera and the weapon are its
 * children. The rack tests go on from there with a WeaponsManager whose slots pair a weapon with
 * the pickup it turns into.
 */
#include "WeaponWorld.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/model/ModelImporter.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "game/creatures/CreatureComponents.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/HitEffect.h"
#include "game/kit/player/KitPlayerComponents.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/SurfaceDetector.h"

namespace WeaponTest {
namespace {

// The rack's templates as the level uses them, on the generated models and sounds.
class WeaponTemplates : public WeaponWorld {
protected:
    WeaponTemplates() {
        // The base constructor has registered the physics and weapon types; the rest are added
        // here, before a template is loaded, so that the loader can build the components the
        // templates name.
        auto& r = Engine::Registry::Global();
        Engine::RegisterRenderComponents(r);
        Engine::RegisterAudioComponents(r);
        Engine::RegisterAnimComponents(r);
        RegisterKitPlayerComponents(r);
        Quorvane::RegisterCreatureComponents(r);
        SurfaceDetector::Reset();
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS, QUORVANE_GENERATED_ASSETS});
        Engine::ModelImporter::Clear();
        Engine::ModelImporter::Install();
        runtime.AddModule(&animation);
    }
    ~WeaponTemplates() override {
        // Static state outlives the fixture, so it is put back for the next test.
        SurfaceDetector::Reset();
        FirstPersonController::isGrounded = false;
    }
    // Hides the base version rather than overriding it: WeaponWorld's own helpers, such as Gun,
    // still call the plain one without a camera.
    void Player() {
        WeaponWorld::Player();
        // The clips move the models, so the muzzle aims down the view of a player standing still.
        FirstPersonController::isGrounded = true;
        PlayerCamera::m_transform =
            Object("Camera", Vector3(0.f, 0.05f, 0.f), holder->gameObject())->transform();
    }
    GameObject* Load(const std::string& file) {
        Engine::GameObject* t = loader.LoadTemplate("templates/weapons/" + file);
        // A failed load is reported but null is still returned; a gtest ASSERT can't be used in a
        // function that returns a value.
        EXPECT_NE(t, nullptr) << file;
        return t;
    }
    Engine::SceneLoader loader{runtime};
    Engine::AnimationSystem animation;
};

TEST_F(WeaponTemplates, EachGunShootsADinosaurOnItsLayer) {
    struct Case {
        const char* file;
        const char* name;
        const char* projectile;
        int perShot;
        const char* shell;
    };
    const Case cases[] = {
        {"pistol.json", "Pistol1", "Bullet(Clone)", 1, "Shell(Clone)"},
        {"assault_rifle.json", "AssaultRifle2", "Bullet(Clone)", 1, "Shell(Clone)"},
        {"shotgun.json", "Shotgun3", "Pellet(Clone)", 8, "ShotgunShell(Clone)"},
        {"crossbow.json", "Corossbow6", "ArrowSimple(Clone)", 1, ""},
    };
    Engine::Instantiate(Load("ammo_backpack.json"));
    for (const Case& c : cases) {
        Player();
        // Parenting to the holder gives the weapon its owner, so the player has to be made first.
        auto* gun = Engine::Instantiate(Load(c.file), holder->transform())->GetComponent<Firearms>();
        ASSERT_NE(gun, nullptr) << c.file;
        Quorvane::playdeadanim* dino = Dino("Raptor", Vector3(0.f, 0.05f, 40.f));
        dino->gameObject()->layer = 9;  // "Enemy", as the dinosaur templates have it
        Frames(2);
        EXPECT_EQ(gun->gameObject()->name, std::string(c.name) + "(Clone)");
        ASSERT_TRUE(gun->projectileOuter) << c.file;
        EXPECT_TRUE(gun->shotParticle && gun->shotLight) << c.file;
        EXPECT_FALSE(gun->shotLight->enabled());
        gun->StartShooting();
        // Projectiles and the spent case appear within StartShooting itself, so they are counted
        // before a frame runs.
        EXPECT_EQ(Count(c.projectile), c.perShot) << c.file;
        EXPECT_EQ(Count(c.shell), *c.shell ? 1 : 0) << c.file;
        if (std::string(c.file) == "crossbow.json") {
            runtime.ForEachObject([&](GameObject* go) {
                if (go->name == "ArrowSimple(Clone)") {
                    EXPECT_FALSE(go->transform()
                                     ->GetChild(0)
                                     ->gameObject()
                                     ->GetComponent<Engine::Camera>()
                                     ->enabled());
                }
            });
        }
        Frames(3);
        EXPECT_LT(dino->dinoHealth, 300.f) << c.file;
        Engine::Time::timeScale = 1.f;  // the arrow's slow motion
        runtime.DestroyAllObjects();
        holder = nullptr;
        Engine::Instantiate(Load("ammo_backpack.json"));
        AmmoBackpack::instance.Reset();
    }
}

TEST_F(WeaponTemplates, TheKnifeStrikesWhatIsInFront) {
    Player();
    auto* knife = Engine::Instantiate(Load("knife.json"), holder->transform())->GetComponent<Melee>();
    ASSERT_NE(knife, nullptr);
    // The box is 2 deep and centred at 2, so its front face is 1 unit away. One strike takes the
    // preset 50 from 300.
    Quorvane::playdeadanim* dino = Dino("Raptor", Vector3(0.f, 0.f, 2.f));
    dino->gameObject()->layer = 9;
    Frames(2);
    knife->StartShooting();
    EXPECT_EQ(dino->dinoHealth, 250.f);
}

TEST_F(WeaponTemplates, TheArrowHitsADinosaurInLineSwitchesOnItsCameraAndGoesASecondLater) {
    Engine::Instantiate(Load("ammo_backpack.json"));
    Player();
    auto* bow = Engine::Instantiate(Load("crossbow.json"), holder->transform())->GetComponent<Firearms>();
    Quorvane::playdeadanim* dino = Dino("Raptor", Vector3(0.f, 0.05f, 60.f), 1000.f);
    dino->gameObject()->layer = 9;
    Frames(2);
    bow->StartShooting();
    // A Ref reads as false once its object is destroyed, which is how the end of the test sees the
    // arrow gone; a raw pointer would dangle.
    Engine::Ref<Projectile> arrow;
    runtime.ForEachObject([&](GameObject* go) {
        if (go->name == "ArrowSimple(Clone)")
            arrow = go->GetComponent<Projectile>();
    });
    ASSERT_TRUE(arrow);
    Frames(3);
    EXPECT_EQ(dino->dinoHealth, 950.f);
    EXPECT_TRUE(arrow->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Camera>()->enabled());
    EXPECT_FALSE(arrow->time_frez);  // the line hit is an impact: the arrow stops where it struck
    EXPECT_EQ(Engine::Time::timeScale, 1.f);
    Seconds(1.2f);
    EXPECT_FALSE(arrow);  // gone a second after sticking, its camera with it
}

// The decal stuck to what was hit, or null.
Engine::Decal* DecalOn(Engine::Transform* target) {
    // Looks at direct children and returns the first decal, so it suits a target hit once.
    for (int i = 0; i < target->childCount(); ++i) {
        if (auto* decal = target->GetChild(i)->gameObject()->GetComponent<Engine::Decal>())
            return decal;
    }
    return nullptr;
}

TEST_F(WeaponTemplates, APistolRoundMarksWhatItHitsBySurfaceAndBleedsADinosaur) {
    Engine::Instantiate(Load("ammo_backpack.json"));
    Player();
    auto* gun = Engine::Instantiate(Load("pistol.json"), holder->transform())->GetComponent<Firearms>();
    // The two boxes reach from -2.5 to -0.5 and from 0.5 to 2.5 across, leaving a gap, so a shot
    // turned to one doesn't strike the other.
    Engine::BoxCollider* boulder = Box("Boulder", Vector3(-1.5f, 0.05f, 12.f), Vector3(2.f));
    auto* look = boulder->gameObject()->AddComponent<Engine::MeshRenderer>();
    look->materials.push_back(std::make_shared<Engine::Material>());
    // The material's name is what marks this as stone: nothing else is set on it.
    look->materials[0]->name = "Stone";
    Quorvane::playdeadanim* dino = Dino("Raptor", Vector3(1.5f, 0.05f, 12.f));
    dino->gameObject()->layer = 9;
    Frames(2);

    struct Case {
        Engine::Transform* target;
        const char* texture;
        const char* puff;
    };
    const Case cases[] = {{boulder->transform(), "rock", "Sparks(Clone)"},
                          {dino->transform(), "flesh", "Blood(Clone)"}};
    for (const Case& c : cases) {
        // Turning the holder turns the camera and gun with it; the frame that follows lets the aim
        // settle before the shot.
        holder->transform()->LookAt(c.target->position());
        Frames(1);
        gun->StartShooting();
        Frames(3);
        Engine::Decal* decal = DecalOn(c.target);
        ASSERT_NE(decal, nullptr) << c.texture;
        ASSERT_TRUE(decal->GetInstanceMaterial()->mainTexture) << c.texture;
        EXPECT_EQ(decal->GetInstanceMaterial()->mainTexture->name, c.texture);
        // The puff is looked up as the decal's last child, so a child added after it would break
        // this.
        EXPECT_EQ(decal->transform()->GetChild(decal->transform()->childCount() - 1)->gameObject()->name,
                  c.puff);
        // Releases the trigger and gives the wait between shots time to pass before the next
        // target.
        gun->WeaponReset();
        Seconds(0.5f);
    }
    EXPECT_LT(dino->dinoHealth, 300.f);
    EXPECT_EQ(Count("BloodSpray(Clone)"), 1);  // only the dinosaur bleeds
    // The spray is still there about half a second after the dinosaur was hit and has to be gone
    // about two seconds after.
    Seconds(1.5f);
    EXPECT_EQ(Count("BloodSpray(Clone)"), 0);  // and the spray clears itself away
    EXPECT_EQ(Count("BulletHole(Clone)"), 2);  // while the marks stay for a while
}

// The level's rack in small: the knife and the shotgun from their templates, each thrown as its
// pickup template when dropped.
class DroppedGuns : public WeaponTemplates {
protected:
    // Builds the knife as slot 0 and the shotgun as slot 1, in the order of the loop, and adds the
    // manager last with the slots filled in before it wakes. Both tests store their prefs before
    // the call.
    WeaponsManager* Rack(int maxWeapons) {
        Engine::Instantiate(Load("ammo_backpack.json"));
        Player();
        // The ground's top face is at y 0: centre -0.5 plus half its height of 1. The resting
        // height of a dropped gun is checked against it.
        Box("Ground", Vector3(0.f, -0.5f, 0.f), Vector3(60.f, 1.f, 60.f));
        GameObject* rig = Object("Weapons", Vector3(0.f), holder->gameObject());
        std::vector<WeaponsManager::WeaponSlot> slots;
        for (const char* gun : {"knife", "shotgun"}) {
            auto* weapon = Engine::Instantiate(Load(std::string(gun) + ".json"), rig->transform())
                               ->GetComponent<WeaponBase>();
            GameObject* pickup = loader.LoadTemplate("templates/pickups/" + std::string(gun) + ".json");
            EXPECT_NE(pickup, nullptr) << gun;
            slots.push_back({true, EWeaponType::Standart, weapon, nullptr,
                             pickup ? pickup->GetComponent<Engine::Rigidbody>() : nullptr});
        }
        return Add<WeaponsManager>(Object("Manager"), [&](WeaponsManager& m) {
            m.maxWeapons = maxWeapons;
            m.weapons = slots;
        });
    }
    Pickup* Lying(const std::string& name) {
        Pickup* found = nullptr;
        // With several matches the last one visited wins; with none the result is null.
        runtime.ForEachObject([&](GameObject* go) {
            if (go->name == name)
                found = go->GetComponent<Pickup>();
        });
        return found;
    }
    // The cast is unchecked and holds because Rack puts the shotgun second.
    static Firearms* Shotgun(WeaponsManager* m) { return static_cast<Firearms*>(m->weapons[1].weapon.Get()); }
};

TEST_F(DroppedGuns, ADroppedShotgunLiesAsItsPickupWithItsShellsAndIsTakenAgain) {
    Engine::Prefs::SetInt("Gun", 1);
    Engine::Prefs::SetString("BGun1", "true");
    Engine::Prefs::SetString("BGun2", "true");
    WeaponsManager* m = Rack(2);
    Frames(2);
    m->SelectWeaponByIndex(1);
    // The change of weapon takes time, so weaponIndex is read after a wait.
    Seconds(1.5f);
    ASSERT_EQ(WeaponsManager::weaponIndex, 1);
    // A count set by hand, so the pickup can be seen to carry this gun's shells.
    Shotgun(m)->currentSlot().currentAmmo = 5;
    m->DropCurrentWeapon();
    EXPECT_FALSE(m->WeaponIsAvailable(1));
    Seconds(2.f);
    Pickup* lying = Lying("ShotgunPickup(Clone)");
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->gameObject()->tag, "GNL/Pickup");
    EXPECT_EQ(lying->PickupType(), EPickupType::Firearms);
    EXPECT_EQ(lying->Amount(), 5);
    EXPECT_EQ(lying->WeaponIndex(), 1);  // the slot it left, not the one its template names
    EXPECT_EQ(lying->AmmoIndex(), 2);
    // Thrown ahead of the player, it comes to rest on the ground rather than in or under it.
    const Vector3 at = lying->transform()->position();
    EXPECT_GT(at.z, 0.3f);
    EXPECT_NEAR(at.y, 0.f, 0.2f);

    // Emptied first, so that the 5 found afterwards can only have come from the pickup.
    Shotgun(m)->currentSlot().currentAmmo = 0;
    lying->PickupItem();
    Frames(1);
    EXPECT_TRUE(m->WeaponIsAvailable(1));
    EXPECT_EQ(Shotgun(m)->currentSlot().currentAmmo, 5);
    EXPECT_EQ(Lying("ShotgunPickup(Clone)"), nullptr);
    EXPECT_EQ(WeaponsManager::weaponsCount, 2);
}

TEST_F(DroppedGuns, AFullRackSwapsTheGunInHandForTheOneTaken) {
    Engine::Prefs::SetInt("Gun", 1);
    Engine::Prefs::SetString("BGun1", "true");
    // One place for two guns: the knife fills it, so taking the shotgun must put the knife down.
    WeaponsManager* m = Rack(1);
    Frames(2);
    ASSERT_TRUE(m->crowded());
    GameObject* shotgun = loader.LoadTemplate("templates/pickups/shotgun.json");
    ASSERT_NE(shotgun, nullptr);
    Pickup* lying =
        Engine::Instantiate(shotgun, Vector3(0.f, 0.f, 1.f), Engine::Quaternion(1.f, 0.f, 0.f, 0.f))
            ->GetComponent<Pickup>();
    lying->weaponIndex = 1;  // the shotgun's slot in this small rack
    Frames(1);
    lying->PickupItem();
    Seconds(1.5f);
    EXPECT_TRUE(m->WeaponIsAvailable(1));
    EXPECT_FALSE(m->WeaponIsAvailable(0));
    EXPECT_EQ(WeaponsManager::weaponIndex, 1);
    EXPECT_EQ(Shotgun(m)->currentSlot().currentAmmo, 8);
    Pickup* knife = Lying("KnifePickup(Clone)");
    ASSERT_NE(knife, nullptr);  // the knife went down in exchange, to be taken back the same way
    EXPECT_EQ(knife->PickupType(), EPickupType::Melee);
    EXPECT_EQ(knife->WeaponIndex(), 0);
}

}  // namespace
}  // namespace WeaponTest
