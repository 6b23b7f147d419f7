#pragma once

#include <cstdint>

namespace Engine {

// The frame's clocks, written by the runtime at the start of every frame.
// Game time (`time`) advances by deltaTime = frame time × timeScale, so time scale 0 freezes it.
class Time {
public:
    static inline float timeScale = 1.f;  ///< [Limit: >= 0]
    static inline float deltaTime = 0.f;  ///< Scaled; fixedDeltaTime inside FixedUpdate.
    static inline float unscaledDeltaTime = 0.f;
    static inline float smoothDeltaTime = 0.f;         ///< deltaTime smoothed over recent frames.
    static inline float fixedDeltaTime = 0.02f;        ///< Physics step length. [Limit: > 0]
    static inline float maximumDeltaTime = 1.f / 3.f;  ///< A longer frame runs at most this much game time.
    static inline double time = 0.0;                   ///< Game seconds since start.
    static inline double fixedTime = 0.0;              ///< Game time of the last fixed step.
    static inline double unscaledTime = 0.0;
    static inline double timeSinceLevelLoad = 0.0;    ///< Game seconds since the scene loaded.
    static inline double realtimeSinceStartup = 0.0;  ///< Sum of unscaled frame times: deterministic.
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        timeScale = 1.f;
        deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.f / 3.f;
        time = fixedTime = unscaledTime = timeSinceLevelLoad = realtimeSinceStartup = 0.0;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace Engine
