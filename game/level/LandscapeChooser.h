#pragma once

#include <string>
#include <vector>

#include "engine/core/RefField.h"

namespace Quorvane {

// Wakes the landscape the level number asks for and removes the others before anything in the level
// starts: levels 1-10 play on the first, 11-20 on the second, 21-30 on the third. The spawner on the
// same object drops its creatures on the chosen landscape's "Terrain".
class LandscapeChooser : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> landscapes;  ///< Inactive roots, in level order.
    int levelsEach = 10;                                      ///< [Limit: >= 1]

    // Which landscape a level plays on: 0-based, clamped to the landscapes there are.
    static int IndexFor(int level, int levelsEach, int count);
    // The chosen landscape's name ("valley"), empty before Awake or without landscapes.
    const std::string& chosen() const { return chosenName; }

    void Awake() override;
    static void Describe(Engine::TypeInfo<LandscapeChooser>& t);

private:
    std::string chosenName;
};

}  // namespace Quorvane
