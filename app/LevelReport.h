#pragma once

#include "engine/reflect/Json.h"

namespace Quorvane {

// The summary's "level" section: how the level in the running scene stands. Null without one.
class LevelReport {
public:
    static Engine::Json Build();
    // True once the level's success or failure panel is up.
    static bool OutcomeShown();
    // Waves started so far and kills, for the demo's progress lines; 0 without a level.
    static int Waves();
    static int Kills();
    static const char* Panel();
};

}  // namespace Quorvane
