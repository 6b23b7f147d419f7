#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Sprite;
}

namespace Gunline {

// The player's reserve of ammunition, one entry per ammunition type, shared by every weapon and
// addressed by the entry's index everywhere.
class AmmoBackpack : public Engine::Behaviour {
public:
    struct Ammunition {
        int32_t currentAmmo = 0;                  ///< Cartridges in reserve. [Limit: 0..maxAmmo]
        int32_t maxAmmo = 0;                      ///< Reserve capacity. [Limit: >= 0]
        std::shared_ptr<Engine::Sprite> hudIcon;  ///< Shown by the HUD for this type.
        static void Describe(Engine::TypeInfo<Ammunition>& t);
    };

    std::vector<Ammunition> ammunition;

    static inline Engine::Ref<AmmoBackpack> instance;
    // The reserve of the scene, looked up while none is known.
    static AmmoBackpack* m_Instance();
    static int size();

    static bool IsFull(int index);
    static bool IsEmpty(int index);
    // On return `amount` holds the cartridges that did not fit.
    static bool AddAmmo(int index, int& amount);
    static int GetCurrentAmmo(int index);
    static void SetCurrentAmmo(int index, int count);
    static int GetMaxAmmo(int index);
    static void SetMaxAmmo(int index, int count);
    static std::shared_ptr<Engine::Sprite> GetHudIcon(int index);
    static void SetHudIcon(int index, std::shared_ptr<Engine::Sprite> icon);

    static void Describe(Engine::TypeInfo<AmmoBackpack>& t);

private:
    // The entry, or null after logging "<operation> ERROR: Array index out of range.".
    static Ammunition* Entry(int index, const char* operation);
};

}  // namespace Gunline
