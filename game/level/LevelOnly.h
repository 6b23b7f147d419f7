#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RefField.h"

namespace Quorvane {

// Keeps its objects in play only on the listed levels: the one level scene carries content, such as a
// raider, that only some of the 30 levels use. The objects stay as the scene left them on the others.
class LevelOnly : public Engine::Behaviour {
public:
    std::vector<int> levels;                               ///< Level numbers, 1 to 30.
    std::vector<Engine::Ref<Engine::GameObject>> objects;  ///< Switched on on those levels, off on the rest.

    void Awake() override;

    static void Describe(Engine::TypeInfo<LevelOnly>& t);
};

}  // namespace Quorvane
