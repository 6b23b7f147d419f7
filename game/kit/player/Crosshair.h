#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace Gunline {

enum class ECrosshairColor : int32_t { Normal = 0, Damager = 1 };
enum class ECrosshairMode : int32_t {
    None = 0,
    Point = 1,
    Cancel = 2,
    Hand = 3,
    Swap = 4,
    Ammo = 5,
    Health = 6
};
enum class ECrosshairView : int32_t { None = 0, OnlyPoint = 1, OnlyCross = 2, All = 3 };

// The centre point and four bars: they spread with inaccuracy, colour over targets, change icon over pickups.
struct Crosshair {
    Engine::Color normalColor{0.f, 1.f, 0.f, 1.f};        ///< Over nothing special.
    Engine::Color damagerColor{1.f, 0.92f, 0.016f, 1.f};  ///< Over a living target that may be damaged.
    Engine::Color onDamageColor{1.f, 0.f, 0.f, 1.f};      ///< Start colour of the hit marker.
    std::shared_ptr<Engine::Sprite> pointIcon, cancelIcon, handIcon, swapIcon, ammoIcon, healthIcon;
    Engine::Ref<Engine::RectTransform> pointRT, upRT, downRT, leftRT, rightRT;
    Engine::Ref<Engine::Image> damageIndicator;                              ///< The hit marker.
    Engine::Ref<Engine::Image> pointImg, upImg, downImg, leftImg, rightImg;  ///< Found on set-up.

    static inline ECrosshairColor currentColorType = ECrosshairColor::Normal;
    static inline Crosshair* m_Instance = nullptr;

    void Setup();
    static void SetColor(ECrosshairColor type);
    static void SetPointSprite(ECrosshairMode mode);
    static void SetActive(ECrosshairView view);
    static void UpdatePosition(float spread);
    void SetDamageIndicatorColor(Engine::Color c);

    static void Describe(Engine::TypeInfo<Crosshair>& t);
};

}  // namespace Gunline
