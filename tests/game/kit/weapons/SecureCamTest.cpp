/*
 * Places a security camera and a player in one world and checks when the camera's gun fires. Build
 * wires the parts, the tests step frames, and shots are compared before and after a change of
 * state: the player moving out of range, an explosion, a respawn. A count that stays equal over
 * the following frames shows that the gun is silent.
 */
#include "WeaponWorld.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/weapons/SecureCam.h"

namespace WeaponTest {
namespace {

// A security camera at the origin looking down +z, its head a rendered part holding a counting
// gun, and the real player character `distance` units ahead of the head.
class SecurityCamera : public WeaponWorld {
protected:
    SecurityCamera() { runtime.AddModule(&animations); }
    // The animation system is a member of this fixture and is destroyed before the base's runtime,
    // so it is unregistered first.
    ~SecurityCamera() override { runtime.RemoveModule(&animations); }

    SecureCam* Build(float distance) {
        GameObject* cam = Object("SecurityCamera");
        guard = Add<Holder>(cam, [](Holder& h) { h.player = false; });
        GameObject* head = Object("Head", Vector3(0.f, 3.f, 0.f), cam);
        head->AddComponent<Engine::MeshRenderer>();
        head->AddComponent<Engine::Animation>()->SetEnabled(false);
        GameObject* gun = Object("Gun", Vector3(0.f), head);
        GameObject* muzzle = Object("Muzzle", Vector3(0.f, 0.f, 0.5f), gun);
        weapon = Add<CountingWeapon>(gun, [&](CountingWeapon& w) {
            w.projectileOuter = muzzle->transform();
            w.firingModes = {EFiringMode::Automatic};
        });
        player = Add<PlayerCharacter>(Object("Player", Vector3(0.f, 3.f, distance)), [](PlayerCharacter&) {});
        // SecureCam goes on last, when the head, gun and player it works with are in place.
        return Add<SecureCam>(cam, [](SecureCam&) {});
    }

    Engine::AnimationSystem animations;
    Holder* guard = nullptr;
    CountingWeapon* weapon = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_F(SecurityCamera, ItShootsAPlayerInsideOneHundredUnitsAndSwingsAgainAtOneHundred) {
    SecureCam* cam = Build(99.f);
    Frames(30);
    EXPECT_EQ(cam->body.Get(), GameObject::Find("SecurityCamera/Head")->transform()) << "the rendered part";
    EXPECT_GT(weapon->shots, 0);
    EXPECT_FALSE(cam->anim->enabled()) << "the swing stops while it tracks the player";

    player->transform()->SetPosition(Vector3(0.f, 3.f, 100.f));  // Exactly 100 units counts as out of range.
    // One frame lets the camera notice the move before the count is taken.
    Frames(1);
    const int shots = weapon->shots;
    Frames(30);
    EXPECT_EQ(weapon->shots, shots);
    EXPECT_TRUE(cam->anim->enabled());
    EXPECT_NEAR(cam->body->localEulerAngles().x, 32.f, 0.01f) << "back to its resting tilt";
}

TEST_F(SecurityCamera, AnExplodedCameraStopsUntilItIsRespawned) {
    SecureCam* cam = Build(20.f);
    Frames(2);
    cam->ExplodeCam();
    // No frame runs in between, so the explosion has to silence the gun at once.
    const int shots = weapon->shots;
    Frames(20);
    EXPECT_FALSE(cam->alive);
    EXPECT_EQ(weapon->shots, shots);
    cam->gameObject()->SendMessage("OnRespawn");
    Frames(20);
    EXPECT_TRUE(cam->alive);
    EXPECT_GT(weapon->shots, shots);
}

}  // namespace
}  // namespace WeaponTest
