#pragma once

#include <memory>
#include <type_traits>

#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Gunline {

// The HUD's weapon panel: magazine and reserve counts, ammunition icon and firing-mode icon.
struct WeaponInformer {
    Engine::Ref<Engine::Text> allAmmoText;
    Engine::Ref<Engine::Text> currentAmmoText;
    Engine::Ref<Engine::Image> ammoIcon;
    Engine::Ref<Engine::Image> shootingModeIcon;
    std::shared_ptr<Engine::Sprite> SMAutomatic;
    std::shared_ptr<Engine::Sprite> SMSingle;
    std::shared_ptr<Engine::Sprite> SMDouble;
    std::shared_ptr<Engine::Sprite> SMTriple;

    static inline WeaponInformer* m_Instance = nullptr;

    static void UpdateCurrentAmmoInfo(int value);
    static void UpdateAllAmmoInfo(int value);
    static void UpdateAmmoIcon(const std::shared_ptr<Engine::Sprite>& sprite);
    // Takes the weapons' EFiringMode (Automatic 0, Single 1, Double 2, Triple 3), which lives above the HUD.
    template <class E>
    requires std::is_enum_v<E>
    static void UpdateShootingModeIcon(E mode) { UpdateShootingModeIcon(static_cast<int>(mode)); }
    static void UpdateShootingModeIcon(int mode);
    static void SetActive(bool value);

    static void Describe(Engine::TypeInfo<WeaponInformer>& t);
};

}  // namespace Gunline
