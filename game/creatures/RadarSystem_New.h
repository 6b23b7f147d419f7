#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Texture;
}

namespace Quorvane {

// Where on the screen the radar square sits.
enum class Alignment_New {
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    MiddleTop = 5,
    MiddleBot = 6
};

// The player's square top-down radar in a screen corner: background, one blip per tracked object in
// range, compass and a turning scanner beam, all drawn in the GUI pass in screen pixels (y down).
// The level controller enables it while the level runs.
class RadarSystem_New : public Engine::Behaviour {
public:
    Engine::Vector2 inposition{0.f};  ///< Top-left corner of the square, recomputed every frame.
    float Size = 400.f;      ///< Side of the square, pixels; 15 % of the screen width from the first frame.
    float Distance = 100.f;  ///< Tracking range, world units (times Scale).
    float Alpha = 0.5f;
    std::vector<std::shared_ptr<Engine::Texture>> Navtexture;  ///< Blip picture per entry of EnemyTag.
    std::vector<std::string> EnemyTag;                         ///< Tags of the tracked objects.
    std::shared_ptr<Engine::Texture> NavCompass;
    std::shared_ptr<Engine::Texture> NavBG;
    Engine::Vector2 PositionOffset{0.f};  ///< Added to the aligned position; set on the first frame.
    float Scale = 1.f;                    ///< World units per pixel; 0 or less reads as 1.
    Alignment_New PositionAlignment = Alignment_New::None;
    bool MapRotation = false;  ///< Turn the blips with the player's heading.
    Engine::Ref<Engine::GameObject> Player;
    bool Show = true;  ///< Blips, compass and scanner; the background shows regardless.
    Engine::Color ColorMult{1.f, 1.f, 1.f, 1.f};
    bool Mission2 = false;
    bool Mission3 = false;
    float AppearingValue = 1.75f;  ///< Size over this is the radius of the visible disc. [Limit: > 0]
    std::shared_ptr<Engine::Texture> RadarScanner;
    float rotAngle = 0.f;  ///< Scanner angle, degrees; grows 0.75 each GUI pass.
    Engine::Vector2 pivotPoint{0.f};
    std::vector<float> list;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Where a world position lands on the screen, the player at the square's centre.
    Engine::Vector2 ConvertToNavPosition(Engine::Vector3 position) const;
    Engine::Vector2 centre() const { return inposition + Engine::Vector2(Size * 0.5f, Size * 0.5f); }
    // How far the compass ring, drawn around the square and scaled with it, reaches past each side.
    float CompassOverhang() const { return Size * (kCompassSpan - 1.f) * 0.5f; }
    static constexpr float kCompassSpan = 1.3f;  ///< The ring's side over the square's.

    static void Describe(Engine::TypeInfo<RadarSystem_New>& t);

private:
    void DrawBlips(const std::string& tag, const std::shared_ptr<Engine::Texture>& blip) const;
};

}  // namespace Quorvane
