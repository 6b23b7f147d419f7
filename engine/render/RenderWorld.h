#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Terrain;
class Vegetation;

// Everything the renderer draws this frame: components join while active and enabled and leave
// when disabled or destroyed, so drawing never searches the scene or casts.
class RenderWorld {
public:
    static RenderWorld& Get();

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> renderers;
    std::vector<Terrain*> terrains;
    std::vector<Vegetation*> vegetation;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<RenderSettings*> settings;

    // `slot` is the item's own record of where it stands; -1 while it is not listed.
    template <class T>
    static void Add(std::vector<T*>& list, T* item, int& slot) {
        if (slot >= 0)
            return;
        slot = static_cast<int>(list.size());
        list.push_back(item);
    }
    // Swap-removal keeps the cost constant; `slotOf` reads the moved item's slot field.
    template <class T, class SlotOf>
    static void Remove(std::vector<T*>& list, int& slot, SlotOf slotOf) {
        if (slot < 0 || slot >= static_cast<int>(list.size())) {
            slot = -1;
            return;
        }
        T* last = list.back();
        list[static_cast<size_t>(slot)] = last;
        slotOf(last) = slot;
        list.pop_back();
        slot = -1;
    }
};

}  // namespace Engine
