/*
 * Holds the ammunition reserves and serves them through static methods that take an entry index.
 * The per-entry methods go through Entry(), which finds the backpack with m_Instance(), checks the
 * index and logs a failure; they then answer with a fixed fallback or change nothing. AddAmmo
 * builds on these accessors and afterwards asks the WeaponsManager to update the HUD.
 */
#include "game/kit/weapons/AmmoBackpack.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "game/kit/weapons/WeaponsManager.h"

namespace Gunline {

void AmmoBackpack::Ammunition::Describe(Engine::TypeInfo<Ammunition>& t) {
    t.Field("currentAmmo", &Ammunition::currentAmmo)
        .Field("maxAmmo", &Ammunition::maxAmmo)
        .Field("hudIcon", &Ammunition::hudIcon);
}

AmmoBackpack* AmmoBackpack::m_Instance() {
    // The search is repeated on each call while no backpack is known, and the result can still be
    // null.
    if (!instance)
        instance = Engine::FindObjectOfType<AmmoBackpack>();
    return instance.Get();
}

int AmmoBackpack::size() {
    AmmoBackpack* b = m_Instance();
    return b ? static_cast<int>(b->ammunition.size()) : 0;
}

// A missing backpack is logged with the same message as a bad index. The pointer leads into the
// vector, so it must not be kept across a change of the vector's size.
AmmoBackpack::Ammunition* AmmoBackpack::Entry(int index, const char* operation) {
    AmmoBackpack* b = m_Instance();
    if (!b || index < 0 || index >= static_cast<int>(b->ammunition.size())) {
        Engine::Log::Error(std::string(operation) + " ERROR: Array index out of range.");
        return nullptr;
    }
    return &b->ammunition[static_cast<size_t>(index)];
}

bool AmmoBackpack::IsFull(int index) {
    const Ammunition* a = Entry(index, "IsFull");
    // An index without an entry counts as full, while IsEmpty answers false for it.
    return a ? a->currentAmmo >= a->maxAmmo : true;
}

bool AmmoBackpack::IsEmpty(int index) {
    const Ammunition* a = Entry(index, "IsEmpty");
    return a ? a->currentAmmo < 1 : false;
}

// Returns false and leaves `amount` alone when the index is bad or the entry is already full.
bool AmmoBackpack::AddAmmo(int index, int& amount) {
    if (!Entry(index, "AddAmmo"))
        return false;
    const int current = GetCurrentAmmo(index);
    const int capacity = GetMaxAmmo(index);
    if (current >= capacity)
        return false;
    // With 90 of 120 in reserve and an amount of 50, space is 30, taken is 30, 20 is left in
    // `amount` and the reserve becomes 120.
    const int space = std::max(0, capacity - current);
    const int taken = std::min(std::max(0, amount), space);
    amount = std::max(0, amount - space);
    SetCurrentAmmo(index, current + taken);
    // The new count is already stored here, so the refill holds even without a manager.
    if (WeaponsManager* manager = WeaponsManager::m_Instance())
        manager->UpdateHud(false);
    return true;
}

int AmmoBackpack::GetCurrentAmmo(int index) {
    const Ammunition* a = Entry(index, "GetCurrentAmmo");
    return a ? a->currentAmmo : 0;
}

void AmmoBackpack::SetCurrentAmmo(int index, int count) {
    // Clamps to 0..maxAmmo: with a maximum of 120, 150 is stored as 120 and -5 as 0.
    if (Ammunition* a = Entry(index, "SetCurrentAmmo"))
        a->currentAmmo = std::min(a->maxAmmo, std::max(0, count));
}

int AmmoBackpack::GetMaxAmmo(int index) {
    const Ammunition* a = Entry(index, "GetMaxAmmo");
    return a ? a->maxAmmo : 0;
}

void AmmoBackpack::SetMaxAmmo(int index, int count) {
    if (Ammunition* a = Entry(index, "SetMaxAmmo"))
        a->maxAmmo = std::max(0, count);
}

std::shared_ptr<Engine::Sprite> AmmoBackpack::GetHudIcon(int index) {
    const Ammunition* a = Entry(index, "GetHudIcon");
    return a ? a->hudIcon : nullptr;
}

void AmmoBackpack::SetHudIcon(int index, std::shared_ptr<Engine::Sprite> icon) {
    if (Ammunition* a = Entry(index, "SetHudIcon"))
        a->hudIcon = std::move(icon);
}

void AmmoBackpack::Describe(Engine::TypeInfo<AmmoBackpack>& t) {
    t.Field("ammunition", &AmmoBackpack::ammunition);
}

}  // namespace Gunline
