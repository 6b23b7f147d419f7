/*
 * These tests damage the player and follow the effects through health, the HUD, the camera and the
 * game state. Hits go through TakeDamage, which may start the pain overlay and a shake, while
 * DecrementHealth lowers health and moves the bar without them. Death is the widest case: it
 * changes static game state and stops time, which the base fixture undoes afterwards.
 */
#include <memory>

#include "game/kit/player/DamageInfo.h"
#include "tests/game/kit/player/PlayerFixture.h"

using namespace Gunline;
using Engine::Vector3;

namespace {

class PlayerCharacterTest : public PlayerTest::PlayerFixture {
protected:
    void SetUp() override {
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        MakePlayer(Vector3(0, 0.1f, 0));
        MakeHud();
        Frames(5);
    }
    // A hit without a source, so only its size and type matter.
    void Hit(float damage, EDamageType type) {
        character->TakeDamage(std::make_shared<DamageInfo>(damage, nullptr, nullptr, type));
    }
};

// Impact and Melee hurt at 14, where Explosion and Unknown do not. Explosion needs 15, or low
// health: a hit of 4 brings pain at health 10 but not at 11.
TEST_F(PlayerCharacterTest, PainFollowsTheHitsSizeTypeAndTheHealthLeft) {
    struct Case {
        int health;
        float damage;
        EDamageType type;
        bool pain;
    };
    for (const Case c :
         {Case{100, 14.f, EDamageType::Explosion, false}, Case{100, 14.f, EDamageType::Unknown, false},
          Case{100, 14.f, EDamageType::Impact, true}, Case{100, 14.f, EDamageType::Melee, true},
          Case{100, 15.f, EDamageType::Explosion, true}, Case{10, 4.f, EDamageType::Explosion, true},
          Case{11, 4.f, EDamageType::Explosion, false}}) {
        // Both sequences are stopped first, so one found running below was started by this hit and
        // not by an earlier case.
        hud->StopSequence("ClearPainScreen");
        camera->StopSequence("StartShake");
        character->currentHealth = c.health;
        Hit(c.damage, c.type);
        EXPECT_EQ(PainRunning(), c.pain) << c.health << " " << c.damage;
        EXPECT_EQ(ShakeRunning(), c.pain) << c.health << " " << c.damage;
        EXPECT_EQ(character->currentHealth, c.health - static_cast<int>(c.damage));
        // The shake from a hit runs without raising this flag, so it does not block a long shake.
        EXPECT_FALSE(PlayerCamera::isShaking);
    }
}

TEST_F(PlayerCharacterTest, ABiteMovesTheBarWithoutThePainPath) {
    ASSERT_TRUE(character->DecrementHealth(2));
    // The full bar is 200 wide, so 98 of 100 health gives 196. The height must not change.
    EXPECT_FLOAT_EQ(hud->healthBar.healthPanel->sizeDelta.x, 196.f);
    EXPECT_FLOAT_EQ(hud->healthBar.healthPanel->sizeDelta.y, 20.f);
    EXPECT_EQ(hud->healthBar.healthText->text, "98");
    EXPECT_FALSE(PainRunning());
    EXPECT_FALSE(ShakeRunning());
}

TEST_F(PlayerCharacterTest, AHitFromASourcePointsThePainPointer) {
    Engine::GameObject* dino = Engine::GameObject::Create("Raptor");
    dino->transform()->SetPosition(Vector3(0, 0, 10));
    character->TakeDamage(std::make_shared<DamageInfo>(20.f, dino->transform(), nullptr, EDamageType::Melee));
    EXPECT_EQ(hud->healthBar.damageTargetPosition, Vector3(0, 0, 10));
    // The player faces +Z, so the source is straight ahead: the pointer sits at the top of its circle.
    const Engine::Vector2 at =
        hud->healthBar.painPointer->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 0.f, 1e-3f);
    EXPECT_NEAR(at.y, 175.f, 1e-3f);
    EXPECT_FLOAT_EQ(hud->healthBar.painPointer->color.a, 1.f);
}

TEST_F(PlayerCharacterTest, DeathFailsTheLevelStopsTimeAndFoldsThePlayer) {
    // A nonzero start makes the change visible: the player's death lowers the count by one.
    Quorvane::GameManager::Enemy_count = 5;
    character->DecrementHealth(100);
    EXPECT_TRUE(Quorvane::GameManager::level_failed);
    EXPECT_EQ(Engine::Time::timeScale, 0.f);
    EXPECT_EQ(Quorvane::GameManager::Enemy_count, 4);
    EXPECT_FALSE(sway->GetComponent<PlayerTest::SwayProbe>()->enabled());
    EXPECT_FALSE(character->enabled());
    EXPECT_FALSE(controller->enabled());
    // The capsule shrinks from a radius of 0.4 and a height of 2 to 0.1 each.
    EXPECT_FLOAT_EQ(controller->m_Controller()->height, 0.1f);
    EXPECT_FLOAT_EQ(controller->m_Controller()->radius, 0.1f);
    EXPECT_NEAR(camera->transform()->localEulerAngles().z, 64.f, 1e-3f);
    EXPECT_FALSE(PlayerCamera::secondCamera()->enabled());
    EXPECT_FALSE(HudElements::isActive());
    EXPECT_FALSE(hud->crosshair.pointRT->gameObject()->activeSelf());
    EXPECT_FALSE(hud->healthBar.healthPanel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(PainAlpha(), 1.f);
    // Pain once dead does nothing: the overlay keeps its colour and no fade starts.
    HudElements::ShowPainScreen();
    EXPECT_FALSE(PainRunning());
    Frames(10);
    EXPECT_FLOAT_EQ(PainAlpha(), 1.f);
}

TEST_F(PlayerCharacterTest, TwoPainsHalfASecondApartHoldTheOverlayUntilLateAfterTheSecond) {
    HudElements::ShowPainScreen();
    Seconds(0.5f);
    HudElements::ShowPainScreen();
    // Now 1.6 s after the first pain and 1.1 s after the second. The checks below find the fade
    // under way 1.3 s after the second, so without a restart the overlay would already be fading
    // here.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(PainAlpha(), 1.f);
    Seconds(0.2f);
    EXPECT_LT(PainAlpha(), 1.f);
    EXPECT_GT(PainAlpha(), 0.f);
    // By 2.3 s after the second pain the fade has ended and its sequence has stopped.
    Seconds(1.f);
    EXPECT_LE(PainAlpha(), 0.f);
    EXPECT_FALSE(PainRunning());
}

}  // namespace
