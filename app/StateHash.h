#pragma once

#include <string>

namespace Quorvane {

// A fingerprint of where everything that moves or collides ended up: the pose of every object with
// a collider (a character controller is one) or a navigation agent, in creation order. Two runs
// that differ anywhere in the simulation differ here.
class StateHash {
public:
    static std::string Compute();
};

}  // namespace Quorvane
