/*
 * Checks immediate-mode drawing by looking at the quads it leaves in the UI draw list. A Dial
 * draws from its OnGUI callback while the fixture steps, and a second test calls GUI directly to
 * see that nothing is drawn without a pass or a texture.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// Draws one 50 × 20 texture at (100, 100), turned a quarter about that corner, every pass.
struct Dial : public Behaviour {
    std::shared_ptr<Texture> texture = Sprite::Solid(4, 4, {1, 1, 1, 1})->texture;
    // Starts as all zeros, so the identity check fails if OnGUI never ran.
    Matrix4x4 matrixAtStart{0.f};
    void OnGUI() override {
        matrixAtStart = GUI::matrix;
        // The rotation is deliberately left in place, so the next pass shows whether GUI::matrix
        // was reset.
        GUIUtility::RotateAroundPivot(90, {100, 100});
        GUI::DrawTexture({100, 100, 50, 20}, texture);
    }
};

using GUITest = UiTest::UiFixture;

TEST_F(GUITest, RotationAboutAPivotMapsCornersAndStartsAfreshEachPass) {
    GameObject::Create("Radar")->AddComponent<Dial>();
    // The second pass matters: a rotation left over from the first would turn the quad by 180
    // degrees.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Step();
        const UIDrawList& list = ui.drawList();
        ASSERT_EQ(list.quadCount(), 1);
        // Clockwise on screen (y down): the right edge swings below the pivot.
        const Vector2 expected[4] = {{100, 100}, {100, 150}, {80, 150}, {80, 100}};
        // An offset (x, y) from the pivot becomes (-y, x): the top right corner at (50, 0) goes to
        // (0, 50), which is (100, 150), and the bottom left at (0, 20) goes to (-20, 0), which is
        // (80, 100).
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(list.vertices[static_cast<size_t>(i)].position.x, expected[i].x, 1e-4f) << i;
            EXPECT_NEAR(list.vertices[static_cast<size_t>(i)].position.y, expected[i].y, 1e-4f) << i;
        }
        EXPECT_EQ(GameObject::Find("Radar")->GetComponent<Dial>()->matrixAtStart, Matrix4x4(1.f));
    }
}

TEST_F(GUITest, DrawingOutsideThePassOrWithoutATextureDrawsNothing) {
    Step();
    // A null draw list leaves no pass to draw into; the texture below is a real one, so it is not
    // the reason for the empty list.
    GUI::BeginPass(nullptr);
    GUI::DrawTexture({0, 0, 10, 10}, Sprite::Solid(1, 1, {1, 1, 1, 1})->texture);
    EXPECT_EQ(ui.drawList().quadCount(), 0);
    Step();
    GUI::DrawTexture({0, 0, 10, 10}, nullptr);
    EXPECT_EQ(ui.drawList().quadCount(), 0);
}

}  // namespace
