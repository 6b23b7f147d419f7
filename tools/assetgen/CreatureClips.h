#pragma once

#include "tools/assetgen/CreatureTraits.h"
#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// The clips of a dinosaur built by CreatureRig, named for the behaviour that plays them. A hunter gets
// "Idle", "Walk", "Run", "Attack1", "Attack2", "Hit1", "Hit2", "Death1", "Death2" and the showcase "Roar"
// and "Look"; a route walker "walk", "idle", "Hit1", "Death1", "Roar" and "Look"; a pursuer "Idle01",
// "Walk", "Run", "Attack01", "Attack02", "Attack03" and "Death1".
class CreatureClips {
public:
    static void Add(ModelData& model, const CreatureTraits& traits);
};

}  // namespace Assetgen
