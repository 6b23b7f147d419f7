#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Quorvane {

// Drops creatures on the terrain in waves, one copy per frame, publishes the level's progress and
// raises the win flag once the kill target is met. Enabled by the level controller after 2 s.
class RandomObjects : public Engine::Behaviour {
public:
    static inline int numberOfObjects = 3;  ///< Size of the first wave.
    static inline bool spawnNext = false;   ///< A wave is being dropped.
    static inline bool nextW = false;       ///< A new wave may start.
    static inline float lvlPrecnt = 0.f;    ///< Level progress in percent.

    Engine::Ref<Engine::GameObject> F_terrain;
    std::vector<Engine::Ref<Engine::GameObject>> F_objectToPlace;  ///< Creature templates. [Limit: size >= 2]
    Engine::Ref<Engine::GameObject> F_birdObj;
    int terrainWidth = 0;
    int terrainLength = 0;
    int terrainPosX = 0;
    int terrainPosZ = 0;
    int noToKill = 0;        ///< The kill target.
    int temp = 0;            ///< Size of the current wave.
    int currentObjects = 0;  ///< 1-based number of the next copy of the wave.
    Engine::Ref<Engine::GameObject> player;

    void Start() override;
    void Update() override;
    void NextWave();

    int dropped() const { return droppedTotal; }
    int waves() const { return wavesStarted; }

    static void Describe(Engine::TypeInfo<RandomObjects>& t);

private:
    bool AnyEnemyLeft() const;
    int droppedTotal = 0;
    int wavesStarted = 0;
};

}  // namespace Quorvane
