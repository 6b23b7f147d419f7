/*
 * Tests the static calls through which the game drives the HUD: health bar, crosshair and firing
 * mode icon. They act on the HUD that the fixture builds before each test, and the results are
 * read from its rects, images and sprites. A weapons probe hooked into KitLinks counts the
 * refreshes that the crosshair asks for.
 */
#include "tests/game/kit/player/PlayerFixture.h"

using namespace Gunline;
using Engine::Vector2;

namespace {

class HudElementsTest : public PlayerTest::PlayerFixture {
protected:
    void SetUp() override {
        MakeHud();
        weapons = Engine::GameObject::Create("Weapons")->AddComponent<PlayerTest::WeaponsProbe>();
        KitLinks::weapons = weapons;
    }
    bool Shown(const Engine::Ref<Engine::RectTransform>& rt) const { return rt->gameObject()->activeSelf(); }
    PlayerTest::WeaponsProbe* weapons = nullptr;
};

TEST_F(HudElementsTest, AnEmptyBarReadsZero) {
    HealthBar::UpdateBar(0, 100);
    EXPECT_EQ(hud->healthBar.healthPanel->sizeDelta, Vector2(0.f, 20.f));
    EXPECT_EQ(hud->healthBar.healthText->text, "0");
    HealthBar::UpdateBar(50, 100);
    // Half health gives 100, so a full bar is 200 wide; the height of 20 stays as it is.
    EXPECT_EQ(hud->healthBar.healthPanel->sizeDelta, Vector2(100.f, 20.f));
}

TEST_F(HudElementsTest, APickupIconEnlargesThePointAndHidesTheBars) {
    // All parts are shown first, so the bars found hidden below were hidden by the icon.
    Crosshair::SetActive(ECrosshairView::All);
    Crosshair::SetPointSprite(ECrosshairMode::Health);
    const Crosshair& c = hud->crosshair;
    EXPECT_EQ(c.pointRT->sizeDelta, Vector2(64.f, 64.f));
    EXPECT_TRUE(Shown(c.pointRT));
    for (const auto* bar : {&c.upRT, &c.downRT, &c.leftRT, &c.rightRT})
        EXPECT_FALSE(Shown(*bar));
    EXPECT_EQ(c.pointImg->sprite, c.healthIcon);
    EXPECT_EQ(c.pointImg->color, Engine::Color(1.f, 1.f, 1.f, 1.f));  // untinted: the cross stays red
    EXPECT_EQ(weapons->fullRefreshes, 0);

    Crosshair::SetPointSprite(ECrosshairMode::Point);
    EXPECT_EQ(c.pointRT->sizeDelta, Vector2(2.f, 2.f));
    EXPECT_EQ(c.pointImg->sprite, c.pointIcon);
    EXPECT_EQ(c.pointImg->color, c.normalColor);
    // Going back to the plain point asks the weapons for one full refresh, which the pickup icon
    // did not.
    EXPECT_EQ(weapons->fullRefreshes, 1);
}

TEST_F(HudElementsTest, TheCrosshairViewShowsItsParts) {
    struct Case {
        ECrosshairView view;
        bool point, bars;
    };
    for (const Case v :
         {Case{ECrosshairView::None, false, false}, Case{ECrosshairView::OnlyPoint, true, false},
          Case{ECrosshairView::OnlyCross, false, true}, Case{ECrosshairView::All, true, true}}) {
        Crosshair::SetActive(v.view);
        EXPECT_EQ(Shown(hud->crosshair.pointRT), v.point);
        EXPECT_EQ(Shown(hud->crosshair.leftRT), v.bars);
    }
}

TEST_F(HudElementsTest, SpreadMovesTheBarsOnlyWhileTheHudIsActive) {
    Crosshair::UpdatePosition(30.f);
    // The bars move by half the spread: 30 gives 15, up for one and to the left for the other.
    EXPECT_EQ(hud->crosshair.upRT->anchoredPosition, Vector2(0.f, 15.f));
    EXPECT_EQ(hud->crosshair.leftRT->anchoredPosition, Vector2(-15.f, 0.f));
    HudElements::SetHudActive(false);
    Crosshair::UpdatePosition(80.f);
    // A spread of 80 would have given 40; the old position shows that the call was ignored.
    EXPECT_EQ(hud->crosshair.upRT->anchoredPosition, Vector2(0.f, 15.f));
}

TEST_F(HudElementsTest, AFiringModeOutsideTheKnownOnesShowsAutomatic) {
    const WeaponInformer& w = hud->weaponInformer;
    // The table points at the HUD's own sprites, so the comparison follows whatever the fixture
    // put there. Both a number that is too high and a negative one reach the fallback.
    for (const auto& [mode, sprite] : {std::pair{1, &w.SMSingle}, std::pair{3, &w.SMTriple},
                                       std::pair{7, &w.SMAutomatic}, std::pair{-1, &w.SMAutomatic}}) {
        WeaponInformer::UpdateShootingModeIcon(mode);
        EXPECT_EQ(w.shootingModeIcon->sprite, *sprite) << mode;
    }
}

}  // namespace
