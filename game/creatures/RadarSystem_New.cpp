/*
 * Draws a radar by turning world offsets from the player into screen pixels. Start sizes the
 * square from the screen, Update keeps the player reference, a positive Scale and the square's
 * corner current, and OnGUI draws from those values. Drawing goes from back to front: background,
 * blips, compass, scanner. Blips are filtered twice, first by world distance and then by pixel
 * distance from the square's centre.
 */
#include "game/creatures/RadarSystem_New.h"

#include <algorithm>

#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"

namespace Quorvane {

namespace {
constexpr float kScannerStep = 0.75f;
}

void RadarSystem_New::Start() {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    Size = w * 0.15f;
    // Room at the screen's edge for the compass ring around the square.
    const float ring = CompassOverhang();
    // On a 1000 by 500 screen Size is 150 and the ring reaches 22.5 past each side, so the offset
    // is 10 + 22.5 = 32.5 across and the larger of 25 and 5 + 22.5 = 27.5 down.
    PositionOffset = Engine::Vector2(w * 0.01f + ring, std::max(h * 0.05f, h * 0.01f + ring));
    Player = Engine::GameObject::FindWithTag("Player");
}

void RadarSystem_New::Update() {
    // Looked up again only when the player object is gone, so no tag search runs every frame.
    if (!Player)
        Player = Engine::GameObject::FindWithTag("Player");
    // With no tagged player the radar centres on its own object, so the drawing has a position to
    // measure from.
    if (!Player)
        Player = gameObject();
    // ConvertToNavPosition divides by Scale, so it must be positive before the GUI pass.
    if (Scale <= 0.f)
        Scale = 1.f;

    const int w = Engine::Screen::width();
    const int h = Engine::Screen::height();
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    const float S = Size;
    // Integer division drops the half pixel: a width of 1001 gives 500.
    const float halfW = static_cast<float>(w / 2);
    switch (PositionAlignment) {
        case Alignment_New::None:
            inposition = PositionOffset;
            break;
        case Alignment_New::LeftTop:
            inposition = Engine::Vector2(0.f, 0.f) + PositionOffset;
            break;
        case Alignment_New::RightTop:
            // PositionOffset pushes the square to the right, against the 75 pixels taken off here.
            // On a screen 1000 wide with Size 150 and an offset of 32.5, the left edge is 1000 -
            // 150 - 75 + 32.5 = 807.5.
            inposition = Engine::Vector2(W - S - 75.f, 0.f) + PositionOffset;
            break;
        case Alignment_New::LeftBot:
            inposition = Engine::Vector2(0.f, H - S) + PositionOffset;
            break;
        case Alignment_New::RightBot:
            inposition = Engine::Vector2(W - S, H - S) + PositionOffset;
            break;
        case Alignment_New::MiddleTop:
            inposition = Engine::Vector2(halfW - S / 2.f, S) + PositionOffset;
            break;
        case Alignment_New::MiddleBot:
            inposition = Engine::Vector2(halfW - S / 2.f, H - S) + PositionOffset;
            break;
    }
}

Engine::Vector2 RadarSystem_New::ConvertToNavPosition(Engine::Vector3 position) const {
    if (!Player)
        return Engine::Vector2(0.f);
    const Engine::Vector3 p = Player->transform()->position();
    const float s = Scale;
    // World z grows upwards on the map while screen y grows downwards, hence the subtraction. With
    // Size 200 and Scale 2, an object 40 east and 20 north of the player lands at (40 + 200) / 2 =
    // 120 across and (200 - 20) / 2 = 90 down, which is 20 right of the centre and 10 above it.
    return Engine::Vector2(inposition.x + (position.x - p.x + Size * s * 0.5f) / s,
                           inposition.y + (Size * s * 0.5f - (position.z - p.z)) / s);
}

void RadarSystem_New::OnGUI() {
    const Engine::Vector2 c = centre();
    if (NavBG)
        Engine::GUI::DrawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
    if (!Show)
        return;

    const float yaw = transform()->eulerAngles().y;
    if (MapRotation)
        Engine::GUIUtility::RotateAroundPivot(-yaw, c);
    // The two lists are paired by index, so entries without a partner are left out.
    const size_t tracked = std::min(EnemyTag.size(), Navtexture.size());
    for (size_t i = 0; i < tracked; ++i)
        DrawBlips(EnemyTag[i], Navtexture[i]);
    Engine::GUIUtility::RotateAroundPivot(yaw, c);

    if (NavCompass) {
        const float side = Size + 2.f * CompassOverhang();
        Engine::GUI::DrawTexture({c.x - side / 2.f, c.y - side / 2.f, side, side}, NavCompass);
    }

    pivotPoint = c;
    // The step is per GUI pass and not per second; 480 passes make a full turn.
    rotAngle += kScannerStep;
    Engine::GUIUtility::RotateAroundPivot(rotAngle, pivotPoint);
    // The beam's top-left corner sits on the pivot, so the picture sweeps around the centre from
    // that corner.
    Engine::GUI::DrawTexture({c.x, c.y, Size * 0.5f * 0.34f, Size * 0.5f}, RadarScanner);
}

void RadarSystem_New::DrawBlips(const std::string& tag, const std::shared_ptr<Engine::Texture>& blip) const {
    if (!blip || !Player)
        return;
    const Engine::Vector3 from = Player->transform()->position();
    const Engine::Vector2 c = centre();
    const float range = Distance * Scale;
    // Size 150 over 1.75 gives a radius of about 86 pixels, which is past the square's sides at 75
    // but short of its corners at 106.
    const float visible = Size / AppearingValue;
    const float halfBlip = static_cast<float>(blip->width / 2);
    // Blips shrink when Scale is above 1 but are not enlarged when it is below 1.
    const float k = std::max(Scale, 1.f);
    const float bw = static_cast<float>(blip->width) / k;
    const float bh = static_cast<float>(blip->height) / k;
    // Walks the live objects instead of collecting them, so a GUI pass allocates nothing.
    Engine::Runtime::Current()->ForEachObject([&](Engine::GameObject* go) {
        if (!go->activeInHierarchy() || !go->CompareTag(tag))
            return;
        const Engine::Vector3 at = go->transform()->position();
        // Height counts in this distance, although the map position ignores it.
        if (glm::distance(at, from) > range)
            return;
        const Engine::Vector2 p = ConvertToNavPosition(at);
        // A blip is dropped whole once half its unscaled width would touch the edge of the disc,
        // so none is cut off there.
        if (glm::distance(p, c) + halfBlip >= visible)
            return;
        Engine::GUI::DrawTexture({p.x - bw / 2.f, p.y - bh / 2.f, bw, bh}, blip);
    });
}

void RadarSystem_New::Describe(Engine::TypeInfo<RadarSystem_New>& t) {
    t.Field("Size", &RadarSystem_New::Size)
        .Field("Distance", &RadarSystem_New::Distance)
        .Field("Alpha", &RadarSystem_New::Alpha)
        .Field("Navtexture", &RadarSystem_New::Navtexture)
        .Field("EnemyTag", &RadarSystem_New::EnemyTag)
        .Field("NavCompass", &RadarSystem_New::NavCompass)
        .Field("NavBG", &RadarSystem_New::NavBG)
        .Field("PositionOffset", &RadarSystem_New::PositionOffset)
        .Field("Scale", &RadarSystem_New::Scale)
        .Field("PositionAlignment", &RadarSystem_New::PositionAlignment)
        .Field("MapRotation", &RadarSystem_New::MapRotation)
        .Field("Player", &RadarSystem_New::Player)
        .Field("Show", &RadarSystem_New::Show)
        .Field("ColorMult", &RadarSystem_New::ColorMult)
        .Field("Mission2", &RadarSystem_New::Mission2)
        .Field("Mission3", &RadarSystem_New::Mission3)
        .Field("AppearingValue", &RadarSystem_New::AppearingValue)
        .Field("RadarScanner", &RadarSystem_New::RadarScanner)
        .Field("list", &RadarSystem_New::list);
}

}  // namespace Quorvane
