/*
 * Checks where the UI layout puts elements on screen and in which order canvases draw. Each test
 * builds canvases and elements in code, steps the fixture so that layout runs, and then compares
 * screen rectangles or draw list colours with values worked out by hand. Anchors and anchored
 * positions have y up, while screen rectangles have y down, so the expected values flip the sign.
 * A change made after a step shows in the rectangles only after the next one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace {

using LayoutTest = UiTest::UiFixture;

// The scale at match 0.5 is the geometric mean of w / 1920 and h / 1080. For 2340 x 1080 that is
// the square root of 1.21875 * 1, about 1.10397.
struct Screen {
    int w, h;
    float scale;  // expected canvas scale with the default match of 0.5
};

TEST_F(LayoutTest, AnchorsAndScalingKeepWidgetsInPlaceOnAnyScreen) {
    GameObject* canvas = MakeCanvas();
    RectTransform* centred = AddElement(canvas, "Centred");
    centred->sizeDelta = {200, 100};
    RectTransform* stretched = AddElement(canvas, "Stretched");
    stretched->anchorMin = {0.1f, 0.2f};
    stretched->anchorMax = {0.3f, 0.4f};
    // With no size of its own, the element is exactly the area between its anchors.
    stretched->sizeDelta = {0, 0};
    RectTransform* corner = AddElement(canvas, "Corner");
    // The pivot sits in the corner too, so the offset of -20 is the gap between the element's own
    // corner and the screen's.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    corner->anchoredPosition = {-20, -20};
    corner->sizeDelta = {200, 100};

    for (Screen s : {Screen{1920, 1080, 1.f}, Screen{1280, 720, 2.f / 3.f}, Screen{2340, 1080, 1.1039701f}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // The size must be set before the step, whose layout reads it.
        UIScreen::Set(s.w, s.h);
        Step();
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s.scale, 1e-5f);

        const UIRect c = centred->screenRect();
        EXPECT_NEAR(c.center().x / w, 0.5f, 1e-5f);
        EXPECT_NEAR(c.center().y / h, 0.5f, 1e-5f);
        EXPECT_NEAR(c.width, 200 * s.scale, 1e-3f);

        const UIRect r = stretched->screenRect();  // y down: the anchors' 0.2..0.4 become 0.6..0.8
        EXPECT_NEAR(r.x / w, 0.1f, 1e-5f);
        EXPECT_NEAR((r.x + r.width) / w, 0.3f, 1e-5f);
        EXPECT_NEAR(r.y / h, 0.6f, 1e-5f);
        EXPECT_NEAR((r.y + r.height) / h, 0.8f, 1e-5f);

        const UIRect k = corner->screenRect();
        // The margin scales with the canvas: at 1280 x 720 the right edge is at 1280 - 20 * 2 / 3,
        // about 1266.7.
        EXPECT_NEAR(k.x + k.width, w - 20 * s.scale, 1e-3f);
        EXPECT_NEAR(k.y, 20 * s.scale, 1e-3f);
        EXPECT_NEAR(k.height, 100 * s.scale, 1e-3f);
    }

    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1.f;  // fit the height: a phone keeps 1080 units
    UIScreen::Set(2340, 1080);
    Step();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1.f);
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsRectanglePivotRotationAndScale) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = AddElement(canvas, "Panel");
    panel->anchoredPosition = {100, 50};
    panel->sizeDelta = {400, 200};
    RectTransform* badge = AddElement(panel->gameObject(), "Badge");
    badge->anchorMin = badge->anchorMax = {1, 1};
    badge->sizeDelta = {20, 20};
    Step();
    // The panel's centre is at (1060, 490), and its top right corner, where the badge is anchored,
    // lies 200 to the right and 100 up: (1260, 390).
    EXPECT_NEAR(badge->screenRect().center().x, 960 + 100 + 200, 1e-3f);
    EXPECT_NEAR(badge->screenRect().center().y, 540 - 50 - 100, 1e-3f);

    // Rotation and scale come from the Transform and turn the element about its pivot.
    panel->transform()->SetLocalEulerAngles({0, 0, 90});
    panel->transform()->SetLocalScale({2, 2, 1});
    Step();
    const UIRect turned = panel->screenRect();
    // A quarter turn swaps the sides and the scale doubles them: 400 x 200 becomes 400 wide and
    // 800 high. The centre stays, as it is the pivot.
    EXPECT_NEAR(turned.width, 400, 1e-2f);
    EXPECT_NEAR(turned.height, 800, 1e-2f);
    EXPECT_NEAR(turned.center().x, 1060, 1e-2f);
    const Vector3 r = Quat::Rotate(Quat::Euler(0, 0, 90), Vector3(1, 0, 0));  // where the local +x edge goes
    // The badge's offset (200, 100) doubles to (400, 200). With r = (0, 1), its x on screen is
    // 1060 + 0 * 400 - 1 * 200 = 860.
    EXPECT_NEAR(badge->screenRect().center().x, 1060 + (r.x * 400 - r.y * 200) * 1, 1e-2f);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    GameObject* canvas = MakeCanvas();
    RectTransform* strip = AddElement(canvas, "Strip");
    strip->anchoredPosition = {10, 0};
    Step();
    EXPECT_FLOAT_EQ(strip->transform()->localPosition().x, 10.f);

    // The level pages slide by moving the strip's local position.
    strip->transform()->SetLocalPosition(strip->transform()->localPosition() - Vector3(1360, 0, 0));
    Step();
    // The step carries the transform's move over to the anchored position: 10 - 1360 = -1350.
    EXPECT_FLOAT_EQ(strip->anchoredPosition.x, -1350.f);
    EXPECT_NEAR(strip->screenRect().center().x, 960 - 1350, 1e-3f);

    strip->SetAnchoredPosition3D({0, 30, 5});
    Step();
    EXPECT_EQ(strip->transform()->localPosition(), Vector3(0, 30, 5));
    EXPECT_EQ(strip->anchoredPosition3D(), Vector3(0, 30, 5));
}

TEST_F(LayoutTest, CanvasesDrawBySortOrderThenCreationAndParentsBeforeChildren) {
    auto solid = [&](GameObject* parent, const char* name, Color color) {
        RectTransform* rt = AddElement(parent, name);
        rt->gameObject()->AddComponent<Image>()->color = color;
        return rt->gameObject();
    };
    // Made first but with the higher sort order, so it must still draw last.
    GameObject* late = MakeCanvas("Top", 1);
    solid(late, "A", {1, 0, 0, 1});
    GameObject* early = MakeCanvas("Bottom", 0);
    GameObject* parent = solid(early, "B", {0, 1, 0, 1});
    solid(parent, "C", {0, 0, 1, 1});
    GameObject* same = MakeCanvas("AlsoBottom", 0);
    solid(same, "D", {1, 1, 1, 1});
    Step();
    const UIDrawList& list = ui.drawList();
    ASSERT_EQ(list.quadCount(), 4);
    // The order is B, then its child C, then D from the later canvas of equal order, and A on top.
    const uint8_t expected[4][3] = {{0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 0, 0}};
    for (int q = 0; q < 4; ++q) {
        // A quad has four vertices, so q * 4 is the first vertex of quad q.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(list.vertices[static_cast<size_t>(q) * 4].color[c], expected[q][c]) << q;
    }

    // Deactivating B hides its child C as well, and the disabled canvas hides A, which leaves D.
    parent->SetActive(false);
    late->GetComponent<Canvas>()->SetEnabled(false);
    Step();
    EXPECT_EQ(ui.drawList().quadCount(), 1) << "inactive objects and disabled canvases draw nothing";
}

}  // namespace
