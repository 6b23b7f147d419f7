#pragma once

#include "tools/assetgen/CreatureTraits.h"
#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// Builds a dinosaur's node hierarchy and meshes from its CreatureTraits: root, then "Rig" (the node the
// clip player sits on), then "Body" with neck, head, jaw, tail segments and legs. Rest rotations are
// identity, so a clip's rotation is the bend itself.
class CreatureRig {
public:
    static ModelData Build(const CreatureTraits& traits);

    /// Height of the hip joint above the ground in the rest pose.
    static float HipHeight(const CreatureTraits& traits);
    /// Height of the shoulder joint of a quadruped's front legs.
    static float ShoulderHeight(const CreatureTraits& traits);
    /// Names of the leg chains, each thigh, shin, foot: hind left, hind right, then front left and right.
    static const char* LegNode(int leg, int bone);
};

}  // namespace Assetgen
