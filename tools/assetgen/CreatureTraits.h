#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace Assetgen {

/// What sets one kind of dinosaur apart: proportions in metres, colours, extras and the pace of its gaits.
struct CreatureTraits {
    enum class Extra { Crest, Brows, Frill, Plates };
    enum class SecondAttack { Shake, Headbutt, TailSwing };
    // Which behaviour drives it, and so the clip names it needs: the ground dinosaur's, the route
    // walker's ("walk", "idle") or the pursuer's ("Idle01", "Run", "Attack01" to "Attack03").
    enum class ClipSet { Hunter, Walker, Pursuer };

    std::string file;      ///< Path under models/ without the extension.
    std::string rootName;  ///< Name of the root node.
    bool biped = true;
    Extra extra = Extra::Crest;
    SecondAttack secondAttack = SecondAttack::Shake;
    ClipSet clipSet = ClipSet::Hunter;

    float bodyLength = 1.4f;  ///< Hip to chest. [Limit: > 0]
    float bodyWidth = 0.4f;
    float bodyHeight = 0.5f;
    float hipSpread = 0.18f;  ///< Half the distance between the hind legs.

    float thigh = 0.45f, shin = 0.45f, foot = 0.25f, toe = 0.2f;  ///< Hind leg bone lengths.
    float legWidth = 0.16f;
    float armThigh = 0.f, armShin = 0.f;  ///< Front legs of a quadruped (upper and lower); arms of a biped.
    float shoulderSpread = 0.f;

    float neckLength = 0.5f, neckWidth = 0.16f, neckRise = 45.f;  ///< neckRise: degrees above level.
    float headLength = 0.45f, headWidth = 0.18f, headHeight = 0.2f;
    int tailSegments = 4;
    float tailLength = 1.8f, tailWidth = 0.22f, tailDroop = 6.f;

    Engine::Vector3 back{0.7f, 0.4f, 0.2f};
    Engine::Vector3 belly{0.9f, 0.8f, 0.6f};
    Engine::Vector3 accent{0.2f, 0.2f, 0.2f};
    Engine::Vector3 ivory{0.92f, 0.88f, 0.76f};

    float walkPeriod = 0.9f;  ///< Seconds per stride.
    float runPeriod = 0.5f;
    float walkSwing = 22.f;  ///< Thigh swing either side, degrees.
    float runSwing = 38.f;
};

}  // namespace Assetgen
