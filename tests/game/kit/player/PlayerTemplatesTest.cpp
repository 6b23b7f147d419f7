/*
 * Checks the HUD template, the player report and a whole player scene against real asset files.
 * The first fixture registers the UI and render components and sets the asset roots before its
 * loader is used. The second builds on it: it adds audio and input components and a folder of test
 * fixtures, loads a level and runs frames until the input step has made the HUD. The tests then
 * read the outcome mostly through shared state such as the HUD instance, the player camera and the
 * level flags, so the HUD link and the input settings are reset between scene tests.
 */
#include "app/PlayerReport.h"
#include "engine/audio/AudioComponents.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/kit/input/InputSettings.h"
#include "game/kit/input/KitInputComponents.h"
#include "tests/game/kit/player/PlayerFixture.h"

using namespace Gunline;
using Engine::Vector3;

namespace {

class PlayerTemplatesTest : public PlayerTest::PlayerFixture {
protected:
    void SetUp() override {
        Engine::RegisterUiComponents(Engine::Registry::Global());
        Engine::RegisterRenderComponents(Engine::Registry::Global());
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS, QUORVANE_GENERATED_ASSETS});
    }
    Engine::SceneLoader loader{runtime};
};

TEST_F(PlayerTemplatesTest, TheHudTemplateWiresEveryPartAndWakes) {
    Engine::GameObject* t = loader.LoadTemplate("templates/hud.json");
    ASSERT_NE(t, nullptr);
    Engine::GameObject* copy = Engine::Instantiate(t, Vector3(0, 0, 0), Engine::Quat::Identity());
    HudElements* h = copy->GetComponent<HudElements>();
    ASSERT_NE(h, nullptr);
    // No frame runs in this test, so all the references checked below have to be in place as soon
    // as this call returns.
    h->AwakeHUD();
    EXPECT_TRUE(h->healthBar.healthPanel && h->healthBar.healthText && h->healthBar.painScreen &&
                h->healthBar.painPointer);
    EXPECT_TRUE(h->crosshair.pointImg && h->crosshair.upImg && h->crosshair.downImg && h->crosshair.leftImg &&
                h->crosshair.rightImg && h->crosshair.damageIndicator);
    EXPECT_TRUE(h->weaponInformer.allAmmoText && h->weaponInformer.currentAmmoText &&
                h->weaponInformer.ammoIcon && h->weaponInformer.shootingModeIcon);
    EXPECT_TRUE(h->crosshair.pointIcon && h->crosshair.cancelIcon && h->crosshair.handIcon &&
                h->crosshair.swapIcon && h->crosshair.ammoIcon && h->crosshair.healthIcon);
    ASSERT_TRUE(h->rotationElements);
    // References point into the copy, not the template.
    EXPECT_TRUE(h->healthBar.healthPanel->transform()->IsChildOf(*copy->transform()));
    // UpdateBar is static and gets no HUD, so it has to reach this copy through shared state. 50
    // of 100 leaves the panel at half of starterX.
    HealthBar::UpdateBar(50, 100);
    EXPECT_FLOAT_EQ(h->healthBar.healthPanel->sizeDelta.x, h->healthBar.starterX / 2.f);
    EXPECT_EQ(h->healthBar.painScreen->color.a, 0.f);
    EXPECT_TRUE(HudElements::isActive());
}

TEST_F(PlayerTemplatesTest, TheSummarySectionReportsThePlayer) {
    // With no player the report is a JSON null, so a caller has to test for that before reading
    // keys. This line must stay ahead of MakePlayer.
    EXPECT_TRUE(Quorvane::PlayerReport::Build().is_null());
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    MakePlayer(Vector3(3, 0.1f, 4));
    Frames(5);
    // Health starts at 100, so a hit of 6 leaves the 94 expected below.
    character->DecrementHealth(6);
    const Engine::Json s = Quorvane::PlayerReport::Build();
    EXPECT_EQ(s["health"], 94);
    EXPECT_EQ(s["alive"], true);
    // Index 0 is x and 2 is z. The height is left out, as the player may still settle on the floor
    // during the five frames.
    EXPECT_NEAR(s["position"][0].get<float>(), 3.f, 0.01f);
    EXPECT_NEAR(s["position"][2].get<float>(), 4.f, 0.01f);
}

}  // namespace

namespace {

// The level's player object as the scene file has it, with the input step creating the HUD.
class PlayerSceneTest : public PlayerTemplatesTest {
protected:
    void SetUp() override {
        PlayerTemplatesTest::SetUp();
        Engine::RegisterAudioComponents(Engine::Registry::Global());
        RegisterKitInputComponents(Engine::Registry::Global());
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS, QUORVANE_GENERATED_ASSETS, QUORVANE_TEST_FIXTURES});
        // Drops what earlier tests loaded, so the scene's assets are looked up again under the
        // roots just set.
        Engine::Resources::UnloadAll();
        InputSettings::Reset();
        // A fatal failure here makes googletest skip the test body, so the tests may take a loaded
        // scene for granted. TearDown still runs.
        ASSERT_TRUE(loader.LoadSceneFileNow("scenes/player_level.json"));
        Frames(10);
    }
    void TearDown() override {
        InputSettings::Reset();
        KitLinks::hud.Reset();
    }
};

TEST_F(PlayerSceneTest, TheInputStepCreatesTheHudAndThePlayerFindsItsRig) {
    ASSERT_NE(KitLinks::hud.Get(), nullptr);
    ASSERT_NE(HudElements::m_Instance.Get(), nullptr);
    EXPECT_EQ(HudElements::m_Instance->healthBar.healthText->text, "100");
    ASSERT_NE(PlayerCamera::m_Transform(), nullptr);
    EXPECT_EQ(PlayerCamera::m_Transform()->gameObject()->name, "Main Camera");
    ASSERT_NE(PlayerCamera::secondCamera(), nullptr);
    // Ten frames have passed since the load, enough for the player to stand on the level's ground.
    EXPECT_TRUE(FirstPersonController::isGrounded);
    // Eyes at the top of the capsule plus the offset.
    EXPECT_NEAR(PlayerCamera::m_Transform()->localPosition().y, 1.6f, 0.05f);
}

TEST_F(PlayerSceneTest, BitesWearThePlayerDownUntilTheLevelFails) {
    ICharacter* player = PlayerCharacter::Instance();
    ASSERT_NE(player, nullptr);
    int bites = 0;
    // The limit of 100 ends the loop if health stops falling. At 2 a bite, 100 health lasts
    // exactly 50 bites.
    while (player->isAlive() && bites < 100) {
        player->DecrementHealth(2);
        ++bites;
        Frames(3);
    }
    EXPECT_EQ(bites, 50);
    EXPECT_TRUE(Quorvane::GameManager::level_failed);
    EXPECT_EQ(Engine::Time::timeScale, 0.f);
    EXPECT_EQ(HudElements::m_Instance->healthBar.healthText->text, "0");
    // A dead player still gets a full report, unlike the null given when there is no player at
    // all.
    const Engine::Json s = Quorvane::PlayerReport::Build();
    EXPECT_EQ(s["health"], 0);
    EXPECT_EQ(s["alive"], false);
}

}  // namespace
